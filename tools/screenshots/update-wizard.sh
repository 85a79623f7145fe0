#!/usr/bin/env bash
# Redraws docs/update-wizard.png: the demo firmware update of scripts/demo-update.sh
# (firmware 1.1 served from 127.0.0.1 to a simulated synth running 1.0), walked
# with the mouse by xdotool on a virtual screen and grabbed during the transfer.
# Needs Xvfb, xdotool and xwd (x11-apps), and a build with PeltoApp and
# pelto_demo_firmware. The app runs with a scratch home: no real library is touched.
#
#   bash tools/screenshots/update-wizard.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir="${PELTO_BUILD_DIR:-build}"
output="$(realpath -m "${1:-docs/update-wizard.png}")"

if [[ -z "${PELTO_SCREENSHOT_INNER:-}" ]]; then
  # The main window (1092 x 780) is centred below the demo synths' window; the picture is the top 894 rows.
  PELTO_SCREENSHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1092x1008x24 -nolisten tcp" bash "$0" "$output"
fi

source scripts/firmware-server.sh
scratch="$(mktemp -d "${TMPDIR:-/tmp}/pelto-screenshot.XXXXXX")"
firmware_server_pid="" app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$firmware_server_pid" ]] && kill "$firmware_server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

serve_demo_firmware "$build_dir/tools/pelto_demo_firmware" "$scratch/served"

mkdir -p "$scratch/home"
HOME="$scratch/home" PELTO_FIRMWARE_URL="$firmware_url" "$build_dir/PeltoApp" --demo \
  >"$scratch/app.log" 2>&1 &
app_pid=$!
xdotool search --sync --name '^PeltoApp$' >/dev/null
sleep 3

# Screen positions: the demo window at the top left, the main window's content from (0, 114).
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
click 1040 844 2   # SETUP
click 744 303 2    # CHECK FOR UPDATE, unless the start-up check found 1.1 already
click 744 303 2    # UPDATE TO VERSION 1.1: the wizard (or a click on its empty caption)
click 298 51       # demo window: UNPLUG
click 790 676      # NEXT
click 546 51 4     # demo window: PLUG IN (UPDATE MODE); its lights settle
click 790 676      # NEXT
click 545 831      # the device list
xdotool key Down Return
sleep 1
click 790 676 0    # INSTALL
sleep "${PELTO_SCREENSHOT_DELAY:-1.5}"

xwd -root -silent >"$scratch/screen.xwd"
python3 tools/screenshots/xwd_to_png.py "$scratch/screen.xwd" "$output" 0 0 1092 894
echo "Wrote $output"
