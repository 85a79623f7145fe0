#!/usr/bin/env bash
# Redraws docs/preset-menu.png: the PRESET page of a demo synth in its library
# view, with the right-click menu of a USER list row open. Clicked by xdotool
# on a virtual screen. Needs Xvfb, xdotool and xwd (x11-apps), and a build with
# PeltoApp. The app runs with a scratch home: no real library is touched.
#
#   bash tools/screenshots/preset-menu.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELTO_BUILD_DIR:-build}"
output="$(realpath -m "${1:-docs/preset-menu.png}")"

if [[ -z "${PELTO_SCREENSHOT_INNER:-}" ]]; then
  # The main window (1092 x 780) is centred below the demo synths' window.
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

# Screen positions: the main window's content from (0, 114).
xdotool mousemove 545 560 click 1 # the preset display: the library view
sleep 1.5
xdotool mousemove 260 417 click 3 # right click on the third USER row (ACID BASS)
sleep 1.5
xdotool mousemove 150 484 # over the MIDI file export
sleep 0.8

xwd -root -silent >"$scratch/screen.xwd"
python3 tools/screenshots/xwd_to_png.py "$scratch/screen.xwd" "$output" 0 114 646 420
echo "Wrote $output"
