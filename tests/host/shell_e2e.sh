#!/usr/bin/env bash
# The page shell in the real host window, driven with xdotool like a user:
#   shell_e2e.sh <shell e2e host>
# File ▸ Open… then File ▸ Save As… through the scripted dialogs writes the
# opened project again; File ▸ New answered Cancel keeps it; after the window
# is closed, a second start offers the autosaved session, and Restore brings
# it back.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
title='Vandrel — 2D Heat Transfer Analysis'

fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ ${2:-} != inner ]]; then
  source "$here/../../src/framework/testing/private_session.sh"
  private_session
  mkdir -p "$work/models" "$work/out"
  xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$exe" inner
  exit $?
fi

work=$E2E_WORK
pid=
cp "$here/wall.vandra.json" "$work/models/wall.vandra.json"
cat >"$work/answers.json" <<JSON
["$work/models/wall.vandra.json", "$work/out/saved.vandra.json", false, "$work/out/after-new.vandra.json"]
JSON

start_host() {
  "$exe" "$work/answers.json" >"$work/out.$1" 2>"$work/err.$1" &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null' EXIT
}

stop_host() {
  kill -TERM "$pid" 2>/dev/null
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 200)); do sleep 0.1; ((waited++)); done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the host did not close"; }
  wait "$pid" 2>/dev/null
}

wid=
x0=0
y0=0
find_window() {
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -1)
  [[ -n $wid ]] || fail "no window titled '$title'"
  local info
  info=$(xwininfo -id "$wid")
  x0=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y0=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
}

shot() {
  import -window "$wid" "$work/$1.png" || fail "no screenshot"
  [[ -n ${VANDREL_E2E_SHOT:-} ]] && cp "$work/$1.png" "${VANDREL_E2E_SHOT%.png}-$1.png"
  return 0
}

# The colour of one pixel of the window, as #rrggbb.
pixel() {
  convert "$work/$1.png" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f' | sed 's/^/#/'
}

# Waits until the page has drawn its frame: the status bar reads the region count.
wait_for_page() {
  local waited=0
  while :; do
    shot "$1"
    local colours
    colours=$(convert "$work/$1.png" -format '%k' info:)
    ((colours >= 16)) && break
    ((waited++ < 100)) || fail "the window stayed blank"
    sleep 0.2
  done
  sleep 1
}

move() { xdotool mousemove --sync $((x0 + $1)) $((y0 + $2)); sleep 0.3; }

# Hovers the File menu, then clicks the entry at the given height.
file_entry() {
  move 125 15
  move 150 "$1"
  xdotool click 1
  sleep 0.5
  move 640 500
}

wait_for_dialog() {
  local waited=0
  until grep -q "^scripted dialog: $1" "$work/err.$2"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/err.$2" >&2; fail "the host ended"; }
    ((waited++ < 100)) || { cat "$work/err.$2" >&2; fail "no '$1' dialog"; }
    sleep 0.1
  done
}

wait_for_file() {
  local waited=0
  until [[ -s $1 ]]; do
    ((waited++ < 100)) || fail "$1 was not written"
    sleep 0.1
  done
}

# ---- First start: open, save as, new (cancelled), save as ----
start_host 1
find_window
wait_for_page first
[[ $(pixel first 640 5) != '#e8b930' ]] || fail "a recovery banner at the first start"

file_entry 76
wait_for_dialog 'open Open Vandra Project' 1
sleep 1.5
file_entry 139
wait_for_dialog 'save Save Vandra Project' 1
wait_for_file "$work/out/saved.vandra.json"

file_entry 49
wait_for_dialog 'confirm Discard current project?' 1
sleep 0.5
file_entry 139
wait_for_file "$work/out/after-new.vandra.json"
shot after

node "$here/check_shell_e2e.mjs" "$work/models/wall.vandra.json" "$work/out/saved.vandra.json" "$work/out/after-new.vandra.json" ||
  fail "the saved projects differ from the opened one"
grep -c '^scripted dialog: ' "$work/err.1" | grep -qx 4 || { cat "$work/err.1" >&2; fail "not exactly four dialogs"; }
stop_host

# ---- Second start: the session closed above is offered back ----
# Each start reads the answers afresh.
printf '["%s"]\n' "$work/out/restored.vandra.json" >"$work/answers.json"
start_host 2
find_window
wait_for_page second
[[ $(pixel second 640 5) == '#e8b930' ]] || fail "no recovery banner after a close (top pixel $(pixel second 640 5))"
# Restore (the banner's first button), then Save As writes the restored project.
move 698 20
xdotool click 1
sleep 1
shot restored
[[ $(pixel restored 640 5) != '#e8b930' ]] || fail "the banner stayed after Restore"
file_entry 139
wait_for_file "$work/out/restored.vandra.json"
node "$here/check_shell_e2e.mjs" "$work/models/wall.vandra.json" "$work/out/restored.vandra.json" ||
  fail "the restored project differs from the closed one"
stop_host
echo "PASS"
