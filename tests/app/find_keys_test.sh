#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home: Ctrl+F, pressed
# through the X server (xdotool) on three pages, opens the library view and its
# search; a name typed and Return load that patch into the demo synth, whose
# "[SIM 1] received ..." lines show the patch's 32 Control Changes.
#
#   A control of the FILTER page holds the focus: Ctrl+F, "organ", Return.
#   SETUP is open over the pages: Ctrl+F, "bell", Return, then a click on a
#   USER list row loads that row (the list lies in front of SETTINGS).
#   LIVE is open and its computer keyboard holds the focus: Ctrl+F, "wind",
#   Return; no note is played, and a click on a USER list row loads that row.
app=$1
home=$2
command -v xdotool >/dev/null || { echo "FAIL: xdotool is needed"; exit 1; }
source "$(dirname "$0")/app_under_x.sh"

start_app find || { stop_app; exit 1; }
library=$home/.config/PeltoApp/localSynthPatches.xml

# On the landscape grid (u = W/11, v = H/33): the CUTOFF box, the preset display
# (4.5u-6.5u, 15v-22v, which switches the library view), SETUP, LIVE, and the
# USER list (0-4.5u from 8v, 16 rows of 2v).
click_cutoff_up() { click_at 48 110 116 330; }
click_preset_display() { click_at 55 110 37 66; }
click_setup() { click_at 105 110 31 33; }
click_live() { click_at 9 11 31 33; }
click_user_row() { click_at 25 110 $((17 + 4 * $1)) 66; }

# The 32 messages a patch sends, "B0 <cc> <value>" in hex, read from the library
# file by the patch's name or by its place (bank, row).
patch_messages() {
    python3 - "$library" "$@" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
banks = re.findall(r"<bank_\d+.*?</bank_\d+>", text, re.S)
patches = [re.findall(r"<patch_\d+[^>]*/>", bank, re.S) for bank in banks]
if len(sys.argv) == 3:
    patch = next(p for bank in patches for p in bank if 'name="%s"' % sys.argv[2] in p)
else:
    patch = patches[int(sys.argv[2])][int(sys.argv[3])]
for cc, value in re.findall(r'cc:(\d+)="(\d+)"', patch):
    print("B0 %02X %02X" % (int(cc), int(value)))
EOF
}

# True when every message of the patch reached the synth after line $1.
loaded_since() {
    local since=$1
    shift
    local wanted
    wanted=$(patch_messages "$@")
    [[ -n $wanted ]] || return 1
    for _ in $(seq 30); do
        local missing=0
        while read -r message; do
            tail -n +"$((since + 1))" "$log" | grep -qF "[SIM 1] received $message" || { missing=1; break; }
        done <<<"$wanted"
        [[ $missing -eq 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

# find_and_load NAME MARK: Ctrl+F, the name typed, Return; true when the patch
# reached the synth after line MARK.
find_and_load() {
    local name=$1 lower
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$name")
    xdotool key ctrl+f
    sleep 0.3
    xdotool type --delay 30 "$lower"
    sleep 0.2
    press_until Return loaded_since "$2" "$name"
}

mark=$(lines_so_far)
click_cutoff_up
sleep 0.5
mark=$(lines_so_far)
find_and_load ORGAN "$mark" || fail "Ctrl+F from the FILTER page: ORGAN did not reach the synth"

click_preset_display # back to the pages
sleep 0.3
click_setup
sleep 0.5
mark=$(lines_so_far)
find_and_load BELL "$mark" || fail "Ctrl+F on SETTINGS: BELL did not reach the synth"
mark=$(lines_so_far)
click_user_row 3
loaded_since "$mark" 2 3 || fail "after Ctrl+F on SETTINGS a click on the USER list did not load its row"

click_preset_display
sleep 0.3
click_live
sleep 0.5
mark=$(lines_so_far)
find_and_load WIND "$mark" || fail "Ctrl+F on LIVE: WIND did not reach the synth"
notes=$(tail -n +"$((mark + 1))" "$log" | grep -cE '\[SIM 1\] received (8|9)[0-9A-F] ')
[[ $notes -eq 0 ]] || fail "Ctrl+F and the search on LIVE played $notes note messages"
mark=$(lines_so_far)
click_user_row 5
loaded_since "$mark" 2 5 || fail "after Ctrl+F on LIVE a click on the USER list did not load its row"

stop_app
exit $failed
