#!/usr/bin/env bash
# The interface in the real host window, driven with xdotool like a user; the
# page probe only reads what the page shows:
#   ui_e2e.sh <scenario> <host e2e host>
#   materials  WebKitGTK's own prompts take the five custom-material answers,
#              an unusable answer is alerted through the native message
#              dialog and adds nothing, Escape at the first prompt adds
#              nothing; a double click on a layer name starts renaming.
set -uo pipefail
scenario=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

# Types into the page's own prompt once WebKitGTK shows it, and accepts.
answer_prompt() {
  wait_for_page_dialog "prompt $1" 1
  sleep 0.3
  xdotool windowfocus --sync "$wid" key ctrl+a
  [[ -n $2 ]] && xdotool type --delay 20 "$2"
  xdotool key Return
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
  click_element '.tab' 'Materials'
  local before
  before=$(material_rows)

  click_element '.mat-add-custom'
  answer_prompt 'Material name:' 'Foam <b>board</b>'
  answer_prompt 'Conductivity (W/mK):' '0.031'
  answer_prompt 'Emissivity (0-1):' '0.8'
  answer_prompt 'Category (solid/glazing/insulation/gas):' 'insulation'
  wait_for_page_dialog 'prompt Color (hex):' 1
  sleep 0.3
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
  wait_for_dialog 'message ' 1
  sleep 0.5
  [[ $(material_rows) == "$with_one" ]] || fail "an unusable answer added a material"

  # Escape at the first prompt: nothing asked further, nothing added.
  click_element '.mat-add-custom'
  wait_for_lines 'page dialog: prompt Material name:' 3 1
  sleep 0.3
  xdotool windowfocus --sync "$wid" key Escape
  sleep 1
  (($(grep -c '^page dialog: prompt ' "$work/err.1") == 11)) || fail "a cancelled name asked further"
  [[ $(material_rows) == "$with_one" ]] || fail "a cancelled name added a material"
  [[ $with_one != "$before" ]] || fail "the custom material never showed"

  # A double click on a layer name opens its field; Return keeps the new name.
  click_element '.tab' 'Geometry'
  click_element '.layer-name' 'Wood'
  xdotool click --repeat 2 --delay 80 1
  wait_for_probe "document.activeElement?.className" '"layer-name-input"'
  shot rename
  xdotool key ctrl+a type --delay 20 'Timber frame'
  xdotool key Return
  wait_for_probe "[...document.querySelectorAll('.layer-name')].map((e) => e.textContent).join(',')" '"Timber frame,Glass,Insulation,Air"'
  stop_host
}

"scenario_$scenario"
echo "PASS"
