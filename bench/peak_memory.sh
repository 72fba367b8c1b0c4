#!/usr/bin/env bash
# Peak memory of the windowed game: the largest resident set (/usr/bin/time's %M, the kernel's
# high-water mark) of a 300-frame run at 720x1280 with the bot playing, under Xvfb with Mesa's
# software renderer; the median of several runs. With --breakdown it also samples
# /proc/<pid>/smaps during one run and shows, for the sample with the most memory resident, where it
# lies: Mesa's driver and the LLVM it links, the game's executable, other libraries, the heap, the
# window's shared image and anonymous mappings (thread stacks, large allocations, llvmpipe's
# buffers).
#
# Usage: bench/peak_memory.sh [--breakdown] [runs (default 5)] [mergeshot binary ... (default
# build/dev/src/mergeshot)]. Several binaries are run interleaved, run after run.
# LP_NUM_THREADS (llvmpipe's rasteriser threads) is 4 unless set.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

breakdown=0
if [[ "${1:-}" == --breakdown ]]; then
  breakdown=1
  shift
fi
runs="${1:-5}"
shift || true
games=()
for game in "${@:-build/dev/src/mergeshot}"; do games+=("$(realpath "$game")"); done
if [[ -z "${DISPLAY:-}" ]]; then
  args=("$runs" "${games[@]}")
  ((breakdown)) && args=(--breakdown "${args[@]}")
  exec xvfb-run -a -s "-screen 0 1280x2600x24" "$0" "${args[@]}"
fi
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
run=(--window 720x1280 --frames 300 --autoplay --seed 1 --mute --data-dir "$work/data")

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

for g in "${!games[@]}"; do : >"$work/peak$g.txt"; done
for ((i = 0; i < runs; i++)); do
  for g in "${!games[@]}"; do
    /usr/bin/time -f %M -o "$work/kib" "${games[$g]}" "${run[@]}" >/dev/null 2>&1
    awk '{ printf "%.1f\n", $1 / 1024 }' "$work/kib" >>"$work/peak$g.txt"
  done
done
for g in "${!games[@]}"; do
  echo "${games[$g]}"
  printf '  peak resident memory: median %s MiB of %d runs (%s)\n' "$(median <"$work/peak$g.txt")" "$runs" \
    "$(sort -g "$work/peak$g.txt" | tr '\n' ' ' | sed 's/ $//')"
done

((breakdown)) || exit 0
# One more run of the first binary, its smaps read every 20 ms; the fullest sample is kept.
"${games[0]}" "${run[@]}" >/dev/null 2>&1 &
pid=$!
best=0
while kill -0 "$pid" 2>/dev/null; do
  if cp "/proc/$pid/smaps" "$work/sample" 2>/dev/null; then
    total="$(awk '/^Rss:/ { s += $2 } END { print s + 0 }' "$work/sample")"
    if ((total > best)); then
      best=$total
      mv "$work/sample" "$work/fullest"
    fi
  fi
  sleep 0.02
done
wait "$pid" || true
echo "where the fullest of one run's samples lies (MiB):"
awk -v game="$(basename "${games[0]}")" '
  /^[0-9a-f]+-[0-9a-f]+ / {
    path = NF >= 6 ? $6 : ""
    if (path ~ /libLLVM/) kind = "LLVM (linked by Mesa'"'"'s llvmpipe)"
    else if (path ~ /_dri\.so|libgallium|libGLX_mesa|libglapi/) kind = "Mesa'"'"'s driver (code and data)"
    else if (path ~ "/" game "$") kind = "the game'"'"'s executable"
    else if (path ~ /^\[heap\]/) kind = "heap (main arena)"
    else if (path ~ /SYSV|\/dev\/shm|memfd/) kind = "shared memory (the window'"'"'s image)"
    else if (path ~ /\.so/) kind = "other libraries (SDL, X11, C++, Bullet...)"
    else if (path == "" || path ~ /^\[stack/) kind = "anonymous (thread stacks and arenas, large blocks, JIT code)"
    else kind = "other files"
    next
  }
  /^Rss:/ { rss[kind] += $2; total += $2 }
  END {
    for (k in rss) printf "  %6.1f  %s\n", rss[k] / 1024, k | "sort -rn"
    close("sort -rn")
    printf "  %6.1f  in all\n", total / 1024
  }' "$work/fullest"
