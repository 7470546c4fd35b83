# Sourced by the host's end-to-end scripts: one start of the real host window
# under a virtual display, driven with xdotool like a user, with the native
# dialogs and downloads answered from "$work/answers.json".
#   in_virtual_display "$0" "$@"   re-runs the script under xvfb-run in a private session
#   start_host <n> / stop_host      one start; its output in $work/out.<n>, $work/err.<n>
#   find_window, shot, pixel, move, click_at, wait_for_page
#   wait_for_dialog <text> <n>      a scripted native dialog was asked
#   wait_for_page_dialog <text> <n> WebKitGTK showed the page's own alert/confirm/prompt
#   probe <js expression>           its JSON value, read in the page (see page_probe.h)
#   click_element <selector> [text] a real click on the middle of that element
#   menu_entry <menu> <entry id>    hovers the menu open and clicks the entry
title='Vandrel — 2D Heat Transfer Analysis'
host_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The host's last words go with the failure.
fail() {
  echo "FAIL: $*" >&2
  [[ -n ${work:-} ]] && tail -n 15 "$work"/err.* >&2 2>/dev/null
  exit 1
}

# Call first with the script's own path and arguments; returns only inside.
in_virtual_display() {
  local script=$1
  shift
  if [[ -z ${E2E_INNER:-} ]]; then
    source "$host_lib/../../src/framework/testing/private_session.sh"
    private_session
    mkdir -p "$work/models" "$work/out" "$work/probe" "$work/bin"
    E2E_INNER=1 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$script" "$@"
    exit $?
  fi
  work=$E2E_WORK
}

pid=
start_host() {
  rm -f "$work/probe/probe.js" "$work/probe/probe.out"
  PATH="$work/bin:$PATH" "$exe" "$work/answers.json" "$work/probe" >"$work/out.$1" 2>"$work/err.$1" &
  pid=$!
  trap 'kill -KILL "$pid" 2>/dev/null' EXIT
}

stop_host() {
  kill -TERM "$pid" 2>/dev/null
  local waited=0
  while kill -0 "$pid" 2>/dev/null && ((waited < 200)); do sleep 0.1; ((waited++)); done
  kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "the host did not close"; }
  wait "$pid" 2>/dev/null
}

wid=
x0=0
y0=0
find_window() {
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title}\$" | head -1)
  [[ -n $wid ]] || fail "no window titled '$title'"
  local info
  info=$(xwininfo -id "$wid")
  x0=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y0=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
}

shot() {
  import -window "$wid" "$work/$1.png" || fail "no screenshot"
  [[ -n ${VANDREL_E2E_SHOT:-} ]] && cp "$work/$1.png" "${VANDREL_E2E_SHOT%.png}-$1.png"
  return 0
}

# The colour of one pixel of the window, as #rrggbb.
pixel() {
  convert "$work/$1.png" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f' | sed 's/^/#/'
}

# Waits until the page has drawn its frame.
wait_for_page() {
  local waited=0
  while :; do
    shot "$1"
    local colours
    colours=$(convert "$work/$1.png" -format '%k' info:)
    ((colours >= 16)) && break
    ((waited++ < 100)) || fail "the window stayed blank"
    sleep 0.2
  done
  sleep 1
}

move() { xdotool mousemove --sync $((x0 + $1)) $((y0 + $2)); sleep 0.3; }
click_at() { move "$1" "$2"; xdotool click "${3:-1}"; sleep 0.3; }

# Waits for a line "<prefix><text>" on the host's standard error.
wait_for_line() {
  local waited=0
  until grep -qF -- "$1" "$work/err.$2"; do
    kill -0 "$pid" 2>/dev/null || fail "the host ended"
    ((waited++ < 150)) || fail "no '$1'"
    sleep 0.1
  done
}
# Waits until the host's standard error holds n lines starting with the text.
wait_for_lines() {
  local waited=0
  until (($(grep -c -F -- "$1" "$work/err.$3") >= $2)); do
    ((waited++ < 150)) || fail "fewer than $2 lines '$1'"
    sleep 0.1
  done
}
wait_for_dialog() { wait_for_line "scripted dialog: $1" "$2"; }
wait_for_page_dialog() { wait_for_line "page dialog: $1" "$2"; }

wait_for_file() {
  local waited=0
  until [[ -s $1 ]]; do
    ((waited++ < 150)) || fail "$1 was not written"
    sleep 0.1
  done
}

probe() {
  local dir=$work/probe waited=0
  rm -f "$dir/probe.out"
  printf '%s' "$1" >"$dir/probe.js.part" && mv "$dir/probe.js.part" "$dir/probe.js"
  until [[ -f $dir/probe.out ]]; do
    ((waited++ < 150)) || fail "the page did not answer the probe: $1"
    sleep 0.05
  done
  cat "$dir/probe.out"
}

# Polls a probe until it answers exactly the expected JSON.
wait_for_probe() {
  local waited=0 got
  until got=$(probe "$1") && [[ $got == "$2" ]]; do
    ((waited++ < 100)) || fail "waited for $1 to be $2; it is $got"
    sleep 0.2
  done
}

# The middle of the first shown element that matches the selector and, when
# given, holds the text, scrolled into view as a browser driver does; "x y"
# in window pixels.
element_middle() {
  local selector=${1//\'/\\\'} text=${2:-}
  text=${text//\'/\\\'}
  probe "(() => {
    const hit = [...document.querySelectorAll('$selector')].find((e) =>
      e.getClientRects().length > 0 && e.textContent.includes('$text'));
    if (!hit) return null;
    hit.scrollIntoView({ block: 'nearest' });
    const r = hit.getBoundingClientRect();
    return Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2);
  })()" | tr -d '"'
}

click_element() {
  local at
  at=$(element_middle "$1" "${2:-}")
  [[ $at != null && -n $at ]] || fail "no element '$1' ${2:+holding '$2'} to click"
  # shellcheck disable=SC2086
  click_at $at "${3:-1}"
}

menu_entry() {
  local at
  at=$(element_middle '.menu-trigger' "$1")
  [[ $at != null && -n $at ]] || fail "no menu '$1'"
  # shellcheck disable=SC2086
  move $at
  wait_for_probe "document.getElementById('$2')?.getClientRects().length > 0" true
  click_element "#$2"
  sleep 0.3
  move 640 500
}
