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
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

cp "$here/wall.vandra.json" "$work/models/wall.vandra.json"
cat >"$work/answers.json" <<JSON
["$work/models/wall.vandra.json", "$work/out/saved.vandra.json", false, "$work/out/after-new.vandra.json"]
JSON

# Hovers the File menu, then clicks the entry at the given height.
file_entry() {
  move 125 15
  move 150 "$1"
  xdotool click 1
  sleep 0.5
  move 640 500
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
