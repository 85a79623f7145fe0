#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home and plays the LIVE
# page from the computer keyboard as a user does, through the X server with
# xdotool: real key presses with the server's auto-repeat on, real clicks.
# What the demo synth receives is read from its "[SIM 1] received ..." lines.
#
#   held-key: a key held for 2 s is one Note On and, at its release, one Note Off.
#   focus:    with another window holding the X keyboard focus, one click on
#             LIVE (and, after EDITOR, one click on the page) makes the keys play.
app=$1
home=$2
command -v xdotool >/dev/null && command -v xset >/dev/null || { echo "FAIL: xdotool and xset are needed"; exit 1; }
source "$(dirname "$0")/app_under_x.sh"

# Auto-repeat on, as X has it by default; the server was started with a short
# delay (-ardelay) so that a 2 s hold repeats dozens of times.
xset r on
read -r repeat_delay < <(xset q | sed -n 's/.*auto repeat delay: *\([0-9]*\).*/\1/p')
xset q | grep -q 'auto repeat: *on' && [[ ${repeat_delay:-9999} -lt 1000 ]] ||
    { echo "FAIL: the X server's auto-repeat is off or too slow to fire within the hold"; exit 1; }

# The demo synth is on channel 1; "a" plays note 48 (0x30).
noteOn="[SIM 1] received 90 30 7F"
noteOff="[SIM 1] received 80 30 00"

# The page's EDITOR button (2u-3u, 12v-16v of u = W/11 and v = H/33, below the tab's top 4v).
click_editor() { click_at 5 22 18 33; }
# The "PITCHB" caption of the page, a place that is neither a key nor a control.
click_page() { click_at 1 22 9 66; }

count_since() { tail -n +"$(($1 + 1))" "$log" | grep -cF "$2"; }

# The X focus goes to the demo window, as right after start.
focus_elsewhere() {
    xdotool windowfocus --sync "$demo"
    [[ $(xdotool getwindowfocus) == "$demo" ]] || fail "$1: the demo window did not take the focus"
}

tap_a() {
    xdotool keydown a
    sleep 0.2
    xdotool keyup a
    sleep 0.5
}

expect_one_note() {
    local since=$1 what=$2 ons offs
    for _ in $(seq 20); do
        [[ $(count_since "$since" "$noteOff") -ge 1 ]] && break
        sleep 0.1
    done
    sleep 0.3 # anything more that was sent arrives too
    ons=$(count_since "$since" "$noteOn")
    offs=$(count_since "$since" "$noteOff")
    [[ $ons -eq 1 && $offs -eq 1 ]] || fail "$what: $ons Note On and $offs Note Off reached the synth (expected 1 and 1)"
}

#==============================================================================
if start_app held-key; then
    click_live
    sleep 0.5
    mark=$(lines_so_far)
    xdotool keydown a
    sleep 2
    xdotool keyup a
    expect_one_note "$mark" "a key held for 2 s"
    stop_app
fi

#==============================================================================
if start_app focus; then
    focus_elsewhere "LIVE button"
    click_live
    sleep 0.5
    mark=$(lines_so_far)
    tap_a
    expect_one_note "$mark" "a key after one click on LIVE with the window unfocused"

    click_editor
    sleep 0.3
    click_live
    sleep 0.3
    focus_elsewhere "the page"
    click_page
    sleep 0.5
    mark=$(lines_so_far)
    tap_a
    expect_one_note "$mark" "a key after one click on the page with the window unfocused"
    stop_app
fi

exit $failed
