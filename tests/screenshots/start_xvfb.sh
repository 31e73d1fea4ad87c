# Sourced by the display tests. start_xvfb WIDTHxHEIGHT FOLDER starts an X server of its own, on a display
# number the server picks itself: two servers started at once (other builds' tests) never share one, and
# nothing is drawn on someone else's display. It sets `server` (the process, for the caller's cleanup) and
# `display` (":N"); FOLDER keeps the server's log.
start_xvfb() {
  local size=$1 folder=$2
  exec 3> "$folder/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp > "$folder/xvfb.log" 2>&1 &
  server=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  if ! [ -s "$folder/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    exit 1
  fi
  display=":$(head -n 1 "$folder/display")"
}
