#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture of the README: the release brisal plays
# data/scripts/window-meadows.txt off screen on a virtual display (Xvfb) from a progress store at
# Meadows, and writes frame 1320 (22 s in: Meadows faded in) with --screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brisal
saves=$(mktemp -d)
display_fd=$(mktemp)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$saves" "$display_fd"
}
trap cleanup EXIT
mkdir -p "$saves/Serializer" docs
mkdir -p "$saves/SerializerSystem"
printf 'Init%%1#\n#FinishedIntroVideo%%1#CurrentGameState%%3#\n' > "$saves/Serializer/Profile"
printf 'Init%%1#\n#controlsOptions%%1#currentControls%%1#\n' > "$saves/SerializerSystem/Profile"
# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_fd" &
xvfb=$!
for _ in $(seq 50); do [ -s "$display_fd" ] && break; sleep 0.1; done
DISPLAY=":$(head -n1 "$display_fd")" ./build/release/app/brisal --data "$PWD/data" --save-dir "$saves" \
  --input data/scripts/window-meadows.txt --screenshot docs/screenshot.png --screenshot-frame 1320
echo "screenshot: docs/screenshot.png"
