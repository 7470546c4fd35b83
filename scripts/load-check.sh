#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) under a CPU load it starts itself,
# a busy loop per core, and prints its totals and wall time:
#   bash scripts/load-check.sh two-cores   pinned to cores 0 and 1, a busy loop on each
#   bash scripts/load-check.sh all-cores   on every core, a busy loop on each
# The whole output is kept in build/load-check-<mode>.log. The busy loops end
# with the script, however it ends; its status is the test command's.
set -uo pipefail
cd "$(dirname "$0")/.."

# Each busy loop is pinned to one core of the test command's.
case ${1:-} in
  two-cores)
    cores=(0 1)
    pin=(taskset -c 0,1)
    ;;
  all-cores)
    mapfile -t cores < <(seq 0 $(($(nproc) - 1)))
    pin=()
    ;;
  *)
    echo "usage: bash scripts/load-check.sh two-cores|all-cores" >&2
    exit 2
    ;;
esac
mode=$1

loops=()
trap 'kill "${loops[@]}" 2>/dev/null' EXIT
for core in "${cores[@]}"; do
  taskset -c "$core" bash -c 'while :; do :; done' &
  loops+=($!)
done

mkdir -p build
log=build/load-check-$mode.log
started=$SECONDS
"${pin[@]}" bash scripts/test.sh 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
elapsed=$((SECONDS - started))

echo "load check, $mode (${#cores[@]} busy loops): $(tail -n 1 "$log") in $((elapsed / 60)) min $((elapsed % 60)) s" |
  tee -a "$log"
exit "$status"
