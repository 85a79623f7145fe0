#!/usr/bin/env bash
# The whole test suite once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# with JUCE's assertions (each one fails its test) and leak detector on; then every
# committed fuzz input replayed and a short run of each harness. Builds with clang
# into build-asan; CI runs it after scripts/test.sh.
#
#   scripts/sanitize.sh [seconds]            seconds of fuzzing per harness (default 30; 0 only replays)
#   scripts/sanitize.sh --build-only [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang libclang-rt-dev llvm

build_dir="${PELTO_ASAN_BUILD_DIR:-build-asan}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  # -O1 without NDEBUG's effect on JUCE (PELTO_SANITIZE_ADDRESS defines _DEBUG):
  # a debug JUCE at a speed the whole suite can bear.
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 \
    -DPELTO_FUZZ=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
fi

if [[ "${1:-}" == --build-only ]]; then
  shift
  targets=()
  (($#)) && targets=(--target "$@")
  exec cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
fi
seconds="${1:-30}"

start=$SECONDS
cmake --build "$build_dir" -j"$(nproc)"
echo "sanitizer build: $((SECONDS - start)) s"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
start=$SECONDS
(cd "$build_dir" && ctest --output-on-failure -j2 --timeout 900)
echo "sanitizer test suite: $((SECONDS - start)) s"

# The short runs take a new seed each time and print it (scripts/fuzz.sh);
# PELTO_FUZZ_SEED set here repeats a run.
start=$SECONDS
if [[ "$seconds" == 0 ]]; then
  PELTO_SKIP_BUILD=1 bash scripts/fuzz.sh --replay
else
  PELTO_SKIP_BUILD=1 bash scripts/fuzz.sh "$seconds"
fi
echo "fuzz replay and runs: $((SECONDS - start)) s"
