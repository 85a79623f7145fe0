#!/usr/bin/env bash
# Runs under Xvfb (no window manager) on a 2560x1440 screen with a scratch
# home: Ctrl+= pressed three times through the X server (xdotool) takes the UI
# scale from the desktop's 100 % to 110, 125 and 150 %; the window grows to
# 150 % of its 1092x780, a click on the CUTOFF box where it now lies steps the
# demo synth's cutoff (its "[SIM 1] received B0 22 ..." lines), the scale is
# kept in settings.xml and the next start opens at it. Ctrl+0 goes back.
app=$1
home=$2
source "$(dirname "$0")/app_under_x.sh"
settings=$home/.config/PeltoApp/settings.xml


cutoff_sent_since() {
    for _ in $(seq 30); do
        tail -n +"$(($1 + 1))" "$log" | grep -qE '\[SIM 1\] received B0 22 [0-9A-F]{2}' && return 0
        sleep 0.1
    done
    return 1
}

read_size() {
    read -r width height < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 }')
}

# True when the window is w x h, give or take a pixel of rounding.
size_is() { ((${width} - $1 <= 1 && $1 - ${width} <= 1 && ${height} - $2 <= 1 && $2 - ${height} <= 1)); }

# Waits up to ten seconds (a loaded machine, the sanitizers) for the window to take that size.
size_becomes() {
    for _ in $(seq 50); do
        read_size
        size_is "$1" "$2" && return 0
        sleep 0.2
    done
    return 1
}

# Waits up to ten seconds for the text in the log.
logged() {
    for _ in $(seq 50); do
        grep -q "$1" "$log" && return 0
        sleep 0.2
    done
    return 1
}

# The window takes its new size before the settings file is written: wait for the file.
kept_in_settings() {
    for _ in $(seq 50); do
        grep -q "name=\"uiScalePercent\" val=\"$1\"" "$settings" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}

start_app scale || { stop_app; exit 1; }
size_is 1092 780 || fail "at the desktop's own scale the window is ${width}x${height}, not 1092x780"

mark=$(lines_so_far)
click_cutoff_up # also gives the window the keys
cutoff_sent_since "$mark" || fail "at 100 % a click on the CUTOFF box sent nothing"

for percent in 110 125 150; do
    press_until ctrl+equal logged "UI scale $percent%" || fail "Ctrl+= did not reach $percent %"
done
size_becomes 1638 1170 || fail "at 150 % the window is ${width}x${height}, not 1638x1170"

mark=$(lines_so_far)
click_cutoff_up
cutoff_sent_since "$mark" || fail "at 150 % a click on the CUTOFF box where it lies now sent nothing"
kept_in_settings 150 || fail "the scale was not kept in $settings"

stop_app
start_app scale-again || { stop_app; exit 1; }
size_is 1638 1170 || fail "the next start opened at ${width}x${height}, not at the kept 150 %"
click_cutoff_up
press_until ctrl+0 size_becomes 1092 780 || fail "Ctrl+0 left the window at ${width}x${height}, not the desktop's 1092x780"
kept_in_settings 100 || fail "Ctrl+0 was not kept in $settings"

stop_app
exit $failed
