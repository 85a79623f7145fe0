#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home and plays the LIVE
# page from the computer keyboard as a user does, through the X server with
# xdotool: real key presses with the server's auto-repeat on, real clicks.
# What the demo synth receives is read from its "[SIM 1] received ..." lines.
#
#   held-key: a key held for 2 s is one Note On and, at its release, one Note Off.
#   focus:    with another window holding the X keyboard focus, one click on
#             LIVE (and, after EDITOR, one click on the page) makes the keys play.
set -u
app=$1
home=$2
command -v xdotool >/dev/null && command -v xset >/dev/null || { echo "FAIL: xdotool and xset are needed"; exit 1; }
rm -rf "$home"
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config
export PELTO_FIRMWARE_URL=http://127.0.0.1:9/ PELTO_APP_VERSION_URL=http://127.0.0.1:9/
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# Auto-repeat on, as X has it by default; the server was started with a short
# delay (-ardelay) so that a 2 s hold repeats dozens of times.
xset r on
read -r repeat_delay < <(xset q | sed -n 's/.*auto repeat delay: *\([0-9]*\).*/\1/p')
xset q | grep -q 'auto repeat: *on' && [[ ${repeat_delay:-9999} -lt 1000 ]] ||
    { echo "FAIL: the X server's auto-repeat is off or too slow to fire within the hold"; exit 1; }

# The demo synth is on channel 1; "a" plays note 48 (0x30).
noteOn="[SIM 1] received 90 30 7F"
noteOff="[SIM 1] received 80 30 00"

app_pid=
log=
start_app() {
    log=$home/$1.err
    "$app" --demo --log-stderr 2>"$log" &
    app_pid=$!
    for _ in $(seq 150); do
        grep -q "Handshake Complete" "$log" && break
        sleep 0.2
    done
    grep -q "Handshake Complete" "$log" || { fail "$1: the demo synth was not found"; return 1; }
    main=$(xdotool search --name '^PeltoApp$' | head -1)
    demo=$(xdotool search --name '^PeltoApp demo synths$' | head -1)
    [[ -n $main && -n $demo ]] || { fail "$1: windows not found"; return 1; }
    read -r width height < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 }')
    sleep 1 # the tab's first paint
}

stop_app() {
    kill -INT "$app_pid"
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$app_pid" 2>/dev/null && { fail "the program did not quit"; kill -KILL "$app_pid"; }
    wait "$app_pid"
}

# A click at a fraction of the main window (its content fills the window: no title bar without a window manager).
click_at() { xdotool mousemove --window "$main" "$((width * $1 / $2))" "$((height * $3 / $4))" click 1; }
# The tab's LIVE button (landscape: 8u-10u, 29v-33v of u = W/11, v = H/33), and the
# page's EDITOR button (2u-3u, 12v-16v of u = W/11 and v = H/33, below the tab's top 4v).
click_live() { click_at 9 11 31 33; }
click_editor() { click_at 5 22 18 33; }
# The "PITCHB" caption of the page, a place that is neither a key nor a control.
click_page() { click_at 1 22 9 66; }

lines_so_far() { wc -l <"$log"; }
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
