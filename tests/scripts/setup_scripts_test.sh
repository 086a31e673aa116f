#!/usr/bin/env bash
# Tests of the set-up scripts (scripts/build.sh, scripts/deps.sh) in a copy
# of them under a folder whose path holds a blank, a quote and "$", with the
# system tools they call (sudo, apt-get, dpkg-query, systemctl, id) replaced
# by stand-ins. Usage: setup_scripts_test.sh <case>; the cases are below.
# The scripts run as a normal user: as root they run as "nobody".
#
# Nothing of the caller's environment reaches the scripts or the stand-ins:
# not the QUORVANE_BUILD_DIR, QUORVANE_SANITIZE or CMAKE_BUILD_TYPE of the
# caller's own build (the scripts would write into that folder), nor STUB_*,
# a BASH_ENV, a CDPATH, the locale or a PATH of his. The test starts again in
# an empty environment with the system's PATH; below it sets HOME, SHELL (the
# shell that script(1) runs the scripts in) and STUB_LOG, and each case the
# STUB_* it needs. Everything is written into its own temporary folder.
if [ "${1:-}" != --in-empty-environment ]; then
  exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin /bin/bash "$0" --in-empty-environment "$@"
fi
shift
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/tests/scripts/stubs.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d /tmp/quorvane-scripts.XXXXXX)
# A case may leave a folder without write permission behind when it fails.
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
export HOME="$tmp" SHELL=/bin/bash
# The clone's parent folder: blank, quote, "$" and command substitutions
# that must never run.
parent="$tmp/my wo'rk \$HOME \$(touch pwned) \`touch pwned\`"
clone="$parent/quorvane"
mkdir -p "$clone/scripts"
cp "$source_dir/scripts/build.sh" "$source_dir/scripts/deps.sh" "$source_dir/scripts/common.sh" "$clone/scripts/"
write_stubs "$tmp/bin"
export STUB_LOG="$tmp/state/calls" PATH="$tmp/bin:$PATH"
mkdir -p "$tmp/state"

if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  as_user_words=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$tmp")
  as_user() { "${as_user_words[@]}" "$@"; }
  give_to_user() { chown -R 65534:65534 "$@"; }
else
  user=$(id -un)
  as_user_words=()
  as_user() { "$@"; }
  give_to_user() { :; }
fi

# Runs scripts/deps.sh as the user; its output goes to $tmp/out, its exit
# status to $status. With "terminal" it runs on a terminal where the answer
# to a password prompt is typed; with "root" it runs as root (only when the
# test itself does).
status=0
run_deps() {
  give_to_user "$tmp"
  status=0
  if [ "${1:-}" = root ]; then
    (cd "$tmp" && setsid -w bash "$clone/scripts/deps.sh") > "$tmp/out" 2>&1 </dev/null || status=$?
  elif [ "${1:-}" = terminal ]; then
    printf 'secret\n' | (cd "$tmp" && script -qec "$(printf '%q ' "${as_user_words[@]}" bash "$clone/scripts/deps.sh")" /dev/null) \
      > "$tmp/out" 2>&1 || status=$?
  else
    (cd "$tmp" && as_user setsid -w bash "$clone/scripts/deps.sh") > "$tmp/out" 2>&1 </dev/null || status=$?
  fi
}
show() { echo "--- output:"; cat "$tmp/out"; echo "--- calls:"; cat "$STUB_LOG" 2>/dev/null || true; }
expect() { grep -qF -- "$1" "$tmp/out" || { show; fail "the output does not say: $1"; }; }
never() { if grep -qF -- "$1" "$tmp/out"; then show; fail "the output says: $1"; fi; }
# How many calls in the log start with $1.
calls() { grep -c -- "^$1" "$STUB_LOG" 2>/dev/null || true; }

case "$1" in
RepairCommandIsQuoted)
  # A build folder the user cannot write: the printed repairs, run as
  # printed (sudo a stand-in that runs the command), act on it alone.
  mkdir -p "$clone/build/sub" "$tmp/my" "$parent/work"
  touch "$clone/build/sub/file" "$tmp/my/keep" "$parent/work/keep"
  if [ "$(id -u)" -eq 0 ]; then
    give_to_user "$tmp/my" "$parent/work" "$clone/scripts"
  else
    chmod 555 "$clone/build/sub"
  fi
  status=0
  (cd "$parent" && as_user bash "$clone/scripts/build.sh") > "$tmp/out" 2>&1 </dev/null || status=$?
  [ "$status" -eq 1 ] || { show; fail "build.sh went on with a foreign build folder"; }
  expect "belongs to another user"
  chown_cmd=$(sed -n 's/^Give the build folder back to yourself with:  //p' "$tmp/out")
  rm_cmd=$(sed -n 's/^(or remove it with:  \(.*\))$/\1/p' "$tmp/out")
  [ -n "$chown_cmd" ] && [ -n "$rm_cmd" ] || { show; fail "no repair command printed"; }
  # The words each command is made of, as the shell reads them.
  words() { (sudo() { printf '%s\n' "$@"; }; eval "$1"); }
  [ "$(words "$chown_cmd")" = "$(printf '%s\n' chown -R "$user:" "$clone/build")" ] ||
    fail "the chown command is read as other words: $chown_cmd"
  [ "$(words "$rm_cmd")" = "$(printf '%s\n' rm -rf "$clone/build")" ] ||
    fail "the rm command is read as other words: $rm_cmd"
  chmod -R u+w "$clone/build"
  (cd "$parent" && sudo() { "$@"; } && eval "$rm_cmd")
  [ ! -e "$clone/build" ] || fail "the build folder is still there after: $rm_cmd"
  for kept in "$tmp/my/keep" "$parent/work/keep" "$clone/scripts/build.sh"; do
    [ -e "$kept" ] || fail "$kept was removed by: $rm_cmd"
  done
  if find "$tmp" / -maxdepth 1 -name pwned | grep -q .; then fail "a command in the path was run"; fi
  ;;

PasswordOnlyWhenSudoWantsOne)
  # sudo that lets the user install without a password is never asked for
  # one; one that wants a password asks once, on a terminal. Without a
  # terminal the commands to run as root are printed, and only a user whom
  # a sudo group gives root rights is told to come back on a terminal. On a
  # terminal the user is told that sudo may ask for the password: sudo
  # refuses a user it gives no rights without asking.
  echo quorvane-stub-package > "$clone/scripts/packages.txt"
  export STUB_INSTALLED="dovecot-core tinyproxy"
  as_root="    apt-get install -y --no-install-recommends quorvane-stub-package"
  may_ask="takes root rights; sudo may ask for your password."
  refused="sudo did not give them to $user"
  no_tty="there is no terminal to ask for it on (run your command on a terminal instead)"
  no_group="is not in the group sudo, which is what gives root rights through sudo on Debian"
  own_rule="If a sudo rule of your own names you, run your command on a terminal: sudo asks for your password there."
  # The groups are separated by commas; "says" by "|".
  #  sudo      groups       terminal  status  sudo -v  password prompts  apt-get install runs  says
  cases=(
    "nopasswd  sudo         no        0       0        0                 2                     Installing 1 Debian packages"
    "nopasswd  users        no        0       0        0                 2                     Installing 1 Debian packages"
    "nopasswd  sudo         yes       0       0        0                 2                     Installing 1 Debian packages"
    "password  sudo         yes       0       1        1                 2                     $may_ask"
    "password  users        yes       0       1        1                 2                     $may_ask"
    "password  sudo         no        1       0        0                 0                     $no_tty|$as_root"
    "password  users,wheel  no        1       0        0                 0                     $no_tty|$as_root"
    "password  users        no        1       0        0                 0                     $no_group|$as_root|$own_rule"
    "password  sudoers      no        1       0        0                 0                     $no_group|$as_root|$own_rule"
    "refused   users        yes       1       1        1                 0                     $may_ask|$refused|$as_root"
    "norights  users        yes       1       1        0                 0                     $may_ask|$refused|$as_root"
  )
  for c in "${cases[@]}"; do
    read -r mode groups terminal want_status want_validations want_prompts want_installs says <<< "$c"
    rm -rf "$tmp/state" "$clone/build" && mkdir -p "$tmp/state"
    export STUB_SUDO=$mode STUB_GROUPS=${groups//,/ }
    if [ "$terminal" = yes ]; then run_deps terminal; else run_deps; fi
    [ "$status" -eq "$want_status" ] || { show; fail "$mode/$groups/$terminal: exit status $status, not $want_status"; }
    [ "$(calls "sudo -v")" -eq "$want_validations" ] || { show; fail "$mode/$groups/$terminal: sudo -v called $(calls "sudo -v") times"; }
    [ "$(calls "password asked")" -eq "$want_prompts" ] || { show; fail "$mode/$groups/$terminal: password asked $(calls "password asked") times"; }
    [ "$(calls "apt-get install")" -eq "$want_installs" ] || { show; fail "$mode/$groups/$terminal: apt-get install ran $(calls "apt-get install") times"; }
    IFS='|' read -ra texts <<< "$says"
    for text in "${texts[@]}"; do expect "$text"; done
    case "$says" in *"$no_tty"*) ;; *) never "no terminal to ask" ;; esac
  done
  ;;

PackageOutputInALog)
  # The package tool's lines go to a log in the build folder; the run shows a
  # few lines of progress, and a failure names the log and shows its end.
  echo quorvane-stub-package > "$clone/scripts/packages.txt"
  export STUB_INSTALLED="dovecot-core tinyproxy" STUB_SUDO=nopasswd
  run_deps
  [ "$status" -eq 0 ] || { show; fail "the installation failed"; }
  log="$clone/build/packages.log"
  expect "Installing 1 Debian packages (the package tool's output is in $log)"
  expect "unpacking and setting them up ... done"
  [ "$(grep -c Unpacking "$tmp/out")" -eq 0 ] || { show; fail "the package tool's lines are shown"; }
  [ "$(grep -c Unpacking "$log")" -eq 80 ] || fail "the log does not hold the package tool's lines"
  STUB_APT_FAIL=1 run_deps
  [ "$status" -eq 1 ] || { show; fail "a failed installation went on"; }
  expect "failed"
  expect "The package installation failed. The last lines of its log $log:"
  expect "    E: Unable to locate package quorvane-stub-package"
  [ "$(wc -l < "$tmp/out")" -le 25 ] || { show; fail "the failure shows more than the log's end"; }
  ;;

BootServiceNoteGivenOnce)
  # A Dovecot installed before that starts at boot is named once, not on
  # every run, with the command that disables it in the form the user can
  # run: directly as root, through sudo when the user can use it, and
  # otherwise as a command to run as root. A run that does not give the
  # note again asks nothing of sudo. (The row run as root is left out when
  # the test does not run as root.)
  echo bash > "$clone/scripts/packages.txt"
  export STUB_INSTALLED="bash dovecot-core tinyproxy" STUB_ENABLED=dovecot
  #  run as  sudo      groups  says
  cases=(
    "root    password  users   (if you do not use it either:  systemctl disable --now dovecot)."
    "user    nopasswd  users   (if you do not use it either:  sudo systemctl disable --now dovecot)."
    "user    password  sudo    (if you do not use it either:  sudo systemctl disable --now dovecot)."
    "user    password  users   (if you do not use it either, run as root:  systemctl disable --now dovecot)."
  )
  for c in "${cases[@]}"; do
    read -r who mode groups says <<< "$c"
    if [ "$who" = root ] && [ "$(id -u)" -ne 0 ]; then continue; fi
    rm -rf "$tmp/state" "$clone/build" && mkdir -p "$tmp/state"
    export STUB_SUDO=$mode STUB_GROUPS=$groups
    if [ "$who" = root ]; then run_deps root; else run_deps; fi
    [ "$status" -eq 0 ] || { show; fail "$who/$mode/$groups: the run failed"; }
    expect "Note: the system service dovecot starts at boot"
    expect "$says"
    : > "$STUB_LOG"
    if [ "$who" = root ]; then run_deps root; else run_deps; fi
    [ "$status" -eq 0 ] || { show; fail "$who/$mode/$groups: the second run failed"; }
    if grep -q "service dovecot" "$tmp/out"; then show; fail "$who/$mode/$groups: the note is given again"; fi
    [ "$(calls sudo)" -eq 0 ] || { show; fail "$who/$mode/$groups: sudo was called for a note not given again"; }
  done
  ;;

*) fail "unknown case $1" ;;
esac
echo "PASS: $1"
