#!/usr/bin/env bash
# What a user waits for in the desktop host: the window-frame example
# (File ▸ Example Files ▸ 2) meshed to about 97 000 nodes with the mesh
# panel's own controls, then Generate Mesh and Calculate with the direct
# solver, each timed in the page from the click to its final status, min and
# median of VANDREL_CALC_REPEATS (3). Every host given runs on a virtual
# display of its own in turn, so the rows compare builds on one machine in one
# run, e.g. a host built with other engine options:
#   bash bench/host-calc.sh [label=<shell e2e host> ...]
# Without arguments it times build/native's test host (the production
# start-up and page, dialogs answered from a script).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ ${1:-} != --one ]]; then
  (($#)) || set -- "host=$here/../build/native/tests/host/vandrel_shell_e2e_host"
  rows=()
  for pair in "$@"; do
    row=$(bash "$0" --one "$pair") || { echo "FAIL: ${pair%%=*}" >&2; exit 1; }
    rows+=("$row")
  done
  repeats=${VANDREL_CALC_REPEATS:-3}
  echo "Window frame in the desktop host, direct solver, min / median of $repeats, click to final status."
  printf '| %-14s | %6s | %15s | %15s | %15s | %9s |\n' build nodes 'Generate Mesh s' 'Calculate s' 'solve s' 'ratio'
  printf '|%s|%s|%s|%s|%s|%s|\n' ---------------- -------- ----------------- ----------------- ----------------- -----------
  reference=
  for row in "${rows[@]}"; do
    read -r label nodes mesh calc solve <<<"$row"
    # Generate Mesh and Calculate together, median against the first build's.
    total=$(awk -v m="${mesh#*/}" -v c="${calc#*/}" 'BEGIN { print m + c }')
    reference=${reference:-$total}
    ratio=$(awk -v t="$total" -v r="$reference" 'BEGIN { printf "%.2f", t / r }')
    printf '| %-14s | %6s | %15s | %15s | %15s | %9s |\n' "$label" "$nodes" "$mesh" "$calc" "$solve" "$ratio"
  done
  echo 'min/median s; solve = "Solving (Cholesky direct)..." to "Computing heat fluxes..." on the status line;'
  echo "ratio = median Generate Mesh + median Calculate against the first build's."
  exit 0
fi

label=${2%%=*}
exe=${2#*=}
source "$here/../tests/host/host_session.sh"
patience=600
in_virtual_display "$0" "$@"
echo '[]' >"$work/answers.json"
start_host 1
find_window
wait_for_page first

probe "(() => {
  document.getElementById('status-message').textContent = '';
  [...document.querySelectorAll('.example-file-btn')].find((b) => b.textContent === '2. Window Frame').click();
  return true;
})()" >/dev/null
wait_for_probe "document.getElementById('status-message').textContent !== ''" true
# The 100k row of bench/window-frame-sizes.ts: the slider's shortest edge (0.5 mm, position 0)
# and a largest area of 0.05 mm².
probe "(() => {
  document.querySelector('button.tab[data-tab=\"mesh\"]').click();
  const thumb = document.querySelector('.mesh-panel .max-thumb');
  thumb.value = '0';
  thumb.dispatchEvent(new Event('input'));
  thumb.dispatchEvent(new Event('change'));
  const area = document.querySelectorAll('.mesh-panel .mesh-input-angle')[1];
  area.value = '0.05';
  area.dispatchEvent(new Event('change'));
  return true;
})()" >/dev/null

# Clicks the button and records the status texts with their times until the
# status element shows a final text (✓, or ⚠ that is no fall-back notice).
timed_click() {
  probe "(() => {
    window.__timed = null;
    const element = document.querySelector('$2');
    element.textContent = '';
    const texts = [];
    const start = performance.now();
    const observer = new MutationObserver(() => {
      const text = element.textContent ?? '';
      texts.push([performance.now() - start, text]);
      if (text.startsWith('✓') || (text.startsWith('⚠') && !text.includes('falling back'))) {
        observer.disconnect();
        window.__timed = { ms: performance.now() - start, texts };
      }
    });
    observer.observe(element, { childList: true, characterData: true, subtree: true });
    document.querySelector('$1').click();
    return true;
  })()" >/dev/null
  poll "$1 to finish" probe_is "window.__timed !== null" true
  probe "window.__timed"
}

meshes=() calcs=() solves=() nodes=
for ((repeat = 0; repeat < ${VANDREL_CALC_REPEATS:-3}; repeat++)); do
  probe "document.querySelector('button.tab[data-tab=\"mesh\"]').click()" >/dev/null
  mesh=$(timed_click .mesh-generate-btn .mesh-status)
  probe "(() => {
    document.querySelector('button.tab[data-tab=\"calculate\"]').click();
    const solver = document.querySelector('.calc-input-solver');
    solver.value = 'cholesky';
    solver.dispatchEvent(new Event('change'));
    return true;
  })()" >/dev/null
  calc=$(timed_click .calc-run-btn '#status-message')
  read -r mesh_s calc_s solve_s nodes < <(node -e "
    const [mesh, calc] = [process.argv[1], process.argv[2]].map(JSON.parse);
    const final = calc.texts.at(-1)[1];
    if (!final.startsWith('✓')) { console.error('calculation failed: ' + final); process.exit(1); }
    const at = (prefix) => calc.texts.find(([, t]) => t.replace(/^⏳ /, '').startsWith(prefix))[0];
    const nodes = /Mesh: (\d+) nodes/.exec(calc.texts.map(([, t]) => t).join('\n'))?.[1] ?? '?';
    const s = (ms) => (ms / 1000).toFixed(2);
    console.log(s(mesh.ms), s(calc.ms), s(at('Computing heat fluxes...') - at('Solving (Cholesky direct)...')), nodes);
  " "$mesh" "$calc") || fail "no result: $calc"
  meshes+=("$mesh_s") calcs+=("$calc_s") solves+=("$solve_s")
done
stop_host
min_median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s/%.2f", v[1], m }'; }
echo "$label $nodes $(min_median "${meshes[@]}") $(min_median "${calcs[@]}") $(min_median "${solves[@]}")"
