#!/usr/bin/env bash
# The window benchmark of docs/window.md: brisal plays in a shown window on a virtual display
# (Xvfb, 1280 x 720) from a progress store at each region asked for, passes the title screen,
# presses Continue and plays on for about 25 s, on eight cores (`taskset -c 0-7`) with Mesa's
# software renderer on eight threads (`LP_NUM_THREADS=8`). It prints the window's own speed lines
# (the main menu's and the region's) with the machine's load beside them: on a shared machine the
# figures are loaded ones, and the load says how far; the processor time the run took for each frame
# shown, which the load moves less than the frame rate, is printed beside them.
#   measure_window.sh [--preset NAME] [--seconds N] [REGION...]
#   REGION: Meadows (the default) PinkHills Beach Jungle Desert MachineWorld, or all
#   --preset NAME   the build to take brisal from (default release)
#   --seconds N     game seconds each run plays (default 32: 5 s of menus, the load, 25 s of play)
#   --settings TEXT the settings store's second line (default: the keyboard scheme, every other
#                   option at the game's defaults), e.g. to measure with some options off
#   --keep-logs DIR copies each run's whole log to DIR/REGION.log
#   --passes        times each drawing pass too (BRISAL_PASS_TIMES=1: the driver is waited for
#                   at each, so the frame rate of such a run is lower than a plain run's) and
#                   prints the means of the region's last 300 frames, in wall time and in the
#                   processor time the program spent (the one to compare builds by under load),
#                   and the draws, vertices and uploads of each pass a frame
#   --picture-scale S holds the 3D picture at S of the screen (BRISAL_PICTURE_SCALE) whatever the
#                   dynamic resolution asks, so that timed runs of two builds draw the same pixels;
#                   a run's frame rate is then not the game's
#   --beside NAME   plays the build of preset NAME at the same time as the one measured, on a
#                   virtual display of its own, and prints its lines after: on a loaded machine the
#                   two then run under the same load, so their processor times compare (each
#                   run's frame rate is lowered by the other's)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
seconds=32
regions=()
keep_logs=
passes=0
picture_scale=
beside=
settings='#controlsOptions%1#currentControls%1#'
while (($#)); do
  case "$1" in
    --preset) preset=$2; shift 2 ;;
    --settings) settings=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --keep-logs) keep_logs=$2; shift 2 ;;
    --passes) passes=1; shift ;;
    --picture-scale) picture_scale=$2; shift 2 ;;
    --beside) beside=$2; shift 2 ;;
    all) regions+=(Meadows PinkHills Beach Jungle Desert MachineWorld); shift ;;
    Meadows|PinkHills|Beach|Jungle|Desert|MachineWorld) regions+=("$1"); shift ;;
    *) echo "usage: $0 [--preset NAME] [--seconds N] [--settings TEXT] [--keep-logs DIR] [--passes] [--picture-scale S] [--beside NAME] [REGION... | all]" >&2; exit 2 ;;
  esac
done
((${#regions[@]})) || regions=(Meadows)

[ "$beside" = "$preset" ] && { echo "measure_window: --beside names the build measured ($preset)" >&2; exit 2; }
presets=("$preset")
[ -n "$beside" ] && presets+=("$beside")
for name in "${presets[@]}"; do
  exe=./build/$name/app/brisal
  [ -x "$exe" ] || { echo "measure_window: no $exe (cmake --build --preset $name --target brisal)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfbs=()
cleanup() {
  local pid
  for pid in "${xvfbs[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A virtual display for each build played at once; prints its name.
open_display() {
  local fd_file="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fd_file" 2>"$work/xvfb-$1.log" &
  xvfbs+=($!)
  for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
}
displays=()
for i in "${!presets[@]}"; do
  open_display "$i"
  displays+=(":$(head -n1 "$work/display-$i")")
done
printf '3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n' > "$work/continue.txt"

# The progress store's game state of each region (3 is Meadows, then one more each).
state_of() {
  local state=3 region
  for region in Meadows PinkHills Beach Jungle Desert MachineWorld; do
    [ "$region" = "$1" ] && { echo "$state"; return; }
    state=$((state + 1))
  done
}

cores=$(nproc)
((cores >= 8)) && affinity=(taskset -c 0-7) || affinity=()
# Plays one region with build $1 on display $2 into $work/$1/REGION.log and .time.
play() {
  local name=$1 display=$2 region=$3
  local saves="$work/$name/$region"
  mkdir -p "$saves/Serializer" "$saves/SerializerSystem"
  printf 'Init%%1#\n#FinishedIntroVideo%%1#CurrentGameState%%%s#\n' "$(state_of "$region")" > "$saves/Serializer/Profile"
  printf 'Init%%1#\n%s\n' "$settings" > "$saves/SerializerSystem/Profile"
  DISPLAY="$display" BRISAL_PASS_TIMES=$passes BRISAL_PICTURE_SCALE=$picture_scale LP_NUM_THREADS=8 SDL_AUDIODRIVER=dummy /usr/bin/time -o "$work/$name/$region.time" -f '%U %S' \
    "${affinity[@]}" "./build/$name/app/brisal" --window \
    --data "$PWD/data" --save-dir "$saves" --input "$work/continue.txt" --seconds "$seconds" \
    > "$work/$name/$region.log" 2>&1 || { cat "$work/$name/$region.log"; echo "measure_window: the $region run of $name failed" >&2; return 1; }
}

# Prints what build $1's run of a region logged.
report() {
  local name=$1 region=$2 log="$work/$1/$2.log"
  grep -F "[Window] '" "$log" | sed 's/^.*\[Window\] /  /'
  if ((passes)); then
    # The region's last timed frames with a 3D picture (a later line may count only the menus').
    # With it, the draws, vertices and uploads each pass handed to the driver.
    grep -F "[Window] Passes" "$log" | grep -F -A2 "[Window] Passes over" | grep -v -F "picture at 0.00" |
      grep -F -A2 "[Window] Passes over" | grep -F "[Window] Passes" | tail -n3 | sed 's/^.*\[Window\] /  /' || true
  fi
  frames=$(grep -F "[Window] '" "$log" | sed -n 's/.*: \([0-9]*\) frames at.*/\1/p' | awk '{n += $1} END {print n + 0}')
  read -r user system < "$work/$name/$region.time"
  awk -v u="$user" -v s="$system" -v n="$frames" 'BEGIN { if (n > 0) printf "  processor time %.1f ms a frame over the %d frames shown\n", 1000 * (u + s) / n, n }'
}

for region in "${regions[@]}"; do
  before=$(cut -d' ' -f1-3 /proc/loadavg)
  pids=()
  for i in "${!presets[@]}"; do
    mkdir -p "$work/${presets[$i]}"
    play "${presets[$i]}" "${displays[$i]}" "$region" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
  after=$(cut -d' ' -f1-3 /proc/loadavg)
  if [ -n "$keep_logs" ]; then
    mkdir -p "$keep_logs"
    cp "$work/$preset/$region.log" "$keep_logs/$region.log"
    [ -n "$beside" ] && cp "$work/$beside/$region.log" "$keep_logs/$region.$beside.log"
  fi
  echo "$region (load before $before, after $after, $cores cores):"
  report "$preset" "$region"
  if [ -n "$beside" ]; then
    echo "  beside it, at the same time, the $beside build:"
    report "$beside" "$region" | sed 's/^/  /'
  fi
done
