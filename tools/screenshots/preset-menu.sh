#!/usr/bin/env bash
# Redraws docs/preset-menu.png: the PRESET page of a demo synth in its library
# view, with the right-click menu of a USER list row open. Clicked by xdotool
# on a virtual screen. Needs Xvfb, xdotool and xwd (x11-apps), and a build with
# PeltoApp. The app runs with a scratch home: no real library is touched.
#
#   bash tools/screenshots/preset-menu.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
output="$(realpath -m "${1:-docs/preset-menu.png}")"
source tools/screenshots/demo_window.sh

# Screen positions: the main window's content from (0, 114).
xdotool mousemove 545 560 click 1 # the preset display: the library view
sleep 1.5
xdotool mousemove 260 417 click 3 # right click on the third USER row (ACID BASS)
sleep 1.5
xdotool mousemove 150 484 # over the MIDI file export
sleep 0.8

xwd -root -silent >"$scratch/screen.xwd"
python3 tools/screenshots/xwd_to_png.py "$scratch/screen.xwd" "$output" 0 114 646 600
echo "Wrote $output"
