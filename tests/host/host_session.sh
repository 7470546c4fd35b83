# Sourced by the host's end-to-end scripts: one start of the real host window
# under a virtual display, driven with xdotool like a user, with the native
# dialogs and downloads answered from "$work/answers.json".
#   in_virtual_display "$0" "$@"   re-runs the script on a display of its own in a private session
#   start_host <n> / stop_host      one start; its output in $work/out.<n>, $work/err.<n>
#   find_window, shot, pixel, move, click_at, wait_for_page
#   wait_for_dialog <text> <n>      a scripted native dialog was asked
#   wait_for_page_dialog <text> <n> WebKitGTK showed the page's own alert/confirm/prompt
#   probe <js expression>           its JSON value, read in the page (see page_probe.h)
#   wait_for_probe <js> <json>      polls the probe until it answers that value
#   click_element <selector> [text] a real click on the middle of that element, once it is shown
#   menu_entry <menu> <entry id>    hovers the menu open and clicks the entry
#   full_folder <file>...           a folder with no byte left that holds copies of the files
# Every wait polls for the condition it names with one deadline, generous so
# that a busy machine only makes a run slower, and a failure says what was
# awaited and what was seen last.
title='Vandrel — 2D Heat Transfer Analysis'
host_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$host_lib/../../src/framework/testing/private_session.sh"
patience=90

# The host's last words go with the failure.
fail() {
  echo "FAIL: $*" >&2
  [[ -n ${work:-} ]] && tail -n 15 "$work"/err.* >&2 2>/dev/null
  # A display that went away is the server's story, not the host's.
  xdpyinfo >/dev/null 2>&1 ||
    echo "the display ${DISPLAY:-} does not answer; its server said: $(tail -n 5 "${work:-.}/display.log" 2>/dev/null)" >&2
  exit 1
}

# Call first with the script's own path and arguments; returns only inside.
in_virtual_display() {
  local script=$1
  shift
  if [[ -z ${E2E_INNER:-} ]]; then
    private_session
    mkdir -p "$work/models" "$work/out" "$work/probe" "$work/bin"
    E2E_INNER=1 with_virtual_display bash "$script" "$@"
    exit $?
  fi
  work=$E2E_WORK
  # With the steps the script adds (a mount, a server), not in their place.
  at_exit 'kill -KILL $pid $closing 2>/dev/null'
}

# Runs the check (a command) until it succeeds. The check leaves what it saw
# in $seen for the failure message.
seen=
# A long wait is logged on standard error (standard output carries the
# values some waits return), which tells where a slow run spends its time.
poll() {
  local what=$1 started=$SECONDS
  local deadline=$((started + patience))
  shift
  seen=
  until "$@"; do
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || fail "the host ended while waiting for $what; saw ${seen:-nothing}"
    ((SECONDS < deadline)) || fail "waited $patience s for $what; saw ${seen:-nothing}"
    sleep 0.1
  done
  ((SECONDS - started < 10)) || echo "waited $((SECONDS - started)) s for $what" >&2
}

pid=
closing=
# What the host is started through (a change of user), empty for none; it must exec the host.
host_runner=()
start_host() {
  rm -f "$work/probe/probe.js" "$work/probe/probe.out"
  PATH="$work/bin:$PATH" "${host_runner[@]}" "$exe" "$work/answers.json" "$work/probe" >"$work/out.$1" 2>"$work/err.$1" &
  pid=$!
}

process_gone() { ! kill -0 "$1" 2>/dev/null; }
stop_host() {
  closing=$pid
  pid=
  kill -TERM "$closing" 2>/dev/null
  poll "the host to close after SIGTERM" process_gone "$closing"
  wait "$closing" 2>/dev/null
  closing=
}

wid=
x0=0
y0=0
find_window() {
  wid=$(shown_window "$title" "$patience") || fail "no window titled '$title' within $patience s"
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

# A new shot named $1 whose pixel ($2, $3) has (or, with "!", has not) the colour $4.
shot_pixel_is() {
  shot "$1"
  seen=$(pixel "$1" "$2" "$3")
  if [[ $4 == '!'* ]]; then [[ $seen != "${4#!}" ]]; else [[ $seen == "$4" ]]; fi
}
wait_for_pixel() { poll "pixel ($2, $3) of the window to be $4" shot_pixel_is "$@"; }

# The start-up has run to its last step (the status bar, after the menus and
# the language buttons) and the window shows a drawn page, not one flat colour.
page_started() {
  seen=$(probe "[document.readyState, document.querySelectorAll('.menu-trigger').length, document.getElementById('status-message')?.textContent]")
  [[ $seen =~ ^\[\"complete\",[1-9][0-9]*,\"[^\"] ]]
}
page_drawn() {
  shot "$1"
  seen="$(convert "$work/$1.png" -format '%k' info:) colours"
  ((${seen% *} >= 16))
}
wait_for_page() {
  poll "the page to start" page_started
  poll "a drawn page in the window" page_drawn "$1"
}

# A drop-down list of the window (a <select>'s popup) is shown.
popup_shown() {
  local window
  seen='no drop-down list'
  for window in $(xdotool search --onlyvisible --maxdepth 1 --class 'app.vandrel.desktop' 2>/dev/null); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_COMBO' && return 0
  done
  return 1
}
wait_for_popup() { poll "a drop-down list to open" popup_shown; }

move() { xdotool mousemove --sync $((x0 + $1)) $((y0 + $2)); }
click_at() { move "$1" "$2"; xdotool click "${3:-1}"; }

# A line "<prefix><text>" on the host's standard error, at least n times.
lines_logged() {
  seen="$(grep -c -F -- "$1" "$work/err.$3") such lines; last line: $(tail -n 1 "$work/err.$3")"
  ((${seen%% *} >= $2))
}
wait_for_lines() { poll "$2 lines '$1' from the host" lines_logged "$@"; }
wait_for_line() { wait_for_lines "$1" 1 "$2"; }
wait_for_dialog() { wait_for_line "scripted dialog: $1" "$2"; }
wait_for_page_dialog() { wait_for_line "page dialog: $1" "$2"; }

file_written() {
  seen="$(stat -c %s "$1" 2>/dev/null || echo no) bytes"
  [[ -s $1 ]]
}
wait_for_file() { poll "$1 to be written" file_written "$1"; }

# Waits until the file holds exactly the expected file's bytes.
same_file() {
  seen=$(head -c 300 "$1" 2>/dev/null)
  cmp -s "$1" "$2"
}
wait_for_same_file() { poll "$1 to hold the bytes of $2" same_file "$@"; }

# Sets $full to a folder on a small file system of its own that holds copies
# of the files and has no byte left, as a full disk does; gone at exit. The
# mount needs root: where it cannot be made, the caller is told so.
full=
full_folder() {
  full=$(mktemp -d /tmp/vandrel-full-XXXXXX)
  at_exit "umount -l '$full' 2>/dev/null; rmdir '$full'"
  mount -t tmpfs -o size=16k tmpfs "$full" 2>/dev/null || return 1
  cp "$@" "$full/"
  head -c 65536 /dev/zero >"$full/filler" 2>/dev/null
  return 0
}

probe() {
  local dir=$work/probe
  rm -f "$dir/probe.out"
  printf '%s' "$1" >"$dir/probe.js.part" && mv "$dir/probe.js.part" "$dir/probe.js"
  local deadline=$((SECONDS + patience))
  until [[ -f $dir/probe.out ]]; do
    [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null || fail "the host ended before it answered the probe: $1"
    ((SECONDS < deadline)) || fail "the page did not answer the probe within $patience s: $1"
    sleep 0.05
  done
  cat "$dir/probe.out"
}

probe_is() {
  seen=$(probe "$1")
  [[ $seen == "$2" ]]
}
wait_for_probe() { poll "$1 to be $2" probe_is "$@"; }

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
element_found() {
  seen=$(element_middle "$1" "${2:-}")
  [[ $seen != null && -n $seen ]]
}
# Sets $at to the middle of the element once it is shown.
at=
wait_for_element() {
  poll "an element '$1'${2:+ holding '$2'}" element_found "$1" "${2:-}"
  at=$seen
}

click_element() {
  wait_for_element "$1" "${2:-}"
  # shellcheck disable=SC2086
  click_at $at "${3:-1}"
}

menu_entry() {
  wait_for_element '.menu-trigger' "$1"
  # shellcheck disable=SC2086
  move $at
  wait_for_probe "document.getElementById('$2')?.getClientRects().length > 0" true
  click_element "#$2"
  move 640 500
}
