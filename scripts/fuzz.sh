#!/usr/bin/env bash
# Fuzzes every input surface with libFuzzer (harnesses in fuzz/, built with
# clang, AddressSanitizer and UBSan into build-asan).
#
#   scripts/fuzz.sh [seconds]        each harness for that long (default 600)
#   scripts/fuzz.sh --replay         only replays every committed corpus input
#   PELTO_FUZZ_ONLY=library_file     one harness only
#   PELTO_FUZZ_SEED=N                libFuzzer's seed, to walk a printed run's paths again
#                                    (default: a new one each run, printed)
#
# New inputs go to build-asan/fuzz/corpus/<name> (the committed seeds in
# fuzz/corpus/<name> are only read); a crash leaves its input in
# build-asan/fuzz/artifacts/ and fails the script. Add a fixed crash's input to
# the committed corpus so the replay keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir="${PELTO_ASAN_BUILD_DIR:-build-asan}"
harnesses=(incoming_midi library_file update_answers version patch_file patch_midi_file)
[[ -n "${PELTO_FUZZ_ONLY:-}" ]] && harnesses=("$PELTO_FUZZ_ONLY")

seconds=600
replay_only=0
case "${1:-}" in
  --replay) replay_only=1 ;;
  "") ;;
  *) seconds=$1 ;;
esac

if [[ "${PELTO_SKIP_BUILD:-0}" != 1 ]]; then
  bash scripts/sanitize.sh --build-only "${harnesses[@]/#/fuzz_}"
fi

# Each run walks new paths; the seed is printed so that a finding's run can be repeated.
seed="${PELTO_FUZZ_SEED:-$((RANDOM * 32768 + RANDOM + 1))}"
((replay_only)) || echo "=== libFuzzer seed $seed (PELTO_FUZZ_SEED=$seed repeats this run)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for name in "${harnesses[@]}"; do
  binary="$build_dir/fuzz/fuzz_$name"
  seeds="$root/fuzz/corpus/$name"
  work="$build_dir/fuzz/corpus/$name"
  artifacts="$build_dir/fuzz/artifacts"
  mkdir -p "$work" "$artifacts"

  echo "=== $name: replaying $(ls "$seeds" | wc -l) committed inputs"
  if ! "$binary" -rss_limit_mb=4096 "$seeds"/* >"$build_dir/fuzz/$name-replay.log" 2>&1; then
    echo "*** $name: a committed input fails; see $build_dir/fuzz/$name-replay.log"
    tail -40 "$build_dir/fuzz/$name-replay.log"
    status=1
    continue
  fi
  ((replay_only)) && continue

  echo "=== $name: fuzzing for ${seconds}s, seed $seed"
  if ! nice -n 10 "$binary" -max_total_time="$seconds" -seed="$seed" -print_final_stats=1 -rss_limit_mb=4096 \
      -timeout=30 -artifact_prefix="$artifacts/$name-" "$work" "$seeds" >"$build_dir/fuzz/$name.log" 2>&1; then
    echo "*** $name: found a fault with seed $seed; see $build_dir/fuzz/$name.log and $artifacts"
    grep -E "ERROR|Invariant|Assertion|SUMMARY|Test unit written" "$build_dir/fuzz/$name.log" | head -20 || true
    status=1
  fi
  grep -E "^#[0-9]+.*(DONE|INITED)|stat::number_of_executed_units|stat::peak_rss_mb" "$build_dir/fuzz/$name.log" | tail -4 || true
done
exit $status
