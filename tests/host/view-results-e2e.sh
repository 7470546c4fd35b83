#!/usr/bin/env bash
# The Results tab in the real host window, under a virtual display:
#   view-results-e2e.sh <shell e2e host>
# Info ▸ Solver Validation imports case A.2 solved (in the page's turn with the
# mesher module), a click on the Results tab
# shows it and View ▸ Zoom to Fit frames it. The script tells which path
# WebKitGTK took (the PixiJS WebGL view under the model canvas, or the 2-D
# canvas fall-back), checks in the window's picture that the temperature map
# is drawn, and, on the WebGL path, that the view comes to rest (no draw over
# 120 animation frames) and that a turn of the mouse wheel over it draws again.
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
# The page and its worker take turns with the mesher module under a Web Lock;
# without the lock manager they would not.
wait_for_probe "typeof navigator.locks?.request" '"function"'

probe "document.getElementById('btn-validation').click()" >/dev/null
wait_for_probe "document.querySelectorAll('.validation-case-solve').length" 2
# The second ▶: case A.2, imported and solved.
probe "document.querySelectorAll('.validation-case-solve')[1].click()" >/dev/null
wait_for_probe "document.querySelector('.dialog-overlay') === null" true
click_element 'button.tab[data-tab="results"]'
wait_for_probe "document.querySelector('.tab.active')?.dataset.tab" '"results"'
probe "document.getElementById('btn-zoom-fit').click()" >/dev/null

# The GPU view puts its own canvas beneath the model canvas once it has
# started, or tells the console that it could not.
canvases="document.getElementById('main-canvas').parentElement.querySelectorAll('canvas').length"
view_started() {
  seen="$(probe "$canvases") canvases"
  ((${seen%% *} >= 2)) || grep -q 'PixiJS init failed' "$work/out.1"
}
poll "the GPU view to start or fall back" view_started
path=$(probe "$canvases > 1 ? 'webgl' : 'canvas2d'" | tr -d '"')
echo "Results view path: $path"

# The share of the model view in the scale's colours, which have one channel near full and one
# near none: the case's strip gives a few hundredths; the Geometry tab of the same case, with its
# material fills, the grid and the axes, gives none.
read -r left top width height < <(probe "(() => { const r = document.getElementById('main-canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height].map(Math.round).join(' '); })()" | tr -d '"')
map_drawn() {
  shot results
  seen=$(convert "$work/results.png" -crop "${width}x${height}+${left}+${top}" \
    -fx 'max(r,max(g,b)) >= 0.92 && min(r,min(g,b)) <= 0.12 ? 1 : 0' -format '%[fx:mean]' info:)
  awk -v s="$seen" 'BEGIN { exit !(s >= 0.02) }'
}
poll "the temperature map in the model view (a share of at least 0.02 in scale colours)" map_drawn
echo "share of the model view in scale colours: $seen"

if [[ $path == webgl ]]; then
  # WebGL draw calls and animation frames from here on. A view that draws
  # while nothing changes never has 120 frames in a row without a draw; once
  # it is quiet, a turn of the mouse wheel over the view must draw.
  probe "(() => {
    window.__draws = 0;
    window.__quietFrames = 0;
    for (const p of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype])
      for (const name of ['drawElements', 'drawArrays']) {
        const draw = p[name];
        p[name] = function (...a) { window.__draws++; window.__quietFrames = 0; return draw.apply(this, a); };
      }
    const frame = () => { window.__quietFrames++; requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
    return true;
  })()" >/dev/null
  quiet() {
    seen=$(probe "window.__quietFrames + ' frames without a draw, ' + window.__draws + ' draws'" | tr -d '"')
    ((${seen%% *} >= 120))
  }
  poll "120 animation frames in a row without a WebGL draw" quiet
  echo "WebGL draw calls before the view went quiet: ${seen##*, }"
  probe "window.__draws = 0" >/dev/null
  move $((left + width / 2)) $((top + height / 2))
  xdotool click 4
  drew() {
    seen="$(probe "window.__draws") draws"
    ((${seen%% *} > 0))
  }
  poll "a WebGL draw after a wheel step" drew
  shot zoomed
  echo "WebGL draw calls after a wheel step: ${seen%% *}"
fi
stop_host
echo "PASS ($path)"
