#!/usr/bin/env bash
# Makes the pictures of docs/window.md: the release brisal plays off screen on a virtual display
# (Xvfb, 1280 x 720) and writes one frame of each with --screenshot:
#   docs/screenshot.png        Meadows, data/scripts/window-meadows.txt, frame 1320 (22 s in)
#   docs/window/<Region>.png   each region's start after the main menu's Continue, frame 1320
#   docs/window/MainMenu.png   the main menu, frame 400
#   docs/window/Credits.png    the credits' roll, frame 1500 (data/scripts/credits.txt)
# Off screen the runs are fixed-step, so the same data makes the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target brisal
work=$(mktemp -d)
display_fd=$(mktemp)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work" "$display_fd"
}
trap cleanup EXIT
mkdir -p docs/window
# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_fd" &
xvfb=$!
for _ in $(seq 50); do [ -s "$display_fd" ] && break; sleep 0.1; done
display=":$(head -n1 "$display_fd")"
printf '3s key down Space\n3.2s key up Space\n' > "$work/menu.txt"
printf '3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n' > "$work/continue.txt"

# shot NAME PROGRESSION SCRIPT FRAME OUT: from a progress store at PROGRESSION, on the keyboard scheme.
shot() {
  local saves="$work/$1"
  mkdir -p "$saves/Serializer" "$saves/SerializerSystem"
  printf 'Init%%1#\n#FinishedIntroVideo%%1#CurrentGameState%%%s#\n' "$2" > "$saves/Serializer/Profile"
  printf 'Init%%1#\n#controlsOptions%%1#currentControls%%1#\n' > "$saves/SerializerSystem/Profile"
  DISPLAY="$display" ./build/release/app/brisal --data "$PWD/data" --save-dir "$saves" --input "$3" \
    --screenshot "$5" --screenshot-frame "$4" --log-level warning
  echo "screenshot: $5"
}
# The runs play side by side; the virtual display outlives them.
runs=()
shot Meadows-walk 3 data/scripts/window-meadows.txt 1320 docs/screenshot.png & runs+=($!)
shot MainMenu 3 "$work/menu.txt" 400 docs/window/MainMenu.png & runs+=($!)
state=3
for region in Meadows PinkHills Beach Jungle Desert MachineWorld; do
  shot "$region" "$state" "$work/continue.txt" 1320 "docs/window/$region.png" & runs+=($!)
  state=$((state + 1))
done
shot Credits 9 data/scripts/credits.txt 1500 docs/window/Credits.png & runs+=($!)
for run in "${runs[@]}"; do wait "$run"; done
