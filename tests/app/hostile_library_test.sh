#!/usr/bin/env bash
# Runs under Xvfb with a scratch home holding a hostile library file: the demo
# starts normally, keeps the file as a broken one, rebuilds the library and
# shows the rebuild notice; it quits on an interrupt as closing its window does.
# A pipe in the library's place (which a reader would wait on for ever) and a
# file over the size limit are moved aside unread.
#
#   hostile_library_test.sh <PeltoApp> <scratch home> self-naming-entity|deep-nesting|pipe|too-big
set -u
app=$1
home=$2
kind=$3
rm -rf "$home"
mkdir -p "$home/.config/PeltoApp"
export HOME=$home XDG_CONFIG_HOME=$home/.config
export PELTO_FIRMWARE_URL=http://127.0.0.1:9/ PELTO_APP_VERSION_URL=http://127.0.0.1:9/
library=$home/.config/PeltoApp/localSynthPatches.xml
failed=0

case "$kind" in
    self-naming-entity)
        printf '%s' '<!DOCTYPE a[<!ENTITY x &&x;>]><a>&x;' >"$library"
        reason="line 1, column 12: a DOCTYPE is not accepted" ;;
    deep-nesting)
        printf '<a>%.0s' $(seq 30000) >"$library"
        reason="line 1, column 193: elements are nested deeper than 64 levels" ;;
    pipe)
        mkfifo "$library"
        logged="ERROR: the local patch file is not a file but a folder, a device or a pipe, and is not read: $library" ;;
    too-big)
        truncate -s $((8 * 1024 * 1024 + 1)) "$library"
        logged="ERROR: the local patch file is over 8 MB, far more than any library, and is not read: $library" ;;
    *)
        echo "unknown kind: $kind"
        exit 2 ;;
esac
[[ -p "$library" ]] || cp "$library" "$home/hostile.xml"
logged=${logged:-"ERROR: XML from localPatchFile was null: $reason"}

"$app" --demo --log-stderr 2>"$home/app.err" &
pid=$!
for _ in $(seq 100); do
    grep -q "Handshake Complete" "$home/app.err" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
kill -0 $pid 2>/dev/null || { echo "FAIL: the program ended at start"; tail -20 "$home/app.err"; exit 1; }
grep -q "Handshake Complete" "$home/app.err" || { echo "FAIL: the demo synth was never identified"; failed=1; }

grep -qF "$logged" "$home/app.err" ||
    { echo "FAIL: the refusal is not logged with its reason"; failed=1; }
grep -qF "XML CONTENTS ERROR: rebuilding file..." "$home/app.err" || { echo "FAIL: no rebuild"; failed=1; }
kept=$(sed -n 's/^Kept a copy of the previous patch file at: //p' "$home/app.err")
if [[ "$kind" == pipe ]]; then
    [[ -n "$kept" && -p "$kept" ]] || { echo "FAIL: the pipe was not moved aside (\"$kept\")"; failed=1; }
elif [[ -z "$kept" ]] || ! cmp -s "$kept" "$home/hostile.xml"; then
    echo "FAIL: the hostile file was not kept byte for byte (\"$kept\")"
    failed=1
fi
grep -q "<bank_31 " "$library" || { echo "FAIL: the library file was not rebuilt"; failed=1; }

# The notice comes about a second after start, as a window of its own.
notice=""
for _ in $(seq 50); do
    notice=$(xdotool search --name "Local Patch File Error" 2>/dev/null) && break
    sleep 0.2
done
[[ -n "$notice" ]] || { echo "FAIL: the rebuild notice was not shown"; failed=1; }

kill -INT $pid
for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.2
done
kill -0 $pid 2>/dev/null && { echo "FAIL: the program did not quit on an interrupt"; kill -KILL $pid; failed=1; }
wait $pid
status=$?
((status < 128)) || { echo "FAIL: the program ended on signal $((status - 128))"; failed=1; }
grep -q "~MainContentComponent" "$home/app.err" || { echo "FAIL: no orderly shut-down"; failed=1; }

((failed)) && tail -40 "$home/app.err"
exit $failed
