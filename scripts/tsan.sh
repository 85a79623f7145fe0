#!/usr/bin/env bash
# The device, simulator and update tests under ThreadSanitizer, built into build-tsan.
# Extra arguments go to each test program (e.g. --gtest_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir="${PELTO_TSAN_BUILD_DIR:-build-tsan}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELTO_SANITIZE_THREAD=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
fi
cmake --build "$build_dir" -j"$(nproc)" --target tests_device tests_sim tests_update

export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
status=0
for program in tests_device tests_sim tests_update; do
  echo "=== $program under ThreadSanitizer"
  "$build_dir/tests/$program" "$@" || status=1
done
exit $status
