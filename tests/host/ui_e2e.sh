#!/usr/bin/env bash
# The interface in the real host window, driven with xdotool like a user; the
# page probe only reads what the page shows:
#   ui_e2e.sh <scenario> <host e2e host>
#   materials  WebKitGTK's own prompts take the five custom-material answers,
#              an unusable answer is alerted through the native message
#              dialog and adds nothing, Escape at the first prompt adds
#              nothing; a double click on a layer name starts renaming.
#   calc       the host's GPU solver (SwiftShader's Vulkan) gives the U that
#              Cholesky gives; Export CSV writes the known text through the
#              save dialog; Cancel in the native overlap question runs
#              nothing and changes nothing; Cancel in the group-delete
#              question keeps the group, OK deletes it.
#   dwg        with a fake dwg2dxf on PATH, Import DWG adds the drawing's
#              regions; the converter's complaint is alerted unchanged
#              through the native message dialog; a cancelled choice says
#              nothing and changes nothing.
#   sheets     on the Sheets tab the text tool's prompt (WebKitGTK's own)
#              takes the typed text, and Export PDF's download writes the
#              file through the download's save dialog; over a good file on
#              a disk with no room left, it keeps that file and says why in
#              the native message dialog.
#   numbers    in the Polish interface, "12,5" typed with real key presses
#              into a layer of the U-value calculator gives the R and U of
#              "12.5", and "12,5,5" is marked as no number; WebKitGTK's own
#              number input gave the page nothing for "12,5".
#   layout     the right panel dragged 150 px wider with the mouse keeps its
#              width; after a restart the model canvas's bitmap is the size
#              of its box, and the status bar reads the point under the
#              pointer: 0, 0 where the drawn axes cross (the middle of the
#              box), 100, 50 at 100 px right of it and 50 px above. The
#              editor used to keep the bitmap it measured before the stored
#              width was applied, and read -75 mm there. The same, and the
#              menu titles where they were, with the style sheet answered
#              1.5 s late.
#   menus      Edit ▸ Check Geometry sends its alert on two overlapping
#              regions through the native message dialog; File ▸ Export PNG
#              proposes "vandrel_export.png" and writes a PNG that decodes,
#              with no transparent pixel; a file with a vertex that is not a
#              number opens whole, and Calculate refuses it in the status
#              line with no error alert.
set -uo pipefail
scenario=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

# Waits for the page's next prompt and checks that it asks the text. The
# dialog takes the keyboard in the same turn of the host's main loop that logs
# it, so the keys that follow reach it.
prompts_seen=0
next_prompt() {
  prompts_seen=$((prompts_seen + 1))
  wait_for_lines 'page dialog: prompt ' "$prompts_seen" 1
  local asked
  asked=$(grep -F 'page dialog: prompt ' "$work/err.1" | sed -n "${prompts_seen}p")
  [[ $asked == "page dialog: prompt $1" ]] || fail "prompt $prompts_seen asked '${asked#page dialog: }', expected 'prompt $1'"
}

# Types into the page's next prompt, which asks the text, and accepts.
answer_prompt() {
  next_prompt "$1"
  xdotool windowfocus --sync "$wid" key ctrl+a
  [[ -n $2 ]] && xdotool type --delay 20 "$2"
  xdotool key Return
}

# Clicks a tab and waits until it is the active one.
open_tab() {
  click_element '.tab' "$1"
  wait_for_probe "document.querySelector('.tab.active')?.textContent.includes('$1')" true
}

# The status line once the menu entry's work is done; the line is emptied
# first so an earlier message never passes for the new one.
menu_entry_status() {
  probe "document.getElementById('status-message').textContent = ''" >/dev/null
  menu_entry "$1" "$2"
  wait_for_probe "document.getElementById('status-message').textContent" "$3"
}

# "name|λ|ε" of each material row the Materials tab shows.
material_rows() {
  probe "[...document.querySelectorAll('.mat-row')].map((r) => [...r.children].slice(1).map((c) => c.textContent).join('|'))"
}

scenario_materials() {
  echo '[]' >"$work/answers.json"
  start_host 1
  find_window
  wait_for_page start
  open_tab Materials
  local before
  before=$(material_rows)

  click_element '.mat-add-custom'
  answer_prompt 'Material name:' 'Foam <b>board</b>'
  # A decimal comma before three digits, which English groups only after a digit other than 0.
  answer_prompt 'Conductivity (W/mK):' '0,031'
  answer_prompt 'Emissivity (0-1):' '0.8'
  answer_prompt 'Category (solid/glazing/insulation/gas):' 'insulation'
  next_prompt 'Color (hex):'
  shot prompt
  xdotool windowfocus --sync "$wid" key ctrl+a type --delay 20 '#12ab34'
  xdotool key Return
  wait_for_probe "[...document.querySelectorAll('.mat-row')].some((r) => r.textContent.startsWith('Foam <b>board</b>λ=0.031 W/mKε=0.8'))" true
  # Among the insulation materials, as text.
  [[ $(probe "(() => { const row = [...document.querySelectorAll('.mat-row')].find((r) => r.textContent.startsWith('Foam'));
      let e = row; while (e && !e.classList.contains('mat-category')) e = e.previousElementSibling;
      return [e && e.textContent, row.querySelectorAll('b').length, row.querySelector('.mat-swatch').style.background]; })()") == '["Insulation",0,"rgb(18, 171, 52)"]' ]] ||
    fail "the custom material is not an insulation row shown as text with its colour"

  # An answer that is no number: the native message dialog, nothing added.
  local with_one
  with_one=$(material_rows)
  click_element '.mat-add-custom'
  answer_prompt 'Material name:' 'Bad foam'
  answer_prompt 'Conductivity (W/mK):' 'abc'
  answer_prompt 'Emissivity (0-1):' ''
  answer_prompt 'Category (solid/glazing/insulation/gas):' ''
  answer_prompt 'Color (hex):' ''
  wait_for_dialog 'message Material not added: the conductivity must be a number greater than 0.' 1
  [[ $(material_rows) == "$with_one" ]] || fail "an unusable answer added a material"

  # Escape at the first prompt: nothing asked further, nothing added. A prompt
  # holds the page, so the probe's answer shows that the click's handler has
  # ended without asking again.
  click_element '.mat-add-custom'
  next_prompt 'Material name:'
  xdotool windowfocus --sync "$wid" key Escape
  [[ $(material_rows) == "$with_one" ]] || fail "a cancelled name added a material"
  (($(grep -c '^page dialog: prompt ' "$work/err.1") == 11)) || fail "a cancelled name asked further"
  [[ $with_one != "$before" ]] || fail "the custom material never showed"

  # A double click on a layer name opens its field; Return keeps the new name.
  open_tab Geometry
  click_element '.layer-name' 'Wood'
  xdotool click --repeat 2 --delay 80 1
  wait_for_probe "document.activeElement?.className" '"layer-name-input"'
  shot rename
  xdotool key ctrl+a type --delay 20 'Timber frame'
  xdotool key Return
  wait_for_probe "[...document.querySelectorAll('.layer-name')].map((e) => e.textContent).join(',')" '"Timber frame,Glass,Insulation,Air"'
  stop_host
}

# Replaces the focused field's text by key presses and waits until the page
# holds it: the field's handlers have then run for the last key.
type_into_focused() {
  xdotool windowfocus --sync "$wid" key ctrl+a type --delay 20 "$1"
  wait_for_probe "document.activeElement?.value" "\"$1\""
}

uvc_figures() {
  probe "['.uvc-layer[data-layer=\"0\"] .uvc-r', '.uvc-result'].map((s) => document.querySelector(s).textContent).join(' | ')"
}

scenario_numbers() {
  echo '[]' >"$work/answers.json"
  start_host 1
  find_window
  wait_for_page start
  click_element '.lang-btn[data-lang="pl"]'
  wait_for_probe "document.querySelector('.lang-btn.active')?.dataset.lang" '"pl"'
  click_element '.tab[data-tab="calculate"]'
  click_element '.psi-add-btn'
  click_element '.psi-calc-btn'
  click_element '.uvc-layer[data-layer="0"] .uvc-thick'
  local whole point comma
  type_into_focused '12'
  whole=$(uvc_figures)
  type_into_focused '12.5'
  point=$(uvc_figures)
  [[ $point != "$whole" ]] || fail "12.5 mm shows the figures of 12 mm: $point"
  type_into_focused '12,5'
  shot comma
  comma=$(uvc_figures)
  [[ $comma == "$point" ]] || fail "\"12,5\" mm shows $comma, \"12.5\" mm $point"
  [[ $(probe "document.activeElement.getAttribute('aria-invalid')") == null ]] || fail "\"12,5\" is marked as no number"
  type_into_focused '12,5,5'
  [[ $(probe "document.activeElement.getAttribute('aria-invalid')") == '"true"' ]] || fail "\"12,5,5\" is not marked as no number"
  stop_host
}

# "bitmap width height, box width height" of the model canvas.
model_canvas() {
  probe "(() => { const c = document.getElementById('main-canvas'); const b = c.getBoundingClientRect();
    return c.width + ' ' + c.height + ', ' + Math.floor(b.width) + ' ' + Math.floor(b.height); })()" | tr -d '"'
}
canvas_at_its_box() {
  seen=$(model_canvas)
  [[ ${seen%%,*} == "${seen#*, }" ]]
}

# Moves the pointer to the model canvas's middle plus (dx, dy) window pixels
# and waits for the status bar to read the expected coordinates.
pointer_reads() {
  local middle
  middle=$(probe "(() => { const b = document.getElementById('main-canvas').getBoundingClientRect();
    return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()" | tr -d '"')
  read -r mx my <<<"$middle"
  move $((mx + $1 + 10)) $((my + $2))
  move $((mx + $1)) $((my + $2))
  wait_for_probe "document.getElementById('status-coords').textContent" "\"$3\""
}

scenario_layout() {
  echo '[]' >"$work/answers.json"
  start_host 1
  find_window
  wait_for_page start
  wait_for_element '.drag-handle'
  local hx hy
  read -r hx hy <<<"$at"
  move "$hx" "$hy"
  xdotool mousedown 1
  move $((hx - 75)) "$hy"
  # The panel is as wide as the window's width left of the pointer.
  move $((1280 - 430)) "$hy"
  xdotool mouseup 1
  wait_for_probe "localStorage.getItem('vandrel-panel-state')" '"{\"leftExpanded\":false,\"rightCollapsed\":false,\"rightWidth\":430}"'
  stop_host

  start_host 2
  find_window
  wait_for_page restarted
  wait_for_probe "document.getElementById('right-panel').getBoundingClientRect().width" 430
  poll "the model canvas's bitmap to be the size of its box" canvas_at_its_box
  pointer_reads 0 0 'X: 0.0  Y: 0.0 mm'
  pointer_reads 100 -50 'X: 100.0  Y: 50.0 mm'
  shot layout
  local titles
  titles=$(menu_titles)
  stop_host

  # WebKitGTK runs the page's module and its start-up without waiting for
  # the style sheet; on a loaded machine the sheet's answer can come after
  # them. Answered 1.5 s late, the start-up used to measure the unstyled
  # page: a canvas 154 px high shown 712 px high, menu titles fitted to the
  # unstyled buttons.
  VANDREL_E2E_LATE_STYLE_MS=1500 start_host 3
  find_window
  wait_for_page late-style
  poll "the model canvas's bitmap to be the size of its box" canvas_at_its_box
  pointer_reads 0 0 'X: 0.0  Y: 0.0 mm'
  [[ $(menu_titles) == "$titles" ]] || fail "with the style sheet late the menu titles start at $(menu_titles), else at $titles"
  shot late-style
  stop_host
}

# Where each menu title starts, in window pixels.
menu_titles() {
  probe "[...document.querySelectorAll('.menu-bar > .menu-dropdown > .menu-trigger')].map((t) => Math.round(t.getBoundingClientRect().left)).join(' ')"
}

# The status line once a run has ended; the line is emptied first so an old
# result never passes for the new one.
run_calculation() {
  probe "document.getElementById('status-message').textContent = ''" >/dev/null
  click_element '.calc-run-btn'
  # A run on the emulated GPU of a busy machine takes minutes.
  local patience=600
  poll "the calculation to end" run_ended
  echo "$seen"
}
run_ended() {
  seen=$(probe "document.getElementById('status-message').textContent")
  [[ $seen =~ ^\"(✓|⚠) ]]
}


u_shown() { probe "document.getElementById('val-u-factor').textContent"; }
# The Results panel's row of that label ("No results loaded" gives null).
result_row_js() {
  echo "[...document.querySelectorAll('.results-content > .prop-row')].find((r) =>
    r.querySelector('.prop-label')?.textContent === '$1')?.querySelector('.prop-value')?.textContent"
}
result_row() { probe "$(result_row_js "$1")"; }

scenario_calc() {
  node "$here/ui_fixtures.mjs" "$work/models"
  cp "$here/wall.vandra.json" "$work/models/group.vandra.json"
  local m=$work/models o=$work/out
  cat >"$work/answers.json" <<JSON
["$m/wall.vandra.json", "$o/calculated.csv", "$m/results.vandra.json", "$o/results.csv",
 "$m/overlap.vandra.json", false, "$o/overlap.vandra.json",
 "$m/group.vandra.json", "$o/grouped.vandra.json", false, "$o/kept.vandra.json", true]
JSON
  # SwiftShader's Vulkan driver, from Debian's chromium package.
  export VK_ICD_FILENAMES=/usr/lib/chromium/vk_swiftshader_icd.json
  [[ -f $VK_ICD_FILENAMES ]] || fail "no Vulkan driver at $VK_ICD_FILENAMES (Debian's chromium package)"
  start_host 1
  find_window
  wait_for_page start
  menu_entry_status File btn-load '"Regions: 3"'

  open_tab Calculate
  wait_for_probe "[...document.querySelectorAll('.calc-input-solver option')].map((o) => o.textContent + (o.disabled ? ' (off)' : '')).join(', ')" \
    '"Cholesky (direct), CG (iterative), CG (native GPU)"'
  local direct gpu
  direct=$(run_calculation)
  [[ $direct == '"✓ U = '* ]] || fail "Cholesky: $direct"
  local u_direct
  u_direct=$(u_shown)
  open_tab Calculate
  click_element '.calc-input-solver'
  wait_for_popup
  xdotool key End Return
  wait_for_probe "document.querySelector('.calc-input-solver').value" '"cg-webgpu"'
  shot gpu
  gpu=$(run_calculation)
  [[ $gpu == "$direct" ]] || fail "the native GPU gave $gpu, Cholesky $direct"
  [[ $(u_shown) == "$u_direct" && $u_direct == '"0.'*' W/m²K"' ]] || fail "the U-factor shown: $(u_shown), $u_direct"

  # The calculated results through Export CSV and the save dialog.
  click_element '.results-export-csv'
  wait_for_file "$o/calculated.csv"
  head -1 "$o/calculated.csv" | grep -qx 'node_index,x_mm,y_mm,temperature_C' || fail "the calculated CSV: $(head -2 "$o/calculated.csv")"

  # Saved results, opened, exported exactly.
  menu_entry File btn-load
  wait_for_lines 'scripted dialog: open ' 2 1
  open_tab Results
  wait_for_probe "$(result_row_js U-factor)" '"1.5000 W/m²K"'
  click_element '.results-export-csv'
  wait_for_same_file "$o/results.csv" "$m/results.csv"

  # Overlapping leaves: Cancel in the question, nothing runs, nothing changes.
  # The overlap warning in the status line tells that the project is in.
  menu_entry_status File btn-load '"⚠ 2 overlapping region pair(s)"'
  open_tab Results
  [[ $(result_row U-factor) == null ]] || fail "results shown for the overlapping project: $(result_row U-factor)"
  open_tab Calculate
  probe "document.getElementById('status-message').textContent = ''" >/dev/null
  click_element '.calc-run-btn'
  wait_for_dialog 'confirm ⚠ 2 overlapping region pair(s) detected:' 1
  # The declined run's status and the switch to Geometry come in one step.
  wait_for_probe "document.getElementById('status-message').textContent" '"⚠ 2 overlapping region(s) — fix before calculating"'
  [[ $(probe "document.querySelector('.tab.active').dataset.tab") == '"geometry"' ]] || fail "not back on the Geometry tab"
  open_tab Results
  [[ $(result_row U-factor) == null ]] || fail "a run after Cancel: U $(result_row U-factor)"
  open_tab Geometry

  menu_entry File btn-save-as
  wait_for_file "$o/overlap.vandra.json"
  node "$here/check_shell_e2e.mjs" "$m/overlap.vandra.json" "$o/overlap.vandra.json" || fail "Cancel changed the project"

  # A group imported from a project: Cancel keeps it, OK deletes it. The host
  # answers its dialogs in turn, so once the Save As after the Cancel has
  # written its file the page has had the Cancel.
  menu_entry File btn-import-group
  wait_for_probe "document.querySelectorAll('.group-card').length" 1
  menu_entry File btn-save-as
  wait_for_file "$o/grouped.vandra.json"
  click_element '.group-btn-delete'
  wait_for_dialog 'confirm Delete group "' 1
  menu_entry File btn-save-as
  wait_for_file "$o/kept.vandra.json"
  [[ $(probe "document.querySelectorAll('.group-card').length") == 1 ]] || fail "Cancel deleted the group"
  node "$here/check_shell_e2e.mjs" "$o/grouped.vandra.json" "$o/kept.vandra.json" || fail "Cancel changed the regions"
  click_element '.group-btn-delete'
  wait_for_probe "document.querySelectorAll('.group-card').length" 0
  stop_host
}

# Two closed outlines, 100 × 50 mm and 40 × 50 mm side by side.
drawing_dxf() {
  local entity left bottom right top
  printf '0\nSECTION\n2\nENTITIES\n'
  for entity in '0 0 100 50' '100 0 140 50'; do
    read -r left bottom right top <<<"$entity"
    printf '0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n'
    printf '10\n%s\n20\n%s\n' "$left" "$bottom" "$right" "$bottom" "$right" "$top" "$left" "$top"
  done
  printf '0\nENDSEC\n0\nEOF\n'
}

scenario_dwg() {
  local m=$work/models o=$work/out
  # The fake converter writes the DXF next to its input, as LibreDWG's does;
  # a drawing marked BROKEN gets its complaint and exit status instead.
  cat >"$work/bin/dwg2dxf" <<'SCRIPT'
#!/bin/sh
if grep -q BROKEN "$1"; then
  echo 'ERROR 0x40: not a DWG file <b>R12</b>' >&2
  exit 1
fi
sed 1d "$1" > "${1%.*}.dxf"
SCRIPT
  chmod +x "$work/bin/dwg2dxf"
  { echo 'AC1032'; drawing_dxf; } >"$m/plan.dwg"
  echo 'BROKEN' >"$m/broken.dwg"
  cat >"$work/answers.json" <<JSON
["$m/plan.dwg", "$m/broken.dwg", null, "$o/imported.vandra.json"]
JSON
  start_host 1
  find_window
  wait_for_page start
  menu_entry File btn-import-dwg
  wait_for_dialog 'open Import DWG File' 1
  wait_for_probe "document.getElementById('status-message').textContent" '"Imported 2 regions, 0 lines from DWG"'

  menu_entry File btn-import-dwg
  wait_for_dialog 'message dwg2dxf failed: ERROR 0x40: not a DWG file <b>R12</b>' 1

  # The host answers its dialogs in turn: once the Save As that follows has
  # written its file, the page has had the cancel.
  menu_entry File btn-import-dwg
  wait_for_lines 'scripted dialog: open Import DWG File' 3 1
  menu_entry File btn-save-as
  wait_for_file "$o/imported.vandra.json"
  (($(grep -c '^scripted dialog: message ' "$work/err.1") == 1)) || fail "a cancelled import said something"
  [[ $(probe "document.getElementById('status-message').textContent") == '"Imported 2 regions, 0 lines from DWG"' ]] ||
    fail "the failed or cancelled import changed the status"
  stop_host
  node -e '
    const { regions } = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const outlines = regions.map((r) => JSON.stringify(r.polygon)).sort();
    const expected = ["[[0,0],[100,0],[100,50],[0,50]]", "[[100,0],[140,0],[140,50],[100,50]]"];
    if (JSON.stringify(outlines) !== JSON.stringify(expected)) { console.error(outlines); process.exit(1); }
  ' "$o/imported.vandra.json" || fail "the project holds other regions than the drawing's two"
}

unicode_letter() {
  xdotool key ctrl+shift+u
  xdotool type --delay 20 "$1"
  xdotool key space
}

scenario_sheets() {
  node "$here/ui_fixtures.mjs" "$work/models"
  local m=$work/models o=$work/out full_answer=
  printf '%%PDF-1.3 the good one\n' >"$m/sheet.pdf"
  if full_folder "$m/sheet.pdf"; then
    full_answer=", \"$full/sheet.pdf\""
  else
    echo "note: no file system could be mounted here, so the full-disk step is left out" >&2
  fi
  cat >"$work/answers.json" <<JSON
["$m/wall.vandra.json", "$o/sheet.pdf"$full_answer]
JSON
  start_host 1
  find_window
  wait_for_page start
  menu_entry_status File btn-load '"Regions: 3"'
  open_tab Sheets
  click_element '.tool-strip-btn[data-tool="text"]'
  wait_for_probe "document.querySelector('.tool-strip-btn[data-tool=\"text\"]').classList.contains('active')" true
  click_element '#sheet-canvas'
  next_prompt 'Enter text:'
  shot prompt
  xdotool windowfocus --sync "$wid" key ctrl+a
  # The Polish letters go in through GTK's own Unicode entry (Ctrl+Shift+U,
  # the code, space), so every key is on the keymap: for a letter outside it
  # xdotool binds a spare key for a moment, and a busy window that reads the
  # binding only after it is undone drops the letter.
  unicode_letter 141
  unicode_letter f3
  xdotool type --delay 20 d
  unicode_letter 17a
  xdotool type --delay 20 ' note'
  xdotool key Return
  wait_for_probe "document.getElementById('ann-text')?.value" '"Łódź note"'

  menu_entry File btn-export-pdf
  wait_for_dialog 'download ' 1
  wait_for_file "$o/sheet.pdf"
  wait_for_probe "document.getElementById('status-message').textContent" '"Exported PDF"'
  if [[ -n $full_answer ]]; then
    menu_entry File btn-export-pdf
    wait_for_dialog "message Could not save “sheet.pdf”: failed to write file at path: $full/sheet.pdf with error: No space left on device (os error 28)" 1
    cmp -s "$m/sheet.pdf" "$full/sheet.pdf" || fail "sheet.pdf changed on the full disk"
    [[ $(ls -A "$full" | tr '\n' ' ') == 'filler sheet.pdf ' ]] || fail "the full folder holds $(ls -A "$full")"
  fi
  stop_host
  pdfinfo "$o/sheet.pdf" | grep -q '^Page size: *841.89 x 595.27' || fail "not an A4 landscape PDF: $(pdfinfo "$o/sheet.pdf" 2>&1)"
  pdftotext "$o/sheet.pdf" - 2>/dev/null | grep -q 'Łódź note' || fail "the PDF lacks the typed text"
}

scenario_menus() {
  local m=$work/models o=$work/out
  cat >"$m/overlap.vandra.json" <<'JSON'
{
  "version": "1.0",
  "units": "mm",
  "regions": [
    { "id": "r1", "name": "Left", "material": "concrete", "polygon": [[0, 0], [100, 0], [100, 100], [0, 100]] },
    { "id": "r2", "name": "Right", "material": "concrete", "polygon": [[80, 0], [180, 0], [180, 100], [80, 100]] }
  ]
}
JSON
  # 1e400 is too large for a double and reads as null.
  cat >"$m/untidy.vandra.json" <<'JSON'
{"regions":[{"id":"r1","material":"concrete","polygon":[[0,0],[1e400,0],[100,100],[0,100]]},{"id":"r2","material":"concrete","polygon":[[100,0],[200,0],[200,100],[100,100]]}],"boundaryConditions":[{"type":"convective","temperature":0,"h":25,"tag":"exterior","edges":[["r1",3]]},{"type":"convective","temperature":20,"h":7.69,"tag":"interior","edges":[["r2",1]]}]}
JSON
  cat >"$work/answers.json" <<JSON
["$m/overlap.vandra.json", "$o/picture.png", "$m/untidy.vandra.json"]
JSON
  start_host 1
  find_window
  wait_for_page start
  menu_entry File btn-load
  wait_for_dialog 'open Open Vandra Project' 1
  wait_for_probe "document.getElementById('status-message').textContent" '"⚠ 1 overlapping region pair(s)"'

  menu_entry Edit btn-check-geometry
  wait_for_dialog 'message ⚠ 1 overlapping region pair(s) detected:' 1
  wait_for_line '  • Left ↔ Right (2000.0 mm²)' 1

  menu_entry File btn-export
  wait_for_dialog 'save Export PNG' 1
  grep -qx 'proposed name: vandrel_export.png' "$work/err.1" || fail "Export PNG did not propose vandrel_export.png"
  wait_for_file "$o/picture.png"
  wait_for_probe "document.getElementById('status-message').textContent" '"Exported to picture.png"'

  # The region with the vertex that is not a number takes no part in the
  # overlap checks; the mesher's own check refuses it. The final status is the
  # sign that the run is over, so an error alert would have been asked by then.
  menu_entry_status File btn-load '"Regions: 2"'
  open_tab Calculate
  local refused
  refused=$(run_calculation)
  [[ $refused == '"⚠ Solver error: regions[0].vertices[1].x: expected a number"' ]] || fail "Calculate said $refused"
  [[ $(probe "document.querySelector('.calc-run-btn').disabled") == false ]] || fail "the run button stays disabled"
  (($(grep -c '^scripted dialog: message ' "$work/err.1") == 1)) ||
    fail "an alert besides the geometry check's: $(grep '^scripted dialog: message ' "$work/err.1")"
  stop_host
  local size format width height least_alpha
  size=$(identify -format '%m %w %h' "$o/picture.png" 2>/dev/null) || fail "the written file is no PNG that decodes"
  read -r format width height <<<"$size"
  [[ $format == PNG && $width -gt 100 && $height -gt 100 ]] || fail "unexpected picture: $size"
  least_alpha=$(convert "$o/picture.png" -alpha extract -format '%[fx:minima]' info:)
  [[ $least_alpha == 1 ]] || fail "the picture has transparent pixels (least alpha $least_alpha)"
}

"scenario_$scenario"
echo "PASS"
