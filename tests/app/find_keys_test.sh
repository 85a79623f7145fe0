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
source "$(dirname "$0")/app_under_x.sh"

start_app find || { stop_app; exit 1; }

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
