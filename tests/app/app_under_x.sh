# Sourced by the tests that drive the program through the X server with
# xdotool. The caller has set app (the program) and home (a scratch folder made
# anew here). Provides fail, start_app, stop_app, click_at, nudge, press_until,
# window_named, lines_so_far, the places of the controls the tests click, and
# patch_messages; $failed is 1 once anything failed.
set -u
command -v xdotool >/dev/null || { echo "FAIL: xdotool is needed"; exit 1; }
rm -rf "$home"
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME=$home/.config
library=$home/.config/PeltoApp/localSynthPatches.xml
export PELTO_FIRMWARE_URL=http://127.0.0.1:9/ PELTO_APP_VERSION_URL=http://127.0.0.1:9/
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# Starts the program with one demo synth, its log in $home/<name>.err ($log),
# and waits for the synth's tab: sets app_pid, main and demo (window ids),
# width and height (the main window's).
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
    # As a user would: the synth's sound and names have arrived before the first click
    # (on a loaded machine they can come after the handshake's log line).
    for _ in $(seq 50); do
        grep -q "Name list of the synth's 16 slots received" "$log" && break
        sleep 0.2
    done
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
# A bare Xvfb sends nothing after the click, and the app may then take the click
# only with the next event that comes: the pointer is moved a pixel and back so
# that one comes at once.
nudge() { xdotool sleep 0.1 mousemove_relative -- 1 0 sleep 0.1 mousemove_relative -- -1 0; }
click_at() {
    xdotool mousemove --window "$main" "$((width * $1 / $2))" "$((height * $3 / $4))" click 1
    nudge
}

# press_until KEY CHECK...: presses the key (as xdotool key takes it) and runs
# the check, a command that waits a while for what the key does; when the check
# fails, presses once more and checks again. On a bare Xvfb with the machine
# busy a key now and then never reaches the window; a user presses it again.
press_until() {
    local key=$1
    shift
    for _ in 1 2; do
        xdotool key "$key"
        nudge
        "$@" && return 0
    done
    return 1
}

# Prints the id of the window with that title (a dialog) once it shows, waiting
# up to ten seconds; false when none came.
window_named() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

lines_so_far() { wc -l <"$log"; }

# On the landscape grid (u = W/11, v = H/33): the FILTER page's CUTOFF box (the
# first u of the page's bottom 3.8v; it steps up by one in its top right corner),
# the PRESET page's display (4.5u-6.5u, 15v-22v, which switches the library
# view), the tab's SETUP and LIVE buttons, and the USER list (0-4.5u from 8v, 16
# rows of 2v).
click_cutoff_up() { click_at 48 110 116 330; }
click_preset_display() { click_at 55 110 37 66; }
click_setup() { click_at 105 110 31 33; }
click_live() { click_at 9 11 31 33; }
click_user_row() { click_at 25 110 $((17 + 4 * $1)) 66; }

# The 32 messages a library patch sends, "B0 <cc> <value>" in hex, read from the
# library file by the patch's name or by its place (bank, row).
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
