#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset: clang, libFuzzer, ASan, UBSan) and runs each loader
# of outside data for a short fixed time, all at once, seeded with the shipped files. A crash
# stops the step with the input that caused it (under build/fuzz/crashes/); put that file in
# tests/data/fuzz/<target>/ (tests/app/fuzz_regressions_test.cpp replays them, and they seed the
# next run) before mending it.
# An input that takes longer than FUZZ_INPUT_SECONDS (default 5) is a finding like a crash.
# Usage: scripts/fuzz.sh [seconds per target, default 25]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-25}"
scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${FUZZ_BUILD_JOBS:-6}"

out=build/fuzz
bin="$out/fuzz"
mkdir -p "$out/crashes"
# name, then the folders of shipped files that seed it
targets=(
  "level assets/resources tests/data/fuzz/level"
  "asset assets/variables assets/player assets/board assets/board/materials assets/levels assets/ui tests/data/fuzz/asset"
  "scene assets/scenes assets/templates tests/data/fuzz/scene"
  "input_script fuzz/seeds/input tests/data/fuzz/input_script"
  "prefs fuzz/seeds/prefs tests/data/fuzz/prefs"
  "templates tests/data/fuzz/templates"
  "mutated_scene tests/data/fuzz/mutated_scene"
)
# JSON's own words and the names the game's files use (checked against the type registry).
cat fuzz/json.dict fuzz/types.dict >"$out/fuzz.dict"
pids=()
for entry in "${targets[@]}"; do
  read -r name seeds <<<"$entry"
  corpus="$out/corpus/$name"  # what the fuzzer finds goes here; the seeds are only read
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  "$bin/fuzz_$name" "$corpus" $seeds -dict="$out/fuzz.dict" -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=2048 -timeout="${FUZZ_INPUT_SECONDS:-5}" -print_final_stats=1 -artifact_prefix="$out/crashes/$name-" \
    >"$out/$name.log" 2>&1 &
  pids+=("$!:$name")
done

failed=0
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"
  name="${entry#*:}"
  if wait "$pid"; then
    echo "fuzz_$name: $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$out/$name.log" | awk '{print $2}') runs, no crash"
  else
    failed=1
    echo "fuzz_$name FAILED; its log:" >&2
    tail -n 40 "$out/$name.log" >&2
  fi
done
exit "$failed"
