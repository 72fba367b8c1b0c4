#!/usr/bin/env bash
# Start to first frame of the windowed game: from the moment this script starts the process to the
# moment the game has presented its first frame (the wall-clock time the game prints with
# --startup-report), at 720x1280 under Xvfb with Mesa's software renderer. Prints the median of
# several runs with Mesa's shader cache warm (a cache of the script's own, filled by runs first)
# and cold (an empty cache for every run), and the median of each stage the game reports.
#
# Usage: bench/startup.sh [--ratio] [runs (default 11)] [mergeshot binary ... (default build/dev/src/mergeshot)]
# With several binaries (an older build against a newer one) their runs are interleaved, run after
# run, so that the load of a shared machine falls on each alike. With --ratio the bare window
# (window_floor, built beside the first binary's build, or MERGESHOT_FLOOR) runs interleaved with
# them, and each game's warm and cold medians are also given as multiples of the floor's.
# LP_NUM_THREADS (llvmpipe's rasteriser threads) is 4 unless set.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

ratio=0
if [[ "${1:-}" == --ratio ]]; then
  ratio=1
  shift
fi
runs="${1:-11}"
shift || true
games=()
for game in "${@:-build/dev/src/mergeshot}"; do games+=("$(realpath "$game")"); done
if ((ratio)); then
  floor="${MERGESHOT_FLOOR:-$(dirname "${games[0]}")/../bench/window_floor}"
  [[ -x "$floor" ]] || { echo "bench/startup.sh: no bare window at $floor (set MERGESHOT_FLOOR)" >&2; exit 1; }
  games+=("$(realpath "$floor")")
fi
if [[ -z "${DISPLAY:-}" ]]; then
  args=("$runs" "${games[@]}")
  ((ratio)) && args=(--ratio "${args[@]::${#args[@]}-1}")
  exec xvfb-run -a -s "-screen 0 1280x2600x24" "$0" "${args[@]}"
fi
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"

# One run of game number $1 with the shader cache $2; appends "<ms from start to first frame>
# <ms from start to the whole picture> <the game's stage line>" to file $3. The game's first frame
# shows its backdrop alone and the next the whole picture ("whole picture at"); a program that
# reports no such line (the bare window) shows its whole picture in its first frame.
run_once() {
  local game="${games[$1]}" cache="$2" started out line shown whole
  started="$EPOCHREALTIME"
  out="$(MESA_SHADER_CACHE_DIR="$cache" XDG_CACHE_HOME="$cache" "$game" --window 720x1280 --frames 2 \
    --mute --data-dir "$work/data" --startup-report 2>&1 >/dev/null)"
  line="$(grep '^startup:' <<<"$out")" || {
    echo "bench/startup.sh: $game did not report its first frame" >&2
    exit 1
  }
  shown="${line##*first frame at }"
  shown="${shown% s}"
  whole="$(sed -n 's/^whole picture at \([0-9.]*\) s$/\1/p' <<<"$out")"
  awk -v a="$started" -v b="$shown" -v w="${whole:-$shown}" -v l="$line" \
    'BEGIN { printf "%.1f %.1f %s\n", (b - a) * 1000, (w - a) * 1000, l }' >>"$3"
}

for g in "${!games[@]}"; do
  mkdir -p "$work/warm$g"
  # Fills the warm cache. Mesa writes its cache on a thread of its own, and a run that ends right
  # after its first frame may leave some entries unwritten: the cache is full after a few runs.
  for ((k = 0; k < 3; k++)); do run_once "$g" "$work/warm$g" /dev/null; done
  : >"$work/warm$g.txt"
  : >"$work/cold$g.txt"
done
for ((i = 0; i < runs; i++)); do
  for g in "${!games[@]}"; do
    run_once "$g" "$work/warm$g" "$work/warm$g.txt"
    rm -rf "$work/cold" && mkdir "$work/cold"
    run_once "$g" "$work/cold" "$work/cold$g.txt"
  done
done

# The median of a column of numbers.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

report() {
  local name="$1" file="$2" stages stage
  printf '  %-4s start to first frame: median %s ms of %d runs (%s)\n' "$name" \
    "$(cut -d' ' -f1 "$file" | median)" "$runs" "$(cut -d' ' -f1 "$file" | sort -g | tr '\n' ' ' | sed 's/ $//')"
  printf '       start to the whole picture: median %s ms\n' "$(cut -d' ' -f2 "$file" | median)"
  # "startup: window 21.3 ms, devices 0.1 ms, ...; 80.1 ms in all; ..." -> one median per stage
  # (bench/window_floor reports no stages).
  grep -q ' ms in all' "$file" || return 0
  stages="$(head -1 "$file" | sed 's/^[^:]*: //; s/;.*//' | tr ',' '\n' | sed 's/^ *//; s/ [0-9.]* ms$//')"
  local out="       in the game:"
  while IFS= read -r stage; do
    out+=" $stage $(sed "s/.*[:,] $stage \([0-9.]*\) ms.*/\1/" "$file" | median) ms,"
  done <<<"$stages"
  out+=" in all $(sed 's/.*; \([0-9.]*\) ms in all.*/\1/' "$file" | median) ms (medians)"
  echo "$out"
}
for g in "${!games[@]}"; do
  echo "${games[$g]}"
  report warm "$work/warm$g.txt"
  report cold "$work/cold$g.txt"
done
if ((ratio)); then
  last=$((${#games[@]} - 1))
  for kind in warm cold; do
    base="$(cut -d' ' -f1 "$work/$kind$last.txt" | median)"
    for ((g = 0; g < last; g++)); do
      printf '%s %s: %.2f x the bare window (%s ms against %s ms)\n' "${games[$g]}" "$kind" \
        "$(awk -v a="$(cut -d' ' -f1 "$work/$kind$g.txt" | median)" -v b="$base" 'BEGIN { print a / b }')" \
        "$(cut -d' ' -f1 "$work/$kind$g.txt" | median)" "$base"
      printf '%s %s, to the whole picture: %.2f x the bare window (%s ms)\n' "${games[$g]}" "$kind" \
        "$(awk -v a="$(cut -d' ' -f2 "$work/$kind$g.txt" | median)" -v b="$base" 'BEGIN { print a / b }')" \
        "$(cut -d' ' -f2 "$work/$kind$g.txt" | median)"
    done
  done
fi
