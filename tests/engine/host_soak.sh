#!/usr/bin/env bash
# One run of the soak host on a virtual display of its own in a private
# session: prints each instance's line as the page hands it over and ends when
# the page says it is done. Fails, with the host's last words, when the host or
# its web process ends first or nothing comes for ten minutes.
#   host_soak.sh <soak host> <cases.json> <instances per lane> <lanes>
set -uo pipefail
source "$(dirname "$0")/../../src/framework/testing/private_session.sh"
fail() {
  echo "FAIL: $*" >&2
  tail -n 15 "$work/err" >&2
  exit 1
}

if [[ -z ${SOAK_INNER:-} ]]; then
  private_session
  SOAK_INNER=1 with_virtual_display bash "$0" "$@"
  exit $?
fi
work=$E2E_WORK
"$1" "$2" "$3" "$4" >"$work/out" 2>"$work/err" &
host=$!
at_exit "kill -KILL $host 2>/dev/null"

printed=0 quiet_since=$SECONDS
while ! grep -q '^SOAK-DONE$' "$work/out"; do
  lines=$(grep -c '^SOAK ' "$work/out")
  if ((lines > printed)); then
    grep '^SOAK ' "$work/out" | sed -n "$((printed + 1)),${lines}p" | cut -c6-
    printed=$lines quiet_since=$SECONDS
  fi
  grep -q "the page's web process ended" "$work/err" && fail "the web process ended after $printed instances"
  kill -0 "$host" 2>/dev/null || fail "the host ended after $printed instances"
  ((SECONDS - quiet_since < 600)) || fail "no instance for ten minutes after $printed"
  sleep 0.2
done
grep '^SOAK ' "$work/out" | sed -n "$((printed + 1)),\$p" | cut -c6-
