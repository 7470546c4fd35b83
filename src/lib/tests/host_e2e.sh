#!/usr/bin/env bash
# End-to-end runs of the host under a virtual display.
#   host_e2e.sh probe <probe host>      the probe page's findings, storage across two starts
#   host_e2e.sh window <vandrel>        the application window: title, size, centring, screenshot
#   host_e2e.sh no-display <vandrel>    start-up without a display ends with status 101
set -uo pipefail
mode=$1
exe=$2
title='Vandrel — 2D Heat Transfer Analysis'

patience=90
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../framework/testing/private_session.sh"

if [[ $mode != inner-* ]]; then
  private_session
  export VANDREL_PROBE_DOWNLOADS=$work/downloads
  mkdir -p "$VANDREL_PROBE_DOWNLOADS"
  if [[ $mode == no-display ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$exe" >"$work/out" 2>"$work/err"
    rc=$?
    cat "$work/err" >&2
    [[ $rc == 101 ]] || fail "exit status $rc, expected 101"
    grep -q 'error while running the application: cannot open the display' "$work/err" || fail "no failure line"
    echo "PASS"
    exit 0
  fi
  with_virtual_display bash "$0" "inner-$mode" "$exe"
  exit $?
fi

work=$E2E_WORK
pid=

# Starts the host, output in $work/out.$1 and $work/err.$1.
start_host() {
  "$exe" >"$work/out.$1" 2>"$work/err.$1" &
  pid=$!
}

stop_host() {
  kill -TERM "$pid" 2>/dev/null
  local deadline=$((SECONDS + patience))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "the host did not close within $patience s of SIGTERM"; fi
  wait "$pid"
  local rc=$?
  [[ $rc == 0 ]] || fail "exit status $rc after closing, expected 0"
}

wait_for_probe() {
  local deadline=$((SECONDS + patience))
  until grep -q '^PROBE ' "$work/out.$1"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/err.$1" >&2; fail "the host ended early"; }
    ((SECONDS < deadline)) || { cat "$work/err.$1" >&2; fail "no probe answer within $patience s"; }
    sleep 0.1
  done
  grep '^PROBE ' "$work/out.$1" | head -1 | cut -c7- >"$work/probe.$1.json"
}

check_window() {
  local wid
  wid=$(shown_window "$title" "$patience") || fail "no window titled '$title' within $patience s"
  local info
  info=$(xwininfo -id "$wid")
  local width height x y
  width=$(awk '/Width:/ {print $2}' <<<"$info")
  height=$(awk '/Height:/ {print $2}' <<<"$info")
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  [[ $width == 1280 && $height == 800 ]] || fail "window is ${width}x${height}, expected 1280x800"
  [[ $x == 160 && $y == 100 ]] || fail "window at $x,$y, expected centred at 160,100"
  # An unpainted or blank window is one flat colour; a drawn page has many
  # (text edges alone give dozens).
  local colours deadline=$((SECONDS + patience))
  while :; do
    import -window "$wid" "$work/shot.png" || fail "no screenshot"
    colours=$(convert "$work/shot.png" -format '%k' info:)
    ((colours >= 16)) && break
    ((SECONDS < deadline)) || { tail -n 20 "$work"/err.* >&2; fail "the window stayed blank for $patience s ($colours colours)"; }
    sleep 0.2
  done
  [[ -n ${VANDREL_E2E_SHOT:-} ]] && cp "$work/shot.png" "$VANDREL_E2E_SHOT"
  echo "window ${width}x${height} at $x,$y, screenshot with $colours colours"
}

case $mode in
  inner-window)
    start_host 1
    check_window
    grep -i 'error' "$work/err.1" >&2
    stop_host
    ;;
  inner-probe)
    # A loopback web server that the page's content policy must keep it from.
    node -e "require('http').createServer((q, s) => { console.log(q.method + ' ' + q.url); s.end(); })
      .listen(47811, '127.0.0.1')" >"$work/loopback.log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null' EXIT
    # One request of our own shows that the log records requests.
    deadline=$((SECONDS + patience))
    until node -e "fetch('http://127.0.0.1:47811/ready').then(() => process.exit(0), () => process.exit(1))" 2>/dev/null ||
      ((SECONDS >= deadline)); do
      sleep 0.1
    done
    # Another program on the port would answer in its place.
    kill -0 "$server" 2>/dev/null || fail "the loopback server could not listen on 127.0.0.1:47811: $(cat "$work/loopback.log")"
    grep -q 'GET /ready' "$work/loopback.log" || fail "the loopback server did not start"
    start_host 1
    wait_for_probe 1
    check_window
    stop_host
    start_host 2
    wait_for_probe 2
    stop_host
    grep -q 'dropped a page request with a wrong invoke key' "$work/err.1" || fail "no diagnostic for the wrong key"
    # Thousands of dropped messages, a few lines of diagnostics.
    dropped_lines=$(grep -c 'dropped a page request' "$work/err.1")
    ((dropped_lines <= 20)) || fail "$dropped_lines diagnostic lines for dropped messages"
    grep -E '^[A-Z]+ /' "$work/loopback.log" | grep -v '^GET /ready$' >&2 && fail "the page reached the loopback server"
    node "$(dirname "$0")/check_probe.mjs" "$work/probe.1.json" "$work/probe.2.json" "$work/downloads" ||
      fail "the probe page's findings differ"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASS"
