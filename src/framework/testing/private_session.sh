# Sourced by the host's end-to-end scripts: gives the run a private home, XDG
# folders and work folder, so a test never touches the user's data and two
# runs in parallel never share local storage. Removed when the script exits.
private_session() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export E2E_WORK=$work HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
