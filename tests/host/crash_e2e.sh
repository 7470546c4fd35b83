#!/usr/bin/env bash
# A crash of the real host window loses no edit older than the autosave's
# delay, driven with xdotool like a user:
#   crash_e2e.sh <shell e2e host>
# A boundary condition assigned with a box on the Boundary tab refreshes no
# other panel and sends no change notification; once the autosave holds it,
# the host is killed with SIGKILL (the page's unload handler never runs), and
# at the next start Restore brings the condition back.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

cp "$here/wall.vandra.json" "$work/models/wall.vandra.json"
printf '["%s"]\n' "$work/models/wall.vandra.json" >"$work/answers.json"

# The edges each condition holds, as "name:count" in the stored entry.
stored_edges="(() => {
  const entry = JSON.parse(localStorage.getItem('vandrel_autosave') ?? 'null');
  return (entry?.boundaryConditions ?? []).map((c) => c.name + ':' + c.edges.length).join(', ');
})()"
# The same as the Boundary tab lists it.
shown_edges="[...document.querySelectorAll('.bc-item')].map((i) => i.querySelector('.bc-name').textContent + ': ' + i.querySelector('.bc-edges').textContent).join(', ')"
assigned='"CEN Interior: 8 edge(s) assigned, CEN Exterior: 0 edge(s) assigned"'

open_tab() {
  click_element '.tab' "$1"
  wait_for_probe "document.querySelector('.tab.active')?.textContent.includes('$1')" true
}

# ---- First start: open, assign, wait for the autosave, kill ----
start_host 1
find_window
wait_for_page first
probe "document.getElementById('status-message').textContent = ''" >/dev/null
menu_entry File btn-load
wait_for_probe "document.getElementById('status-message').textContent" '"Regions: 2"'

open_tab Boundary
click_element '.bc-quick-btn' 'CEN Int/Ext'
wait_for_probe "document.querySelectorAll('.bc-item').length" 2
click_element '.bc-item' 'CEN Interior'
wait_for_probe "document.querySelector('.bc-item.bc-active .bc-name')?.textContent" '"CEN Interior"'
# A box from near the canvas's top-left corner to near its bottom-right one
# holds the midpoints of all eight edges of the two walls (the view fits them in;
# each wall has its own side of the edge they share).
corners=$(probe "(() => { const r = document.getElementById('main-canvas').getBoundingClientRect();
  return [r.left + 15, r.top + 15, r.right - 15, r.bottom - 15].map(Math.round).join(' '); })()" | tr -d '"')
read -r left top right bottom <<<"$corners"
move "$left" "$top"
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  move $((left + (right - left) * step / 8)) $((top + (bottom - top) * step / 8))
done
xdotool mouseup 1
wait_for_probe "$shown_edges" "$assigned"
shot assigned
wait_for_probe "$stored_edges" '"CEN Interior:8, CEN Exterior:0"'

kill -KILL "$pid"
poll "the host to end after SIGKILL" process_gone "$pid"
wait "$pid" 2>/dev/null
pid=

# ---- Second start: the killed session is offered back ----
echo '[]' >"$work/answers.json"
start_host 2
find_window
wait_for_page second
wait_for_probe "document.querySelector('.recovery-banner') !== null" true
click_element '.recovery-restore'
wait_for_probe "document.querySelector('.recovery-banner') === null" true
open_tab Boundary
wait_for_probe "$shown_edges" "$assigned"
shot restored
stop_host
echo "PASS"
