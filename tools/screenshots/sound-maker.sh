#!/usr/bin/env bash
# Redraws docs/sound-maker.png: the PRESET page of a demo synth in its library
# view, a USER patch chosen, the SOUND callout open after a MUTATE (its seed in
# the status). Clicked by xdotool on a virtual screen. Needs Xvfb, xdotool and
# xwd (x11-apps), and a build with PeltoApp. The app runs with a scratch home:
# no real library is touched.
#
#   bash tools/screenshots/sound-maker.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
output="$(realpath -m "${1:-docs/sound-maker.png}")"
source tools/screenshots/demo_window.sh

# Screen positions: the main window's content from (0, 114).
xdotool mousemove 545 560 click 1 # the preset display: the library view
sleep 1.5
xdotool mousemove 260 325 click 1 # the first USER row (FAT SAW BASS): BLEND's A
sleep 1
xdotool mousemove 58 232 click 1 # SOUND, at the left of the USER PRESETS title
sleep 1.5
xdotool mousemove 95 367 click 1 # MUTATE
sleep 1

xwd -root -silent >"$scratch/screen.xwd"
python3 tools/screenshots/xwd_to_png.py "$scratch/screen.xwd" "$output" 0 114 646 420
echo "Wrote $output"
