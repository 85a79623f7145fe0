#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home: with the audition set
# to one note (in the settings file), a click on a USER list row and then Down,
# pressed through the X server (xdotool), step through the bank; each step
# reaches the demo synth as the row's patch (its 32 Control Changes) and one
# note on and off, read from its "[SIM 1] received ..." lines.
app=$1
home=$2
source "$(dirname "$0")/app_under_x.sh"

data=$home/.config/PeltoApp
mkdir -p "$data"
cat >"$data/settings.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="auditionMode" val="note"/>
  <VALUE name="auditionNote" val="60"/>
  <VALUE name="auditionVelocity" val="100"/>
  <VALUE name="auditionLengthMs" val="300"/>
</PROPERTIES>
XML

start_app audition || { stop_app; exit 1; }

since() { tail -n +"$(($1 + 1))" "$log"; }

# True when the patch at (bank $2, row $3) and one note on and off (note 60, 3C)
# reached the synth after line $1, and no other note.
step_arrived() {
    local mark=$1 wanted
    wanted=$(patch_messages "$2" "$3")
    [[ -n $wanted ]] || return 1
    for _ in $(seq 40); do
        local missing=0
        while read -r message; do
            since "$mark" | grep -qF "[SIM 1] received $message" || { missing=1; break; }
        done <<<"$wanted"
        if [[ $missing -eq 0 ]] && since "$mark" | grep -qF "[SIM 1] received 80 3C"; then
            sleep 0.2 # nothing more may follow
            local ons offs
            ons=$(since "$mark" | grep -cE '\[SIM 1\] received 9[0-9A-F] ')
            offs=$(since "$mark" | grep -cE '\[SIM 1\] received 8[0-9A-F] ')
            [[ $ons -eq 1 && $offs -eq 1 ]] && return 0
            echo "notes after line $mark: $ons on, $offs off"
            return 1
        fi
        sleep 0.1
    done
    return 1
}

click_preset_display
sleep 0.5
mark=$(lines_so_far)
click_user_row 0
step_arrived "$mark" 0 0 || fail "a click on USER row 0: no load and note pair"

for row in 1 2 3 4; do
    mark=$(lines_so_far)
    press_until Down step_arrived "$mark" 0 "$row" || fail "Down to USER row $row: no load and note pair"
done

# Up steps back.
mark=$(lines_so_far)
press_until Up step_arrived "$mark" 0 3 || fail "Up to USER row 3: no load and note pair"

stop_app
exit $failed
