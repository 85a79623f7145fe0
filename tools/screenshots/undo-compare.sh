#!/usr/bin/env bash
# Redraws docs/undo-compare.png: the demo synth's sound edited in two places
# (CUTOFF and MIX, one step up each, by clicks in their boxes' top right
# corners), COMPARE on, the library view closed again so that the pages show
# the two marked controls, and the pointer resting on UNDO for its tooltip.
# Needs Xvfb, xdotool and xwd (x11-apps), and a build with PeltoApp. The app
# runs with a scratch home: no real library is touched.
#
#   bash tools/screenshots/undo-compare.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
output="$(realpath -m "${1:-docs/undo-compare.png}")"
source tools/screenshots/demo_window.sh

# Screen positions: the main window's content from (0, 114); u = 99, v = 23.6.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.5}"; }
click 476 388      # CUTOFF, one up
click 476 388      # and one more: one knob gesture
click 80 436       # MIX, one up
click 546 551      # the preset display: the library view
click 500 370      # COMPARE
click 546 551      # back to the pages, still comparing
xdotool mousemove 943 161
sleep 2            # UNDO's tooltip

xwd -root -silent >"$scratch/screen.xwd"
python3 tools/screenshots/xwd_to_png.py "$scratch/screen.xwd" "$output" 0 114 1092 780
echo "Wrote $output"
