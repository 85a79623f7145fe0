#!/usr/bin/env bash
# Redraws docs/favourites.png: the PRESET page of a demo synth in its library
# view, its USER list showing favourites (the star), tags and categories, and
# the right-click menu of a row open. The marks are written into the scratch
# library file between two starts, as a user's earlier session would have left
# them. Clicked by xdotool on a virtual screen. Needs Xvfb, xdotool and xwd
# (x11-apps), and a build with PeltoApp. No real library is touched.
#
#   bash tools/screenshots/favourites.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/../.."
output="$(realpath -m "${1:-docs/favourites.png}")"
source tools/screenshots/demo_window.sh

# The first start wrote the library; mark a few of bank 0's patches and start again.
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
python3 - "$scratch/home/.config/PeltoApp/localSynthPatches.xml" <<'PY'
import re
import sys
# The value attributes are named "cc:16" ...: not XML a namespace-aware reader takes, so plain text it is.
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
bank = text.index("<bank_0 ")
marks = {0: 'favourite="1" tags="WARM,LIVE SET"', 1: 'favourite="1" tags="DEEP"', 3: 'tags="SHOW,INTRO"',
         5: 'favourite="1"'}
for index, attributes in marks.items():
    at = text.index("<patch_%d " % index, bank)
    text = text[:at] + "<patch_%d %s " % (index, attributes) + text[at + len("<patch_%d " % index):]
open(path, "w", encoding="utf-8").write(text)
PY
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" PELTO_FIRMWARE_URL=http://127.0.0.1:9/ \
  PELTO_APP_VERSION_URL=http://127.0.0.1:9/ "$build_dir/PeltoApp" --demo >"$scratch/app.log" 2>&1 &
app_pid=$!
sleep 1
xdotool search --sync --name '^PeltoApp$' >/dev/null
sleep 4

# Screen positions: the main window's content from (0, 114).
xdotool mousemove 545 560 click 1 # the preset display: the library view
sleep 1.5
xdotool mousemove 260 509 click 3 # right click on the fifth USER row
sleep 3

xwd -root -silent >"$scratch/screen.xwd"
python3 tools/screenshots/xwd_to_png.py "$scratch/screen.xwd" "$output" 0 114 646 600
echo "Wrote $output"
