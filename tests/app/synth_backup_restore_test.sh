#!/usr/bin/env bash
# Runs under Xvfb (no window manager) with a scratch home: a synth backup taken
# with real clicks puts the synth's 16 patches back after a bank send
# overwrote them. One demo synth (answering $3 ms late, 0 when not given)
# starts with its own 16 patches ("SIM PATCH 1" to "SIM PATCH 16"). On the
# PRESET page: HISTORY, BACKUP SYNTH; then SAVE/MOVE, BANK >>, SAVE sends the
# library's bank 0 (other patches); then HISTORY, the BEFORE BANK SEND
# backup, RESTORE TO SYNTH and Return to the question; then SAVE/MOVE,
# << BANK, SAVE receives the synth's bank into the library's bank 0.
# What the synth holds is read from what it answers ("[SIM 1] sent" patch
# dumps F0 00 2B 45 64 02 <slot> <values> F7 and names F0 00 2B 45 64 03 <slot>
# <name> F7): the last receive must get, slot by slot, the very bytes the
# first backup got, and the receive before the restore must not (the send
# did overwrite the slots). The library's bank 0 must then hold what the
# on-demand backup file holds: 16 names and values, attribute for attribute.
app=$1
home=$2
latency=${3:-0}
command -v python3 >/dev/null || { echo "FAIL: python3 is needed"; exit 1; }
source "$(dirname "$0")/app_under_x.sh"

log=$home/synth-backup.err
: >"$log"
"$app" --demo 1 --demo-latency "$latency" --log-stderr 2>"$log" &
app_pid=$!

# Waits until a line after line $2 of the log holds the text $1, for up to $3 seconds.
wait_for() {
    for _ in $(seq $(($3 * 10))); do
        tail -n +"$(($2 + 1))" "$log" | grep -qF "$1" && return 0
        sleep 0.1
    done
    return 1
}
# The log's lines after line $1 up to line $2 (the end when not given).
lines_between() { sed -n "$(($1 + 1)),${2:-\$}p" "$log"; }
# What synth 1 answered with, patch dumps and names, one line each, sorted.
synth_answers() { grep -oE '\[SIM 1\] sent F0 00 2B 45 64 0[23] .*' | sort -u; }
give_up() {
    fail "$*"
    stop_app
    exit 1
}

wait_for "Handshake Complete" 0 30 || give_up "the demo synth was not found"
# Both windows are named once both are shown.
for _ in $(seq 50); do
    main=$(xdotool search --name '^PeltoApp$' 2>/dev/null)
    demo=$(xdotool search --name '^PeltoApp demo synths$' 2>/dev/null)
    [[ -n $demo && $(wc -w <<<"$main") -eq 1 && $main != "$demo" ]] && break
    sleep 0.1
done
[[ -n $demo && $(wc -w <<<"$main") -eq 1 ]] || give_up "the windows were not found"
read -r width height < <(xdotool getwindowgeometry --shell "$main" | awk -F= '/WIDTH|HEIGHT/ { printf "%s ", $2 }')
# The backup list is a callout, which closes itself while no window of the
# program has the keyboard focus: without a window manager nothing gives one.
take_focus() {
    xdotool windowfocus --sync "$main"
    [[ $(xdotool getwindowfocus) == "$main" ]] || give_up "the main window did not take the focus"
}
take_focus
sleep 1 # the tab's first paint

# The pointer rests a moment before each click: a click as it enters the
# window can be missed. After it, the pointer moves a pixel and back (nudge):
# JUCE's X event loop waits for the next event from the server before it
# handles one already read from it, and on a bare Xvfb nothing else comes, so
# a click would now and then wait for the next one.
click_resting() {
    xdotool mousemove --window "$main" "$((width * $1 / $2))" "$((height * $3 / $4))" sleep 0.3 click 1
    nudge
}
# On the landscape grid (u = W/11, v = H/33) the PRESET page's display spans
# 4.5u-6.5u, 15v-22v. In the library view its actions column (same width) has
# four rows of 2.75v from 4v: HISTORY is the right 2/5 of the second (RELOAD)
# row, SAVE/MOVE the last. In move mode SAVE is that cell's left half, BANK >>
# spans 4v-6v and << BANK 6v-8v.
click_preset_display() { click_resting 1 2 37 66; }
click_history() { click_resting 61 110 8125 33000; }
click_save_move() { click_resting 1 2 109 264; }
click_bank_send() { click_resting 1 2 5 33; }
click_bank_receive() { click_resting 1 2 7 33; }
click_save() { click_resting 5 11 109 264; }

# The backup list opens beside HISTORY, off the page's grid: it logs where its
# controls are on screen ("[SynthBackups] on screen: list=x,y,w,h row=22
# backup=x,y,w,h restore=x,y,w,h rows=n") and "[SynthBackups] closed" when it
# goes (maybe after the next one opened), and the clicks go there.
list_is_open() { [[ $(grep -cF "[SynthBackups] on screen" "$log") -gt $(grep -cF "[SynthBackups] closed" "$log") ]]; }
open_backup_list() {
    local before
    list_is_open && give_up "the backup list was still open"
    before=$(lines_so_far)
    click_history
    wait_for "[SynthBackups] on screen" "$before" 10 || give_up "HISTORY showed no synth backups"
    placement=$(grep -F "[SynthBackups] on screen" "$log" | tail -1)
}
# A click on HISTORY closes the list once it has been open a moment. (After
# the question of a restore it may have closed already: the focus went away.)
close_backup_list() {
    local before
    list_is_open || return 0
    sleep 0.5
    before=$(lines_so_far)
    click_history
    wait_for "[SynthBackups] closed" "$before" 10 || give_up "a click on HISTORY left the backup list open"
}
field() { sed -E "s/.* $1=([0-9,]+).*/\1/" <<<"$placement"; }
# A click in the middle of the control at x,y,w,h ($1), or $2 pixels from its top.
click_in() {
    local x y w h
    IFS=, read -r x y w h <<<"$1"
    xdotool mousemove $((x + w / 2)) $((y + ${2:-$((h / 2))})) sleep 0.3 click 1
    nudge
}

# 1. HISTORY, BACKUP SYNTH: the synth's own 16 patches, as it answers them.
click_preset_display
sleep 0.5
open_backup_list
[[ $(field rows) -eq 0 ]] || fail "a fresh data folder listed $(field rows) synth backups"
start=$(lines_so_far)
click_in "$(field backup)"
wait_for "[Backups] SYNTH BACKED UP" "$start" 30 || give_up "BACKUP SYNTH took no backup"
end=$(lines_so_far)
original=$(lines_between "$start" "$end" | synth_answers)
[[ $(grep -c . <<<"$original") -eq 32 ]] ||
    give_up "the backup got $(grep -c . <<<"$original") different patch dumps and names from the synth, not 32"
on_demand=$(lines_between "$start" "$end" | grep -oE '\[Backups\] Kept backup of synth .*\(on demand\): .*' |
    sed 's/.*(on demand): //')
[[ $(wc -l <<<"$on_demand") -eq 1 && -f $on_demand ]] || give_up "the on-demand backup file was not named in the log"
close_backup_list

# 2. SAVE/MOVE, BANK >>, SAVE: the library's bank 0 overwrites the synth's slots, backed up first.
start=$(lines_so_far)
click_save_move
sleep 0.5
click_bank_send
sleep 0.5
click_save
wait_for "[Backups] Kept backup of synth" "$start" 30 || give_up "the bank send took no backup first"
wait_for "[SIM 1] received F0 00 2B 45 64 06 08 64 F7" "$start" 30 || give_up "the bank send did not end"
before_send=$(lines_between "$start" | grep -oE '\[Backups\] Kept backup of synth .*\(before bank send\): .*' |
    sed 's/.*(before bank send): //')
[[ $(wc -l <<<"$before_send") -eq 1 && -f $before_send ]] || give_up "the backup before the send was not named in the log"
sleep 0.5

# 3. HISTORY, the BEFORE BANK SEND backup (newest, row 0), RESTORE TO SYNTH, Return to the question.
open_backup_list
[[ $(field rows) -eq 2 ]] || fail "HISTORY listed $(field rows) synth backups after the send, not 2"
start=$(lines_so_far)
click_in "$(field list)" "$(($(field row) / 2))"
click_in "$(field restore)"
question=$(window_named "RESTORE TO SYNTH") || give_up "RESTORE TO SYNTH asked nothing"
# The question has the keyboard focus: Return answers it (RESTORE).
xdotool windowfocus --sync "$question"
xdotool key Return
nudge
take_focus
wait_for "[SIM 1] received F0 00 2B 45 64 06 08 64 F7" "$start" 30 || give_up "the restore did not end"
restore_backup_end=$(lines_between "$start" | grep -nF "[Backups] SYNTH BACKED UP" | head -1 | cut -d: -f1)
[[ -n $restore_backup_end ]] || give_up "the restore took no backup first"
overwritten=$(lines_between "$start" "$((start + restore_backup_end))" | synth_answers)
[[ $overwritten != "$original" ]] || fail "the bank send left the synth's slots as they were: nothing was restored"
grep -qE "\[Backups\] Kept backup of synth .*\(before restore\)" <<<"$(lines_between "$start")" ||
    fail "the restore's own backup (before restore) was not kept"
grep -qF "[PresetSection] Backup $(basename "$before_send") sent to the synth's 16 slots" <<<"$(lines_between "$start")" ||
    fail "the backup restored was not the one taken before the send"
close_backup_list
sleep 0.5

# 4. SAVE/MOVE, << BANK, SAVE: the synth's slots into the library's bank 0.
start=$(lines_so_far)
click_save_move
sleep 0.5
click_bank_receive
sleep 0.5
click_save
wait_for "[PresetSection] The synth's 16 slots received" "$start" 30 || give_up "the bank receive did not end"
received=$(lines_between "$start" | synth_answers)
[[ $received == "$original" ]] ||
    fail "the synth's slots after the restore are not those it had: $(diff <(echo "$original") <(echo "$received") | head -4)"
trouble='\[(Backups|PresetSection)\].*(failed|FAILED|not restored|NOT SENT)'
if grep -qE "$trouble" "$log"; then
    fail "the log says: $(grep -E "$trouble" "$log" | head -1)"
fi

stop_app # the library is on disk once the program has quit

# The library's bank 0 and the on-demand backup file, patch by patch.
python3 - "$home/.config/PeltoApp/localSynthPatches.xml" "$on_demand" <<'EOF' || failed=1
import sys
import xml.parsers.expat

# The files' value attributes are named cc:<number>: read without XML namespaces.
def patches(path, bank):
    found, inside = {}, [bank is None]
    def start(tag, attributes):
        if bank is not None and tag.startswith("bank_"):
            inside[0] = tag == bank
        elif inside[0] and tag.startswith("patch_"):
            found[tag] = attributes
    parser = xml.parsers.expat.ParserCreate()
    parser.StartElementHandler = start
    with open(path, "rb") as f:
        parser.ParseFile(f)
    return found

library = patches(sys.argv[1], "bank_0")
backup = patches(sys.argv[2], None)
problems = []
if len(backup) != 16:
    problems.append("the backup holds %d patches" % len(backup))
for slot in range(16):
    tag = "patch_%d" % slot
    kept, got = backup.get(tag), library.get(tag)
    if kept is None or got is None:
        problems.append("slot %d missing" % slot)
    elif kept.get("name") != "SIM PATCH %d" % (slot + 1):
        problems.append("the backup holds %r in slot %d" % (kept.get("name"), slot))
    elif kept != got:
        problems.append("slot %d: the backup holds %s, the library %s" % (slot, kept, got))
for problem in problems[:4]:
    print("FAIL: library bank 0 after the receive: " + problem)
sys.exit(1 if problems else 0)
EOF

[[ $failed -eq 0 ]] && echo "PASS"
exit $failed
