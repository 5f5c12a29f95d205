#!/usr/bin/env bash
# Prints the speed figures of docs/performance.md, each beside its goal, from one release build.
# Instruction counts are callgrind's (they do not move with the machine's load); wall-time figures
# are the best of several runs. Usage: bash scripts/bench.sh [build folder, default build/release]
# (it builds what it runs there first; BENCH_NO_BUILD=1 skips that).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
data=$root/data
out=$(mktemp -d "${TMPDIR:-/tmp}/brisal-figures-XXXXXX")
# BENCH_KEEP=1 keeps callgrind's files (named in the last line) for callgrind_annotate.
if [[ ${BENCH_KEEP:-0} == 1 ]]; then trap 'echo "callgrind files: $out"' EXIT; else trap 'rm -rf "$out"' EXIT; fi

targets=(brisal bench_meadows_load bench_ui bench_creatures bench_save_store bench_first_start)
[[ -f $root/bench/agents.cpp ]] && targets+=(bench_agents)
if [[ ${BENCH_NO_BUILD:-0} != 1 ]]; then
    [[ -f $build/build.ninja ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "${BENCH_JOBS:-4}" --target "${targets[@]}" >/dev/null
fi
brisal=$build/app/brisal
bench=$build/bench

# callgrind's total of the instructions collected: count NAME PROGRAM ARGS... (NAME names the run).
count() {
    local name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out/$name.cg" "$@" >"$out/$name.log" 2>&1
    sed -n 's/^summary: *//p; s/^totals: *//p' "$out/$name.cg" | head -1 | awk '{print $1}'
}
# The inclusive instructions of every function matching PATTERN in run NAME, summed.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$out/$1.cg" 2>/dev/null |
        awk -v pat="$2" 'index($0, pat) { gsub(",", "", $1); n += $1 } END { print n + 0 }'
}
# Millions, thousands, ratios.
m() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }
k() { awk -v n="$1" 'BEGIN { printf "%.1f k", n / 1e3 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "n/a" }'; }
# met GOAL-TEST: "met" or "not met".
met() { if awk "BEGIN { exit !($1) }"; then echo met; else echo "not met"; fi; }
row() { printf '| %s | %s | %s |\n' "$1" "$2" "$3"; }

echo "| figure | now | goal |"
echo "|---|---|---|"

# The first start: the first-start script on an empty save folder, 30 game seconds.
saves=$out/saves
first=$(count first_start "$brisal" --data "$data" --save-dir "$saves" --input "$data/scripts/first-start.txt" \
    --seconds 30)
row "first start, instructions (first-start.txt, 30 s)" "$(m "$first")" "<= 240 M: $(met "$first <= 240e6")"
speed=$("$bench/bench_first_start" --program "$brisal" --data "$data" --no-instructions 2>&1 |
    sed -n 's/^first start .*: \([0-9.]*\) game seconds.*/\1/p')
row "first start, game seconds per wall second (best of five)" "${speed:-n/a}" \
    ">= 500 on an idle machine: $(met "${speed:-0} >= 500")"
bakes=$(inclusive first_start "brisal::FabricArray::Bake(")
row "headless fabric bakes in the first start" "$(k "$bakes")" \
    "painted when pixels are read: $(met "$bakes <= 1e6")"
md5=$(inclusive first_start "MD5Update")
row "digest work in the first start (MD5Update, every call)" "$(m "$md5")" "no start-up spike"

# The persistent root and the Meadows load against simdjson's parse of the same files.
for f in OnceParse OnceColdBuild OncePersistentRoot OnceWarmRoot OnceRootRebuilt; do
    declare "$f=$(count "$f" --toggle-collect="bench::$f*" "$bench/bench_meadows_load" --once)"
done
row "persistent root built cold (the first start's)" "$(m "$OncePersistentRoot")" "<= 8 M: $(met "$OncePersistentRoot <= 8e6")"
row "persistent root built again after an unload (new game, end of game, logout)" "$(m "$OnceRootRebuilt")" \
    "<= 8 M: $(met "$OnceRootRebuilt <= 8e6")"
row "persistent root built again, its assets loaded" "$(m "$OnceWarmRoot")" "<= 8 M: $(met "$OnceWarmRoot <= 8e6")"
row "Meadows load / simdjson parse of the same files" \
    "$(ratio "$OnceColdBuild" "$OnceParse") ($(m "$OnceColdBuild") / $(m "$OnceParse"))" \
    "<= 5x: $(met "$OnceColdBuild <= 5 * $OnceParse")"
# Every other region's load against the parse of the files it reads.
for scene in "4. PinkHills" "5. Beach" "6. Jungle" "7. Desert" "8. MachineWorld"; do
    name=${scene#* }
    parse=$(count "parse_$name" --toggle-collect='bench::OnceParse*' "$bench/bench_meadows_load" \
        "--scene=scenes/$scene.json" --once)
    load=$(count "load_$name" --toggle-collect='bench::OnceColdBuild*' "$bench/bench_meadows_load" \
        "--scene=scenes/$scene.json" --once)
    row "$name load / simdjson parse of the same files" "$(ratio "$load" "$parse") ($(m "$load") / $(m "$parse"))" \
        "<= 5x: $(met "$load <= 5 * $parse")"
done

# The Meadows frame over 200 counted frames.
frames=200
meadows=$(count meadows_frame --toggle-collect='bench::MeasuredFrame*' "$bench/bench_ui" \
    --benchmark_filter=BM_MeadowsFrameCounted --frames=$frames)
per=$(awk -v n="$meadows" -v f=$frames 'BEGIN { print int(n / f) }')
row "Meadows frame, instructions" "$(k "$per")" "<= 150 k: $(met "$per <= 150e3")"

# One save write against a plain write of the same bytes.
first_write=$(count save_first --toggle-collect='bench::OnceFirstWrite*' "$bench/bench_save_store" --once)
store_write=$(count save_store --toggle-collect='bench::OnceStoreWrite*' "$bench/bench_save_store" --once)
plain_write=$(count save_plain --toggle-collect='bench::OncePlainWrite*' "$bench/bench_save_store" --once)
row "one save write / the same bytes written plainly (a store of 20 keys; system calls aside)" \
    "$(ratio "$store_write" "$plain_write") ($(k $((store_write / 20))) / $(k $((plain_write / 20))))" \
    "<= 2x: $(met "$store_write <= 2 * $plain_write")"
row "the first save write of a process" "$(k "$first_write")" \
    "no start-up spike: $(met "$first_write <= 2 * $store_write / 20")"

# Physics with the creatures once and four times over, over the same 600 frames.
for times in 1 4; do
    count "creatures$times" --toggle-collect='bench::MeasuredFrame*' "$bench/bench_creatures" \
        --benchmark_filter="BM_CreaturesFrameCounted/times:$times/" --frames=600 >/dev/null
    declare "physics$times=$(inclusive "creatures$times" "engine::PhysicsWorld::Step(")"
done
row "physics, 4x the creatures / 1x" "$(ratio "$physics4" "$physics1")" \
    "<= 4.4x: $(met "$physics4 <= 4.4 * $physics1")"

# The navigation figures (the worst frame after a load, the regions' frames) come from bench_agents
# where it is built.
if [[ -x $bench/bench_agents ]]; then
    echo
    echo "bench_agents:"
    "$bench/bench_agents" 2>&1 | tail -n 30
fi
