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

patience=90
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/../../framework/testing/private_session.sh"

if [[ $mode != inner-* ]]; then
  private_session
  export TMPDIR=$work/tmp
  mkdir -p "$TMPDIR" "$work/models" "$work/out" "$work/drawings" "$work/bin"
  with_virtual_display bash "$0" "inner-$mode" "$exe"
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

reported() { grep -q "^E2E {\"name\":\"$1\"${2:-}" "$work/stdout"; }
wait_for() {
  local deadline=$((SECONDS + patience))
  until reported "$@"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "the host ended before '$1'"; }
    ((SECONDS < deadline)) || { cat "$work/stdout" >&2; fail "no $1${2:-} report within $patience s"; }
    sleep 0.1
  done
}

# Waits until the dialog's picture is drawn (more than a flat colour) and, if
# given, differs from the shot named $2, and two shots in a row agree: GTK
# has done what the last keys asked. The caret does not blink here.
dialog_settles() {
  local deadline=$((SECONDS + patience)) colours changed=0 last=$work/dialog-last.png now=$work/dialog-now.png
  import -window "$dialog" "$last" 2>/dev/null
  while :; do
    sleep 0.1
    import -window "$dialog" "$now" 2>/dev/null
    colours=$(convert "$now" -format '%k' info: 2>/dev/null || echo 0)
    [[ -z ${1:-} ]] || compare -metric AE "$work/$1.png" "$now" null: 2>/dev/null || changed=1
    if ((colours >= 16)) && [[ -z ${1:-} || $changed == 1 ]] && compare -metric AE "$last" "$now" null: 2>/dev/null; then
      return 0
    fi
    ((SECONDS < deadline)) || fail "the dialog's picture did not settle within $patience s ($colours colours${1:+, changed from $1: $changed})"
    mv "$now" "$last"
  done
}

# Gives the dialog titled $1 the keyboard (there is no window manager) once
# it is drawn, and runs the xdotool arguments that follow.
dialog=
answer_dialog() {
  dialog=$(shown_window "$1" "$patience") || fail "no dialog titled '$1' within $patience s"
  shift
  dialog_settles
  xdotool windowfocus --sync "$dialog"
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
  answer_dialog 'Native open'
  import -window "$dialog" "$work/before-location.png"
  xdotool key ctrl+l
  dialog_settles before-location
  import -window "$dialog" "$work/before-typing.png"
  xdotool type --delay 50 "$work/models/native.vandra.json"
  dialog_settles before-typing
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
# The fake converter takes 5 s, and longer until the test has seen the window
# repaint (the release file), so a slow first paint never leaves it too little.
cat >"$work/bin/dwg2dxf" <<SCRIPT
#!/bin/sh
sleep 5
waited=0
until [ -e "$work/release" ] || [ \$waited -ge 1200 ]; do sleep 0.1; waited=\$((waited + 1)); done
{ printf '0\\nSECTION\\n'; cat "\$1"; } > "\${1%.*}.dxf"
SCRIPT
chmod +x "$work/bin/dwg2dxf"
cat >"$work/answers.json" <<JSON
["$work/models/wall.vandra.json", "$work/out/model.vandra.json", true, "$work/drawings/plan.dwg"]
JSON

start_host "$work/answers.json"
wait_for convertStart
# Screenshots of the window while the conversion runs: the first one with a
# drawn page, then one that differs from it. A shot counts only if the
# conversion had not reported its end when it was taken.
shot_during_conversion() {
  import -window root "$work/$1.png" || fail "no screenshot"
  reported convert && fail "the window did not repaint during the conversion ($2)"
  return 0
}
colours=0
until ((colours >= 16)); do
  shot_during_conversion shot1 "no drawn page yet: $colours colours"
  colours=$(convert "$work/shot1.png" -format '%k' info:)
done
differing=0
until awk -v n="$differing" 'BEGIN { exit !(n > 100) }'; do
  shot_during_conversion shot2 "last change: $differing pixels"
  differing=$(compare -metric AE "$work/shot1.png" "$work/shot2.png" null: 2>&1)
  [[ $differing =~ ^[0-9.e+]+$ ]] || differing=0
done
touch "$work/release"
echo "pixels changed between the screenshots during the conversion: $differing"
wait_for done
stop_host

grep '^E2E {"name":"done"' "$work/stdout" | cut -c5- >"$work/results.json"
node "$here/check_services_e2e.mjs" scripted "$work" || { cat "$work/stderr" >&2; fail "the page's findings differ"; }
echo "PASS"
