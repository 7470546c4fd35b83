#!/usr/bin/env bash
# One run of the soak host on a virtual display of its own in a private
# session: prints each instance's line once the page says it is done. Fails,
# with the host's last words, when the host or its web process ends first or
# nothing comes for ten minutes.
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

# The lines are printed once the page is done; until then the output file is
# polled for the end, a host or web process that ended, and progress.
seen=0 quiet_since=$SECONDS
until grep -q '^SOAK-DONE$' "$work/out"; do
  grep -q "the page's web process ended" "$work/err" && fail "the web process ended after $seen instances"
  kill -0 "$host" 2>/dev/null || fail "the host ended after $seen instances"
  count=$(grep -c '^SOAK ' "$work/out")
  ((count > seen)) && seen=$count quiet_since=$SECONDS
  ((SECONDS - quiet_since < 600)) || fail "no instance for ten minutes after $seen"
  sleep 0.2
done
grep '^SOAK ' "$work/out" | cut -c6-
