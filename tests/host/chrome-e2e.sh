#!/usr/bin/env bash
# The menus' native dialogs in the real host window, driven with xdotool:
#   chrome-e2e.sh <chrome e2e host>
# File ▸ Open… reads two overlapping regions; Edit ▸ Check Geometry sends its
# alert through the host's message dialog; File ▸ Export PNG proposes
# "vandrel_export.png" and writes the picture to the chosen path as a PNG
# that decodes.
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
cat >"$work/models/overlap.vandra.json" <<'JSON'
{
  "version": "1.0",
  "units": "mm",
  "regions": [
    { "id": "r1", "name": "Left", "material": "concrete", "polygon": [[0, 0], [100, 0], [100, 100], [0, 100]] },
    { "id": "r2", "name": "Right", "material": "concrete", "polygon": [[80, 0], [180, 0], [180, 100], [80, 100]] }
  ]
}
JSON
cat >"$work/answers.json" <<JSON
["$work/models/overlap.vandra.json", "$work/out/picture.png"]
JSON

"$exe" "$work/answers.json" >"$work/out.log" 2>"$work/err.log" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null' EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -1)
[[ -n $wid ]] || fail "no window titled '$title'"
info=$(xwininfo -id "$wid")
x0=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
y0=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")

shot() {
  import -window "$wid" "$work/$1.png" || fail "no screenshot"
  [[ -n ${VANDREL_E2E_SHOT:-} ]] && cp "$work/$1.png" "${VANDREL_E2E_SHOT%.png}-$1.png"
  return 0
}

# Waits until the page has drawn its frame.
waited=0
while :; do
  shot start
  (($(convert "$work/start.png" -format '%k' info:) >= 16)) && break
  ((waited++ < 100)) || fail "the window stayed blank"
  sleep 0.2
done
sleep 1

move() { xdotool mousemove --sync $((x0 + $1)) $((y0 + $2)); sleep 0.3; }

# Hovers the menu whose trigger is at x, then clicks the entry at height y.
menu_entry() {
  move "$1" 15
  move $(($1 + 25)) "$2"
  [[ -n ${3:-} ]] && shot "$3"
  xdotool click 1
  sleep 0.5
  move 640 500
}

wait_for_log() {
  local waited=0
  until grep -qF -- "$1" "$work/err.log"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/err.log" >&2; fail "the host ended"; }
    ((waited++ < 100)) || { cat "$work/err.log" >&2; fail "no '$1'"; }
    sleep 0.1
  done
}

FILE_X=125
EDIT_X=${VANDREL_E2E_EDIT_X:-173}

menu_entry $FILE_X 76
wait_for_log 'scripted dialog: open Open Vandra Project'
sleep 1

menu_entry "$EDIT_X" 148 edit-menu
wait_for_log 'scripted dialog: message ⚠ 1 overlapping region pair(s) detected:'
wait_for_log '  • Left ↔ Right (2000.0 mm²)'

menu_entry $FILE_X "${VANDREL_E2E_EXPORT_Y:-292}" file-menu
wait_for_log 'scripted dialog: save Export PNG'
grep -qx 'proposed name: vandrel_export.png' "$work/err.log" || { cat "$work/err.log" >&2; fail "Export PNG did not propose vandrel_export.png"; }
waited=0
until [[ -s $work/out/picture.png ]]; do
  ((waited++ < 100)) || fail "the PNG was not written"
  sleep 0.1
done
sleep 0.5
size=$(identify -format '%m %w %h' "$work/out/picture.png" 2>/dev/null) || fail "the written file is no PNG that decodes"
read -r format width height <<<"$size"
[[ $format == PNG && $width -gt 100 && $height -gt 100 ]] || fail "unexpected picture: $size"
# The composed picture has no transparent pixel.
opaque=$(convert "$work/out/picture.png" -alpha extract -format '%[fx:minima]' info:)
[[ $opaque == 1 ]] || fail "the picture has transparent pixels (least alpha $opaque)"

kill -TERM "$pid" 2>/dev/null
echo "PASS"
