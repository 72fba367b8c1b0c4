#!/usr/bin/env bash
# Headless throughput of the whole game process: frames per CPU-second (user + system time, every
# thread counted, from /usr/bin/time) with the bot playing every shipped level once, its saved
# progress on a real disk. The saves' syncs are system time, so a data folder on tmpfs would hide
# them: the script refuses one (point TMPDIR elsewhere).
#
# Usage: bench/headless.sh [runs (default 5)] [mergeshot binary ... (default build/dev/src/mergeshot)]
# Several binaries are run interleaved, run after run, so that the load of a shared machine falls on
# each alike. Each run starts from no saved progress, so every run plays the same levels.
# MERGESHOT_BENCH_LEVELS (default 100: the twenty shipped levels once, then the loop over their
# tail; fewer runs too briefly for /usr/bin/time's hundredths) and MERGESHOT_BENCH_SEED (default 1)
# choose the play.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

runs="${1:-5}"
shift || true
games=()
for game in "${@:-build/dev/src/mergeshot}"; do games+=("$(realpath "$game")"); done
levels="${MERGESHOT_BENCH_LEVELS:-100}"
seed="${MERGESHOT_BENCH_SEED:-1}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
disk="$(df --output=fstype "$work" | tail -1 | tr -d ' ')"
if [[ "$disk" == tmpfs || "$disk" == ramfs ]]; then
  echo "bench/headless.sh: $work is on $disk; set TMPDIR to a folder on a disk" >&2
  exit 1
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# One run of game number $1; appends "<frames per CPU-second> <frames> <user s> <system s>" to $2.
run_once() {
  local game="${games[$1]}" times frames
  rm -rf "$work/data"
  /usr/bin/time -o "$work/time" -f '%U %S' "$game" --headless --autoplay --levels "$levels" --seed "$seed" \
    --mute --data-dir "$work/data" --state-out "$work/state.json" >/dev/null 2>"$work/err" || {
    echo "bench/headless.sh: $game failed:" >&2
    cat "$work/err" >&2
    exit 1
  }
  times="$(tail -1 "$work/time")"
  frames="$(grep -o '"frame": *[0-9]*' "$work/state.json" | head -1 | grep -o '[0-9]*$')"
  awk -v f="$frames" -v t="$times" 'BEGIN { split(t, c, " "); printf "%.0f %d %s %s\n", f / (c[1] + c[2]), f, c[1], c[2] }' >>"$2"
}

for g in "${!games[@]}"; do : >"$work/runs$g.txt"; done
for ((i = 0; i < runs; i++)); do
  for g in "${!games[@]}"; do run_once "$g" "$work/runs$g.txt"; done
done

echo "$levels levels, seed $seed, data on $disk:"
for g in "${!games[@]}"; do
  f="$work/runs$g.txt"
  printf '%s\n  frames per CPU-second: median %s of %d runs (%s); %s frames, user %s s, system %s s (medians)\n' \
    "${games[$g]}" "$(cut -d' ' -f1 "$f" | median)" "$runs" "$(cut -d' ' -f1 "$f" | sort -g | tr '\n' ' ' | sed 's/ $//')" \
    "$(cut -d' ' -f2 "$f" | median)" "$(cut -d' ' -f3 "$f" | median)" "$(cut -d' ' -f4 "$f" | median)"
done
