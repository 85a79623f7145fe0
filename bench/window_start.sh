#!/usr/bin/env bash
# How long until the main window is on screen: PeltoApp without synths, with
# 16 simulated synths, and (when built) a bare JUCE window, side by side under
# one Xvfb. Each is started several times; the median is printed.
#
#   bench/window_start.sh [runs]        (default 7; run from the repository root)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${PELTO_BUILD_DIR:-build}"
runs="${1:-7}"
app="$build_dir/PeltoApp"
bare="$build_dir/bench/pelto_bare_window"
[[ -x "$app" ]] || { echo "build the app first (scripts/build.sh)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "needs xdotool" >&2; exit 1; }

if [[ -z "${PELTO_WINDOW_START_INNER:-}" ]]; then
  export PELTO_WINDOW_START_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Milliseconds from the start of the process until a visible window with that title exists.
time_to_window() {
  local title="$1"; shift
  local start end pid
  start=$(date +%s%N)
  HOME="$home" "$@" >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name "^${title}\$" >/dev/null
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local label="$1"; shift
  local times=()
  time_to_window "$@" >/dev/null # the first start warms the file cache
  for ((i = 0; i < runs; ++i)); do
    times+=("$(time_to_window "$@")")
  done
  printf '%-28s median %5s ms   (%s)\n' "$label" "$(printf '%s\n' "${times[@]}" | median)" "${times[*]}"
}

[[ -x "$bare" ]] && measure "bare JUCE window" "Bare JUCE window" "$bare"
measure "PeltoApp, no synths" "PeltoApp" "$app"
measure "PeltoApp --demo 16" "PeltoApp" "$app" --demo 16
