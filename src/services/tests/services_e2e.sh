#!/usr/bin/env bash
# The dialog and file services and the DWG conversion in the real window:
#   services_e2e.sh scripted <services e2e host>
#     The page opens a file through a scripted dialog and reads it, saves and
#     writes, meets the ACL refusal of `remove`, and converts a drawing with a
#     fake 5-second dwg2dxf while two screenshots prove the window repaints.
#   services_e2e.sh native <services e2e host>
#     GTK's own dialogs, answered with key presses: confirm with Return, a
#     file typed into the open dialog, a save dialog cancelled with Escape.
set -uo pipefail
mode=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ $mode != inner-* ]]; then
  source "$here/../../framework/testing/private_session.sh"
  private_session
  export TMPDIR=$work/tmp
  mkdir -p "$TMPDIR" "$work/models" "$work/out" "$work/drawings" "$work/bin"
  xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "inner-$mode" "$exe"
  exit $?
fi

work=$E2E_WORK
pid=

start_host() {
  PATH="$work/bin:$PATH" "$exe" "$1" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null' EXIT
}

stop_host() {
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

wait_for() {
  local waited=0
  until grep -q "^E2E {\"name\":\"$1\"${2:-}" "$work/stdout"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the host ended before '$1'"; }
    ((waited++ < 600)) || { cat "$work/stdout" >&2; fail "no $1${2:-} report"; }
    sleep 0.1
  done
}

# Gives the dialog titled $1 the keyboard (there is no window manager) and
# runs the xdotool arguments that follow.
answer_dialog() {
  local wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  [[ -n $wid ]] || fail "no dialog titled '$1'"
  shift
  xdotool windowfocus --sync "$wid"
  sleep 0.5
  xdotool "$@"
}

if [[ $mode == inner-native ]]; then
  printf '{"project":"native"}\n' >"$work/models/native.vandra.json"
  start_host native
  wait_for asked ',"ok":true,"value":"confirm"'
  answer_dialog 'Native confirm' key Return
  wait_for asked ',"ok":true,"value":"open"'
  # Ctrl+L opens the location field at once; typing "/" would open it only
  # after a delay in which keys can be lost.
  answer_dialog 'Native open' key ctrl+l
  sleep 0.5
  xdotool type --delay 50 "$work/models/native.vandra.json"
  sleep 1
  xdotool key Return
  wait_for asked ',"ok":true,"value":"save"'
  answer_dialog 'Native save' key Escape
  wait_for done
  stop_host
  grep '^E2E {"name":"done"' "$work/stdout" | cut -c5- >"$work/results.json"
  node "$here/check_services_e2e.mjs" native "$work" || { cat "$work/stderr" >&2; fail "the page's findings differ"; }
  echo "PASS"
  exit 0
fi

printf '{"project":"wall"}\n' >"$work/models/wall.vandra.json"
printf 'secret\n' >"$work/models/sibling.json"
printf 'DWG-BYTES' >"$work/drawings/plan.dwg"
printf 'USER DXF\n' >"$work/drawings/plan.dxf"
cat >"$work/bin/dwg2dxf" <<'SCRIPT'
#!/bin/sh
sleep 5
{ printf '0\nSECTION\n'; cat "$1"; } > "${1%.*}.dxf"
SCRIPT
chmod +x "$work/bin/dwg2dxf"
cat >"$work/answers.json" <<JSON
["$work/models/wall.vandra.json", "$work/out/model.vandra.json", true, "$work/drawings/plan.dwg"]
JSON

start_host "$work/answers.json"
wait_for convertStart
sleep 1.5
import -window root "$work/shot1.png" || fail "no first screenshot"
sleep 2
import -window root "$work/shot2.png" || fail "no second screenshot"
wait_for done
stop_host

differing=$(compare -metric AE "$work/shot1.png" "$work/shot2.png" null: 2>&1)
echo "pixels changed between the screenshots during the conversion: $differing"
[[ $differing =~ ^[0-9]+$ ]] && ((differing > 100)) || fail "the window did not repaint during the conversion"

grep '^E2E {"name":"done"' "$work/stdout" | cut -c5- >"$work/results.json"
node "$here/check_services_e2e.mjs" scripted "$work" || { cat "$work/stderr" >&2; fail "the page's findings differ"; }
echo "PASS"
