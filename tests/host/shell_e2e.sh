#!/usr/bin/env bash
# The page shell in the real host window, driven with xdotool like a user:
#   shell_e2e.sh <shell e2e host>
# File ▸ Open… then File ▸ Save As… through the scripted dialogs writes the
# opened project again; File ▸ New answered Cancel keeps it; after the window
# is closed, a second start offers the autosaved session, and Restore brings
# it back. On a disk with no room left, Save As and Export THERM XML over good
# files keep them byte for byte, leave nothing beside them and say why in
# the status line, until a Save As that works. Started as an unprivileged
# user, Save As over a read-only project, to another user's link in a shared
# sticky folder, or over a sparse project on a full disk keeps the file and
# says why; into an append-only folder it writes the project in place with no
# set-id bit and no spare name.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host_session.sh"
in_virtual_display "$0" "$@"

cp "$here/wall.vandra.json" "$work/models/wall.vandra.json"
printf '{"regions":[]}\n' >"$work/models/good.vandra.json"
printf '<THERM-XML/>\n' >"$work/models/good.thmx"
full_answers=
if full_folder "$work/models/good.vandra.json" "$work/models/good.thmx"; then
  full_answers=", \"$full/good.vandra.json\", \"$full/good.thmx\", \"$work/out/after-full.vandra.json\""
else
  echo "note: no file system could be mounted here, so the full-disk steps are left out" >&2
fi
cat >"$work/answers.json" <<JSON
["$work/models/wall.vandra.json", "$work/out/saved.vandra.json", false, "$work/out/after-new.vandra.json"$full_answers]
JSON

banner=#e8b930
banner_shown() { probe "document.querySelector('.recovery-banner') !== null"; }

# ---- First start: open, save as, new (cancelled), save as ----
start_host 1
find_window
wait_for_page first
# The offer is made early in the start-up, so a started page would show it.
[[ $(banner_shown) == false && $(pixel first 640 5) != "$banner" ]] || fail "a recovery banner at the first start"

# The status line counts the regions once the opened project is in.
probe "document.getElementById('status-message').textContent = ''" >/dev/null
menu_entry File btn-load
wait_for_dialog 'open Open Vandra Project' 1
wait_for_probe "document.getElementById('status-message').textContent" '"Regions: 2"'
menu_entry File btn-save-as
wait_for_dialog 'save Save Vandra Project' 1
wait_for_file "$work/out/saved.vandra.json"

# The host answers its dialogs in turn, so the Save As that follows the
# cancelled New sees the page after the Cancel.
menu_entry File btn-new
wait_for_dialog 'confirm Discard current project?' 1
menu_entry File btn-save-as
wait_for_file "$work/out/after-new.vandra.json"
shot after

node "$here/check_shell_e2e.mjs" "$work/models/wall.vandra.json" "$work/out/saved.vandra.json" "$work/out/after-new.vandra.json" ||
  fail "the saved projects differ from the opened one"

dialogs=4
if [[ -n $full_answers ]]; then
  no_room() { printf '"⚠ failed to write file at path: %s with error: No space left on device (os error 28)"' "$full/$1"; }
  menu_entry File btn-save-as
  wait_for_probe "document.getElementById('status-message').textContent" "$(no_room good.vandra.json)"
  menu_entry File btn-export-thmx
  wait_for_probe "document.getElementById('status-message').textContent" "$(no_room good.thmx)"
  for file in good.vandra.json good.thmx; do
    cmp -s "$work/models/$file" "$full/$file" || fail "$file changed on the full disk: $(head -c 200 "$full/$file")"
  done
  [[ $(ls -A "$full" | tr '\n' ' ') == 'filler good.thmx good.vandra.json ' ]] || fail "the full folder holds $(ls -A "$full")"
  # A save that works: the failure above no longer holds.
  menu_entry File btn-save-as
  wait_for_file "$work/out/after-full.vandra.json"
  wait_for_probe "document.getElementById('status-message').textContent" '""'
  dialogs=7
fi
grep -c '^scripted dialog: ' "$work/err.1" | grep -qx $dialogs || { cat "$work/err.1" >&2; fail "not exactly $dialogs dialogs"; }
stop_host

# ---- Second start: the session closed above is offered back ----
# Each start reads the answers afresh.
printf '["%s"]\n' "$work/out/restored.vandra.json" >"$work/answers.json"
start_host 2
find_window
wait_for_page second
[[ $(banner_shown) == true ]] || fail "no recovery banner after a close"
wait_for_pixel second 640 5 "$banner"
# Restore, then Save As writes the restored project.
click_element '.recovery-restore'
wait_for_probe "document.querySelector('.recovery-banner') === null" true
wait_for_pixel restored 640 5 "!$banner"
menu_entry File btn-save-as
wait_for_file "$work/out/restored.vandra.json"
node "$here/check_shell_e2e.mjs" "$work/models/wall.vandra.json" "$work/out/restored.vandra.json" ||
  fail "the restored project differs from the closed one"
stop_host

# ---- Third start, as a user who may read the project but not write it ----
# Root may write any file, so only another user shows the refusal.
if [[ $EUID == 0 ]]; then
  locked=$work/models/locked.vandra.json
  cp "$work/models/wall.vandra.json" "$locked"
  # Another user's link in a folder everyone may write, like /tmp, aimed at
  # the user's own project.
  mine=$work/models/mine.vandra.json
  cp "$work/models/wall.vandra.json" "$mine"
  planted=$work/shared/report.vandra.json
  answers=("$locked" "$planted" "$work/models/wall.vandra.json")
  # The user's sparse project with a second name, on a disk without room for
  # its holes: it is written in place, and the project saved needs more than
  # the one block its old header takes.
  sparse=
  printf 'OLD-HEADER' >"$work/models/sparse.vandra.json"
  truncate -s 200K "$work/models/sparse.vandra.json"
  if full_folder "$work/models/sparse.vandra.json"; then
    sparse=$full/sparse.vandra.json
    ln "$sparse" "$full/sparse-link.vandra.json"
    chown nobody:nogroup "$full" "$sparse"
    answers+=("$sparse")
  else
    echo "note: no file system could be mounted here, so the sparse project on a full disk is left out" >&2
  fi
  # The user's set-id project in an append-only folder: written in place.
  kept=$work/kept
  mkdir "$kept"
  printf '{"regions":[]}\n' >"$kept/log.vandra.json"
  chown -R nobody:nogroup "$work"
  chmod 0444 "$locked"
  chmod 4755 "$kept/log.vandra.json"
  if chattr +a "$kept" 2>/dev/null; then
    at_exit "chattr -a '$kept'"
    answers+=("$kept/log.vandra.json")
  else
    echo "note: this file system has no append-only folders, so that save is left out" >&2
    kept=
  fi
  node -e 'console.log(JSON.stringify(process.argv.slice(1)))' "${answers[@]}" >"$work/answers.json"
  mkdir "$work/shared"
  chmod 1777 "$work/shared"
  ln -s "$mine" "$planted"
  chown -h 12345:12345 "$planted"
  host_runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  start_host 3
  find_window
  wait_for_page third
  # The offer of the session closed above covers the menus.
  click_element '.recovery-dismiss'
  wait_for_probe "document.querySelector('.recovery-banner') === null" true
  menu_entry File btn-save-as
  wait_for_probe "document.getElementById('status-message').textContent" \
    "\"⚠ failed to open file at path: $locked with error: Permission denied (os error 13)\""
  shot locked
  cmp -s "$locked" "$work/models/wall.vandra.json" || fail "the read-only project changed: $(head -c 200 "$locked")"
  [[ $(stat -c '%a %U' "$locked") == '444 nobody' ]] || fail "the read-only project is now $(stat -c '%a %U' "$locked")"
  menu_entry File btn-save-as
  wait_for_probe "document.getElementById('status-message').textContent" \
    "\"⚠ failed to open file at path: $planted with error: Permission denied (os error 13)\""
  cmp -s "$mine" "$work/models/wall.vandra.json" || fail "the project behind the planted link changed: $(head -c 200 "$mine")"
  [[ -L $planted ]] || fail "the planted link is gone"
  menu_entry File btn-load
  wait_for_probe "document.getElementById('status-message').textContent" '"Regions: 2"'
  if [[ -n $sparse ]]; then
    menu_entry File btn-save-as
    wait_for_probe "document.getElementById('status-message').textContent" \
      "\"⚠ failed to write file at path: $sparse with error: No space left on device (os error 28)\""
    cmp -s "$sparse" "$work/models/sparse.vandra.json" || fail "the sparse project changed: $(head -c 200 "$sparse")"
    [[ $(ls -A "$full" | tr '\n' ' ') == 'filler sparse-link.vandra.json sparse.vandra.json ' ]] ||
      fail "the full folder holds $(ls -A "$full")"
  fi
  if [[ -n $kept ]]; then
    menu_entry File btn-save-as
    # Read until it parses: written in place, the file is whole only at the end.
    holds_opened() { node "$here/check_shell_e2e.mjs" "$work/models/wall.vandra.json" "$1" 2>/dev/null; }
    poll "$kept/log.vandra.json to hold the opened project" holds_opened "$kept/log.vandra.json"
    [[ $(stat -c '%a' "$kept/log.vandra.json") == 755 ]] || fail "the saved project is $(stat -c '%a' "$kept/log.vandra.json")"
    [[ $(ls -A "$kept") == log.vandra.json ]] || fail "the append-only folder holds $(ls -A "$kept")"
  fi
  stop_host
else
  echo "note: not run as root, so the start as another user is left out" >&2
fi
echo "PASS"
