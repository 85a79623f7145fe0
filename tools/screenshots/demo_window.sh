# Sourced by the screenshot scripts after they set `output`: re-runs the caller
# under its own Xvfb screen (1092 x 1008: the main window of 1092 x 780 centred
# below the demo synths' window, its content from row 114), then starts
# PeltoApp --demo with a scratch home (no real library is touched, no network)
# and waits for its window. Sets build_dir and scratch; the app goes at exit.
set -euo pipefail
build_dir="${PELTO_BUILD_DIR:-build}"

if [[ -z "${PELTO_SCREENSHOT_INNER:-}" ]]; then
  PELTO_SCREENSHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1092x1008x24 -nolisten tcp" bash "$0" "$output"
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/pelto-screenshot.XXXXXX")"
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/home"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" PELTO_FIRMWARE_URL=http://127.0.0.1:9/ \
  PELTO_APP_VERSION_URL=http://127.0.0.1:9/ "$build_dir/PeltoApp" --demo >"$scratch/app.log" 2>&1 &
app_pid=$!
xdotool search --sync --name '^PeltoApp$' >/dev/null
sleep 4
