# Sourced by the host's end-to-end scripts: gives the run a private home, XDG
# folders, GTK settings, work folder and display, so a test never touches the
# user's data and two runs in parallel never share local storage or a window.
# All of it goes when the script exits.
#   private_session                          sets up $work, $HOME and the XDG folders
#   with_virtual_display <command> [args]    runs the command on a display of its own
#   shown_window <title> <seconds>           the id of the first shown window with that title
private_session() {
  work=$(mktemp -d)
  at_exit 'rm -rf "$work"'
  export E2E_WORK=$work HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # A steady caret: a window's picture then changes only with its content.
  mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
  printf '[Settings]\ngtk-cursor-blink = false\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
}

# Xvfb binds a free display number itself and reports it on a descriptor once
# it accepts connections, so tests started side by side never share a display
# (a scan for a free number, as xvfb-run does, races with the next test's).
# Without the server resets each time its last client leaves, and a
# client that connects during the reset is dropped: the host, starting while
# a window search polls, then failed with "cannot open the display".
with_virtual_display() {
  local reported=$work/display
  # Made here, not by the server's redirection, which the loop may outrun.
  : >"$reported"
  Xvfb -displayfd 3 -noreset -screen 0 1600x1000x24 -nolisten tcp 3>"$reported" 2>"$reported.log" &
  local server=$!
  at_exit "kill -TERM $server 2>/dev/null"
  local deadline=$((SECONDS + 60))
  until [[ $(wc -l <"$reported") -ge 1 ]]; do
    if ! kill -0 "$server" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "FAIL: waited for Xvfb to report its display; it said: $(cat "$reported.log")" >&2
      return 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(head -1 "$reported") "$@"
}

# Each look is a search of its own: xdotool ends at once with an X error
# (BadWindow) when a window it is reading goes away, and a starting host makes
# and drops windows, so a failed look is tried again, not taken as the answer.
shown_window() {
  local title=$1 deadline=$((SECONDS + $2)) found
  while :; do
    found=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
    [[ -n $found ]] && { echo "$found"; return 0; }
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

exit_steps=()
at_exit() {
  exit_steps+=("$1")
  trap 'for step in "${exit_steps[@]}"; do eval "$step"; done' EXIT
}
