#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home: an edit made with a
# real click is undone and redone with real key presses through the X server
# (xdotool), wherever the focus is, and the demo synth receives the old value
# and then the new one again. What it receives is read from its
# "[SIM 1] received ..." lines.
#
#   The CUTOFF box's top right corner is clicked (one step up): B0 22 v.
#   Ctrl+Z with the box focused: B0 22 u, the value before (u != v).
#   Ctrl+Shift+Z: B0 22 v again.
#   On LIVE (the computer keyboard holds the focus, and "y" is one of its
#   notes): Ctrl+Z gives u again, Ctrl+Y v, and no note is played.
app=$1
home=$2
source "$(dirname "$0")/app_under_x.sh"

start_app undo || { stop_app; exit 1; }


# Waits until the synth received "B0 22 <value>" after line $1; true when it did.
cutoff_received_since() {
    local since=$1 value=$2
    for _ in $(seq 30); do
        tail -n +"$((since + 1))" "$log" | grep -qF "[SIM 1] received B0 22 $value" && return 0
        sleep 0.1
    done
    return 1
}
hex() { printf '%02X' "$1"; }

mark=$(lines_so_far)
click_cutoff_up
sleep 0.5
stepped=$(tail -n +"$((mark + 1))" "$log" | grep -oE '\[SIM 1\] received B0 22 [0-9A-F]{2}' | tail -1 | awk '{ print $NF }')
[[ -n $stepped ]] || { fail "a click on the CUTOFF box sent nothing"; stop_app; exit 1; }
new=$(hex $((16#$stepped)))

# Where the click lands in the box decides the value it gives (one step up in
# the corner, else a value by the place): the value before is what Ctrl+Z sends
# back, any value but the new one, and the same again on LIVE.
# Sets old to the first CUTOFF but the new one the synth got after line $1; true when it got one.
undone_since() {
    for _ in $(seq 30); do
        old=$(tail -n +"$(($1 + 1))" "$log" | grep -oE '\[SIM 1\] received B0 22 [0-9A-F]{2}' | awk '{ print $NF }' |
            grep -vx "$new" | head -1)
        [[ -n $old ]] && return 0
        sleep 0.1
    done
    return 1
}

mark=$(lines_so_far)
old=""
press_until ctrl+z undone_since "$mark" || fail "Ctrl+Z after the edit: the synth did not get CUTOFF back from $new (CUTOFF so far: $(grep -oE '\[SIM 1\] received B0 22 [0-9A-F]{2}' "$log" | awk '{ print $NF }' | tr '\n' ' '))"

mark=$(lines_so_far)
press_until ctrl+shift+z cutoff_received_since "$mark" "$new" || fail "Ctrl+Shift+Z: the synth did not get CUTOFF $new again"

click_live
sleep 0.5
mark=$(lines_so_far)
press_until ctrl+z cutoff_received_since "$mark" "$old" || fail "Ctrl+Z on LIVE: the synth did not get CUTOFF back to $old"
press_until ctrl+y cutoff_received_since "$mark" "$new" || fail "Ctrl+Y on LIVE: the synth did not get CUTOFF $new again"
sleep 0.3
notes=$(tail -n +"$((mark + 1))" "$log" | grep -cE '\[SIM 1\] received (8|9)[0-9A-F] ')
[[ $notes -eq 0 ]] || fail "undo and redo keys on LIVE played $notes note messages"

stop_app
exit $failed
