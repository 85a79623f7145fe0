#!/usr/bin/env bash
# A firmware update walked through without hardware: serves firmware 1.1 for
# the simulated synth (which runs 1.0) from a web server on 127.0.0.1, and
# starts PeltoApp in demo mode pointed at it. Extra arguments go to PeltoApp.
# Everything (server, files) goes away when PeltoApp is closed.
# A build already in the build folder (PELTO_BUILD_DIR, build/ by default) is
# started at once; without one, the packages are set up and it is built first.
# scripts/build.sh brings an existing build up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${PELTO_BUILD_DIR:-build}"
app="$build_dir/PeltoApp"
firmware_tool="$build_dir/tools/pelto_demo_firmware"
if [[ ! -x "$app" || ! -x "$firmware_tool" ]]; then
  bash scripts/setup.sh
  PELTO_BUILD_DIR="$build_dir" bash scripts/build.sh --target PeltoApp pelto_demo_firmware
fi

if [[ -z "${DISPLAY:-}" ]]; then
  echo "No display (DISPLAY is not set). To run the demo on a virtual screen:" >&2
  echo "  xvfb-run -a -s '-screen 0 1920x1080x24' bash scripts/demo-update.sh" >&2
  exit 1
fi

source scripts/firmware-server.sh
served="$(mktemp -d "${TMPDIR:-/tmp}/pelto-demo-server.XXXXXX")"
firmware_server_pid=""
cleanup() {
  [[ -n "$firmware_server_pid" ]] && kill "$firmware_server_pid" 2>/dev/null || true
  rm -rf "$served"
}
trap cleanup EXIT

serve_demo_firmware "$firmware_tool" "$served"
echo "Firmware server: $firmware_url (serving version 1.1)"

PELTO_FIRMWARE_URL="$firmware_url" "$app" --demo "$@"
