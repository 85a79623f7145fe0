# Sourced by the scripts and tests that update a simulated synth: serves demo
# firmware 1.1 from a web server on 127.0.0.1 (a free port).
#
#   serve_demo_firmware FIRMWARE_TOOL FOLDER [REQUEST_LOG]
#
# writes the firmware files into FOLDER/firmware with FIRMWARE_TOOL
# (pelto_demo_firmware), starts the server on FOLDER, waits until it answers,
# and sets firmware_url (what PELTO_FIRMWARE_URL takes) and firmware_server_pid
# (the caller stops it). The server's request lines go to REQUEST_LOG
# (/dev/null by default).
serve_demo_firmware() {
  local tool=$1 folder=$2 requests=${3:-/dev/null} port
  "$tool" "$folder/firmware" 1 1 >/dev/null
  port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  python3 -m http.server --bind 127.0.0.1 --directory "$folder" "$port" >/dev/null 2>"$requests" &
  firmware_server_pid=$!
  firmware_url="http://127.0.0.1:$port/firmware/"
  for _ in $(seq 50); do
    python3 -c "import urllib.request, sys; urllib.request.urlopen(sys.argv[1] + 'Synth/VERSION', timeout=1)" \
      "$firmware_url" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
