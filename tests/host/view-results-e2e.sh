#!/usr/bin/env bash
# The Results tab in the real host window, under a virtual display:
#   view-results-e2e.sh <shell e2e host>
# Info ▸ Solver Validation imports case A.2 solved, a click on the Results tab
# shows it and View ▸ Zoom to Fit frames it. The script tells which path
# WebKitGTK took (the PixiJS WebGL view under the model canvas, or the 2-D
# canvas fall-back), checks in the window's picture that the temperature map
# is drawn, and, on the WebGL path, that nothing is drawn while nothing
# changes and that a turn of the mouse wheel over the view draws again.
# Only the page's elements and real input are used, so the shipping page
# serves as well as a test build. VANDREL_E2E_SHOT=/tmp/x.png keeps the shots.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

echo '[]' >"$work/answers.json"
start_host 1
find_window
wait_for_page first

probe "document.getElementById('btn-validation').click()" >/dev/null
wait_for_probe "document.querySelectorAll('.validation-case-solve').length" 2
# The second ▶: case A.2, imported and solved.
probe "document.querySelectorAll('.validation-case-solve')[1].click()" >/dev/null
wait_for_probe "document.querySelector('.dialog-overlay') === null" true
click_element 'button.tab[data-tab="results"]'
probe "document.getElementById('btn-zoom-fit').click()" >/dev/null
sleep 1

# The GPU view puts its own canvas beneath the model canvas.
path=$(probe "document.getElementById('main-canvas').parentElement.querySelectorAll('canvas').length > 1 ? 'webgl' : 'canvas2d'" | tr -d '"')
echo "Results view path: $path"

# The share of the model view in the scale's colours, which have one channel near full and one
# near none: the case's strip gives a few hundredths; the Geometry tab of the same case, with its
# material fills, the grid and the axes, gives none.
shot results
read -r left top width height < <(probe "(() => { const r = document.getElementById('main-canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); })()" | tr -d '"')
share=$(convert "$work/results.png" -crop "${width}x${height}+${left}+${top}" \
  -fx 'max(r,max(g,b)) >= 0.92 && min(r,min(g,b)) <= 0.12 ? 1 : 0' -format '%[fx:mean]' info:)
echo "share of the model view in scale colours: $share"
awk -v s="$share" 'BEGIN { exit !(s >= 0.02) }' || fail "no temperature map in the model view (share $share)"

if [[ $path == webgl ]]; then
  # WebGL draw calls from here on: two idle seconds, then the wheel over the view.
  probe "(() => { window.__draws = 0; for (const p of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) for (const name of ['drawElements', 'drawArrays']) { const draw = p[name]; p[name] = function (...a) { window.__draws++; return draw.apply(this, a); }; } return true; })()" >/dev/null
  sleep 2
  idle=$(probe "window.__draws")
  move $((left + width / 2)) $((top + height / 2))
  xdotool click 4
  sleep 1
  zoomed=$(probe "window.__draws")
  shot zoomed
  echo "WebGL draw calls while idle for 2 s: $idle; after a wheel step: $zoomed"
  [[ $idle == 0 ]] || fail "the view drew $idle times while nothing changed"
  ((zoomed > 0)) || fail "the view did not draw after a wheel step"
fi
stop_host
echo "PASS ($path)"
