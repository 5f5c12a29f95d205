#!/usr/bin/env bash
# Makes the pictures of docs/window.md and the README: brisal plays off screen on a virtual
# display (Xvfb, 1280 x 720) and writes one frame of each with --screenshot:
#   docs/screenshot.png        Meadows, data/scripts/window-meadows.txt, frame 1320 (22 s in)
#   docs/window/<Region>.png   each region's start after the main menu's Continue, frame 1320
#   docs/window/MainMenu.png   the main menu, frame 400
#   docs/window/Credits.png    the credits' roll, frame 8400 (data/scripts/credits.txt; the outro
#                              movie plays before it, to 140 s)
#   docs/window/playthrough/<Name>.png  the README's pictures: one frame of each region as the
#                              play-through meets it (the table below), at 640 x 360
# Off screen the runs are fixed-step, so the same data makes the same pictures, and a script's
# pointer positions land where they do in the 1600 x 900 headless run.
#   --preset NAME   the build to take brisal from (default release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
while (($#)); do
  case "$1" in
    --preset) preset=$2; shift 2 ;;
    *) echo "usage: $0 [--preset NAME]" >&2; exit 2 ;;
  esac
done

# The play-through's pictures. data/flows/playthrough-short.flow plays its runs in turn on one save
# folder, and so does this script; a run named here is played off screen and gives the picture of
# its frame FRAME (frames count from 1 in each run), the others are played headless. A run named
# twice is played once for each picture, from a copy of what the runs before it saved. Choose a
# frame by looking at the picture: the region in view, Reduze in it, no loading screen.
#   name          the play-through's run           frame
playthrough_shots='
  Meadows       playthrough-meadows.txt          2400
  PinkHills     playthrough-pinkhills.txt        1200
  Beach         playthrough-beach.txt            4200
  Jungle        playthrough-jungle.txt           5600
  Desert        playthrough-desert.txt           2700
  MachineWorld  playthrough-machineworld.txt     1500
  Credits       playthrough-machineworld.txt     19000
'
flow=data/flows/playthrough-short.flow

bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target brisal
brisal=./build/$preset/app/brisal
work=$(mktemp -d)
display_fd=$(mktemp)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work" "$display_fd"
}
trap cleanup EXIT
mkdir -p docs/window/playthrough
# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_fd" &
xvfb=$!
for _ in $(seq 50); do [ -s "$display_fd" ] && break; sleep 0.1; done
display=":$(head -n1 "$display_fd")"
printf '3s key down Space\n3.2s key up Space\n' > "$work/menu.txt"
printf '3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n' > "$work/continue.txt"

# small IN OUT [WIDTH HEIGHT]: the picture in 256 colours (and scaled), so the docs stay light.
small() {
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
if len(sys.argv) > 3:
    image = image.resize((int(sys.argv[3]), int(sys.argv[4])), Image.LANCZOS)
image.quantize(256).save(sys.argv[2], optimize=True)
PY
}

# shot NAME PROGRESSION SCRIPT FRAME OUT: from a progress store at PROGRESSION, on the keyboard scheme.
shot() {
  local saves="$work/$1"
  mkdir -p "$saves/Serializer" "$saves/SerializerSystem"
  printf 'Init%%1#\n#FinishedIntroVideo%%1#CurrentGameState%%%s#\n' "$2" > "$saves/Serializer/Profile"
  printf 'Init%%1#\n#controlsOptions%%1#currentControls%%1#\n' > "$saves/SerializerSystem/Profile"
  DISPLAY="$display" "$brisal" --data "$PWD/data" --save-dir "$saves" --input "$3" \
    --screenshot "$saves.png" --screenshot-frame "$4" --log-level warning
  small "$saves.png" "$5"
  echo "screenshot: $5"
}

# The play-through, run after run on one save folder. Each run's log must hold the flow's
# `expect` lines for it, so a picture never shows a play-through that went another way.
playthrough() {
  local saves="$work/playthrough" script="" seconds="" expects=() store="" text=""
  mkdir -p "$saves"
  play() { # plays the run read last, with its pictures
    [ -n "$script" ] || return 0
    local names=() frames=() name run frame i log wanted
    while read -r name run frame; do
      [ "$run" = "$script" ] && names+=("$name") && frames+=("$frame")
    done <<< "$playthrough_shots"
    for ((i = 0; i < ${#names[@]} || i == 0; i++)); do
      local folder="$saves" args=()
      # Every picture but the last plays from a copy; the last run's saves go on to the next run.
      if ((i + 1 < ${#names[@]})); then
        folder="$work/copy"; rm -rf "$folder"; cp -a "$saves" "$folder"
      fi
      if ((${#names[@]})); then
        args=(--screenshot "$work/${names[i]}.png" --screenshot-frame "${frames[i]}")
      fi
      log="$work/run.log"
      DISPLAY="$display" "$brisal" --data "$PWD/data" --save-dir "$folder" --input "data/scripts/$script" \
        --seconds "$seconds" --log-level debug "${args[@]}" > "$log" 2>&1 || { cat "$log"; echo "screenshot: $script failed" >&2; exit 1; }
      for wanted in "${expects[@]}"; do
        grep -qF -- "$wanted" "$log" || { echo "screenshot: the run of $script never logged '$wanted'" >&2; exit 1; }
      done
      if ((${#names[@]})); then
        # Half size for the README's table.
        small "$work/${names[i]}.png" "docs/window/playthrough/${names[i]}.png" 640 360
        echo "screenshot: docs/window/playthrough/${names[i]}.png"
      fi
    done
    script=""; expects=()
  }
  while IFS= read -r line; do
    case "$line" in
      run\ *)
        play
        read -r _ script seconds <<< "$line"
        # The stores the flow writes before this run.
        for store in Serializer SerializerSystem; do
          text=$(sed -n "s/^$([ $store = Serializer ] && echo progress || echo settings) //p" <<< "$pending")
          [ -z "$text" ] || { mkdir -p "$saves/$store"; printf '%s\n' "$text" > "$saves/$store/Profile"; }
        done
        pending="" ;;
      progress\ *|settings\ *) pending+="$line"$'\n' ;;
      expect\ *) expects+=("${line#expect }") ;;
    esac
  done < "$flow"
  play
}
pending=""

# The runs play side by side; the virtual display outlives them.
runs=()
playthrough & runs+=($!)
shot Meadows-walk 3 data/scripts/window-meadows.txt 1320 docs/screenshot.png & runs+=($!)
shot MainMenu 3 "$work/menu.txt" 400 docs/window/MainMenu.png & runs+=($!)
state=3
for region in Meadows PinkHills Beach Jungle Desert MachineWorld; do
  shot "$region" "$state" "$work/continue.txt" 1320 "docs/window/$region.png" & runs+=($!)
  state=$((state + 1))
done
shot Credits 9 data/scripts/credits.txt 8400 docs/window/Credits.png & runs+=($!)
status=0
for run in "${runs[@]}"; do wait "$run" || status=1; done
exit $status
