#!/usr/bin/env bash
# The Results tab in the real host window, under a virtual display:
#   view-results-e2e.sh <shell e2e host>
# Info ▸ Solver Validation imports case A.2 solved, a click on the Results tab
# shows it, and the window is captured. The script tells which path WebKitGTK
# took (the PixiJS WebGL view or the 2-D canvas fall-back), checks that the
# map is drawn under the model canvas, and that once the view has drawn it
# renders nothing more while nothing changes, and renders again after a pan.
# VANDREL_E2E_SHOT=/tmp/x.png keeps the screenshots.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

echo '[]' >"$work/answers.json"
start_host 1
find_window
wait_for_page first
wait_for_probe "typeof window.__vandrel" '"object"'

# The dialog from its menu entry, then case A.2 imported and solved (the second ▶).
probe "document.getElementById('btn-validation').click()" >/dev/null
wait_for_probe "document.querySelectorAll('.validation-case-solve').length" 2
probe "document.querySelectorAll('.validation-case-solve')[1].click()" >/dev/null
waited=0
until [[ $(probe "window.__vandrel.editor.results !== null") == true ]]; do
  ((waited++ < 300)) || fail "case A.2 was not solved"
  sleep 0.2
done
click_element 'button.tab[data-tab="results"]'
wait_for_probe "window.__vandrel.editor.activeTab" '"results"'

path=$(probe "window.__vandrel.editor.meshView.initialized ? 'webgl' : 'canvas2d'" | tr -d '"')
echo "Results view path: $path"
if [[ $path == canvas2d ]]; then
  grep -F 'PixiJS init failed' "$work/err.1" >&2 || true
fi

# Under the GPU view the model canvas is cleared to transparent over the map; without it the map is on the model canvas.
sleep 0.5
shot results
at=$(probe "(() => { const r = document.getElementById('main-canvas').getBoundingClientRect(); return Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2); })()" | tr -d '"')
# shellcheck disable=SC2086
centre=$(pixel results $at)
panel=$(probe "getComputedStyle(document.getElementById('main-canvas').parentElement).backgroundColor")
echo "centre of the model view: $centre (panel background $panel)"
[[ $centre != '#1a1a2e' && $centre != '#000000' ]] || fail "no temperature map at the middle of the model view"

if [[ $path == webgl ]]; then
  # Count the view's renders from here: two idle seconds, then a pan.
  probe "(() => { const app = window.__vandrel.editor.meshView.view.app; const render = app.render.bind(app); window.__viewRenders = 0; app.render = (...a) => { window.__viewRenders++; return render(...a); }; return true; })()" >/dev/null
  sleep 2
  idle=$(probe "window.__viewRenders")
  probe "window.__vandrel.editor.viewport.pan(30, 0)" >/dev/null
  sleep 0.5
  panned=$(probe "window.__viewRenders")
  echo "renders while idle for 2 s: $idle; after a pan: $panned"
  [[ $idle == 0 ]] || fail "the view rendered $idle times while nothing changed"
  [[ $panned -ge 1 ]] || fail "the view did not render after a pan"
  shot panned
fi
stop_host
echo "PASS ($path)"
