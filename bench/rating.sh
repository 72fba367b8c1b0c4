#!/usr/bin/env bash
# How fast levels are rated by play: `mergeshot levels rate` over the shipped levels (48 plays each:
# 12 seeds at each of 4 tap spreads), once with one worker and once with a worker per core. Prints
# the tool's own summary line for each: levels per second per core is levels over the CPU-seconds
# of every play, each play a fresh fork of a game that loaded the main scene once.
#
# Usage: bench/rating.sh [mergeshot binary (default build/dev/src/mergeshot)] [more arguments for rate]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

game="$(realpath "${1:-build/dev/src/mergeshot}")"
shift || true
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for jobs in 1 "$(nproc)"; do
  echo "jobs $jobs:"
  "$game" levels rate assets/resources --jobs "$jobs" --csv "$work/rating.csv" --png "$work/rating.png" "$@" |
    grep -E '^rated '
done
