#!/usr/bin/env bash
# CPU per drawn frame, every thread counted, of the windowed game in play on a full board (26 balls,
# bench/render_bench.cpp) against the bare window (bench/window_floor: one triangle a frame), at
# 720x1280 and 1080x1920 under Xvfb with Mesa's software renderer. Rounds alternate the two, so the
# load of a shared machine falls on both alike; prints the medians and the game's as a multiple of
# the floor's. The bare window's figure is the difference between a long and a short run's CPU
# time (user and system) over the frames between, so its start does not count.
#
# Usage: bench/frame_cpu.sh [rounds (default 5)] [build folder (default build/dev)]
# LP_NUM_THREADS (llvmpipe's rasteriser threads) is 4 unless set, as the game sets it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

rounds="${1:-5}"
build="${2:-build/dev}"
bench="$build/bench/mergeshot_bench"
floor="$build/bench/window_floor"
for program in "$bench" "$floor"; do
  [[ -x "$program" ]] || { echo "bench/frame_cpu.sh: no $program (build the benchmarks)" >&2; exit 1; }
done
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x2600x24" "$0" "$rounds" "$build"
fi
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# CPU seconds (user + system) of the bare window drawing $2 frames at size $1.
floor_cpu() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$floor" --window "$1" --frames "$2" >/dev/null 2>&1
  awk '{ print $1 + $2 }' "$work/time"
}

short=60 long=660
for ((i = 0; i < rounds; i++)); do
  # "BM_RenderFullBoardWindowed/play:1/width:720/... <wall> ms <cpu> ms ..." -> "720 <cpu>"
  "$bench" --benchmark_filter='RenderFullBoardWindowed/play:1' 2>/dev/null |
    awk '/^BM_/ { split($1, p, "width:"); split(p[2], w, "/"); print w[1], $4 }' >>"$work/game"
  for size in 720x1280 1080x1920; do
    a="$(floor_cpu "$size" "$short")"
    b="$(floor_cpu "$size" "$long")"
    awk -v w="${size%x*}" -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%s %.3f\n", w, (b - a) * 1000 / n }' >>"$work/floor"
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
for width in 720 1080; do
  game="$(awk -v w="$width" '$1 == w { print $2 }' "$work/game" | median)"
  bare="$(awk -v w="$width" '$1 == w { print $2 }' "$work/floor" | median)"
  printf '%s wide: game %s ms, bare window %s ms of CPU a frame (medians of %d rounds): %.2f x the floor\n' \
    "$width" "$game" "$bare" "$rounds" "$(awk -v a="$game" -v b="$bare" 'BEGIN { print a / b }')"
done
