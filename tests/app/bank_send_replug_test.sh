#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home: a bank send started
# with real clicks on one synth goes on to its end while another synth is
# plugged in beside it. Two demo synths answer 400 ms late; synth 2 is unplugged
# on the demo panel, so only synth 1 has a tab. There, the library view's
# SAVE/MOVE, BANK >> and SAVE send the shown bank; after the first slot writes
# reached synth 1, synth 2 is plugged in again. Synth 1 must then have received
# the patch write (F0 00 2B 45 64 08 01 <slot> ...) of each of the 16 slots,
# the bank write's end (06 08 64) exactly once, and the log must have no
# "Bank send failed". What the synths receive is read from their
# "[SIM n] received ..." lines.
app=$1
home=$2
source "$(dirname "$0")/app_under_x.sh"

patch_write='[SIM 1] received F0 00 2B 45 64 08 01'
bank_write_finished='[SIM 1] received F0 00 2B 45 64 06 08 64 F7'
count_in_log() { grep -cF "$1" "$log"; }
sim2_handshakes() { count_in_log '[SIM 2] received F0 00 2B 45 64 01 01 F7'; }

# Two demo synths that answer late, as hardware does: waits until both were
# identified, and sets main, demo, width and height as start_app does.
start_two_synths() {
    log=$home/bank-send.err
    "$app" --demo 2 --demo-latency 400 --log-stderr 2>"$log" &
    app_pid=$!
    for _ in $(seq 150); do
        [[ $(grep -c "Handshake Complete" "$log") -ge 2 ]] && break
        sleep 0.2
    done
    [[ $(grep -c "Handshake Complete" "$log") -ge 2 ]] || { fail "the two demo synths were not found"; return 1; }
    main=$(xdotool search --name '^PeltoApp$' | head -1)
    demo=$(xdotool search --name '^PeltoApp demo synths$' | head -1)
    [[ -n $main && -n $demo ]] || { fail "windows not found"; return 1; }
    read -r width height < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 }')
    sleep 1 # the tabs' first paint
}

# The demo panel: a 30 pixel heading, then a 36 pixel row per synth inside a
# 4 pixel margin; from the right, PLUG IN (UPDATE MODE) 180, PLUG IN 100 and
# UNPLUG 100 pixels wide, 4 apart.
demo_row_y() { echo $((4 + 30 + 36 * ($1 - 1) + 18)); }
# The pointer rests a moment before a click there: the window must have seen it enter.
point_at_unplug() { xdotool mousemove --window "$demo" 298 "$(demo_row_y "$1")" sleep 0.2; }
point_at_plug_in() { xdotool mousemove --window "$demo" 402 "$(demo_row_y "$1")" sleep 0.2; }

# On the landscape grid (u = W/11, v = H/33), in the library view the PRESET
# page's actions column (4.5u-6.5u) has four rows of 2.75v from 4v, SAVE/MOVE
# the last; in move mode SAVE is that cell's left half and BANK >> spans 4v-6v.
click_save_move() { click_at 1 2 109 264; }
click_bank_send() { click_at 1 2 5 33; }
click_save() { click_at 5 11 109 264; }

start_two_synths || { stop_app; exit 1; }

# A click the panel missed (a loaded machine, a sanitizer build) is given again:
# UNPLUG on an unplugged synth does nothing.
point_at_unplug 2
xdotool click 1
nudge
for attempt in $(seq 100); do
    grep -q "Synth [0-9]* is gone" "$log" && break
    ((attempt % 25 == 0)) && { xdotool click 1; nudge; }
    sleep 0.1
done
grep -q "Synth [0-9]* is gone" "$log" || { fail "synth 2 was not unplugged"; stop_app; exit 1; }
sleep 1 # the tab of synth 2 goes

click_preset_display
sleep 0.5
click_save_move
sleep 0.5
click_bank_send
sleep 0.5
click_save

# The program looks for new ports every 500 ms and a slot takes one answer's
# delay: at 50 ms the whole bank is often sent before synth 2 is seen, hence
# 400 ms (a sanitizer build is slower at everything but the synths' delay).
# The pointer waits on PLUG IN and clicks as soon as two slots were written.
point_at_plug_in 2
handshakes_before=$(sim2_handshakes)
# The send begins after the backup of synth 1's 16 slots: 17 answers of 400 ms.
for _ in $(seq 3000); do
    [[ $(count_in_log "$patch_write") -ge 2 ]] && break
    sleep 0.01
done
writes_before=$(count_in_log "$patch_write")
if [[ $writes_before -lt 2 ]]; then
    fail "the clicks on the PRESET page started no bank send (synth 1 got $writes_before patch writes)"
    stop_app
    exit 1
fi
[[ $writes_before -lt 16 ]] || fail "the bank send was over before synth 2 could be plugged in"

# A click the panel missed (a slow machine, a sanitizer build) is given again:
# PLUG IN on a plugged synth does nothing.
xdotool click 1
nudge
for attempt in $(seq 500); do
    [[ $(sim2_handshakes) -gt $handshakes_before ]] && break
    ((attempt % 100 == 0)) && xdotool click 1
    sleep 0.02
done
[[ $(sim2_handshakes) -gt $handshakes_before ]] || fail "synth 2 was plugged in again but never asked who it is"
[[ $(count_in_log "$bank_write_finished") -eq 0 ]] || fail "the bank send ended before synth 2 came back: nothing was checked"

for _ in $(seq 1200); do
    [[ $(count_in_log "$bank_write_finished") -ge 1 ]] && break
    grep -qF "Bank send failed" "$log" && break
    sleep 0.1
done
sleep 1 # a second end of the bank write, if one were sent

for slot in $(seq 0 15); do
    grep -qF "$patch_write $(printf '%02X' "$slot") " "$log" || fail "synth 1 never received the patch write of slot $slot"
done
writes=$(count_in_log "$patch_write")
[[ $writes -ge 16 ]] || fail "synth 1 received $writes patch writes, not 16"
finished=$(count_in_log "$bank_write_finished")
[[ $finished -eq 1 ]] || fail "synth 1 received the end of the bank write $finished times, not once"
if grep -qF "Bank send failed" "$log"; then
    fail "the log says: $(grep -F "Bank send failed" "$log" | head -1)"
fi

stop_app
[[ $failed -eq 0 ]] && echo "PASS"
exit $failed
