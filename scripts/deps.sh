#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet,
# and keeps the servers that the tests start themselves from starting at boot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
build=${QUORVANE_BUILD_DIR:-$(dirname "$here")/build}
# The package tool's own output goes to a log in the build folder; a run
# shows a few lines of progress, and a failure names the log.
log=$build/packages.log
# Remembers the notes already given, so that one is not repeated on every run.
notes_shown=$build/notes-shown
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
# On Debian, root rights through sudo come from the group sudo (admin and
# wheel elsewhere). The sudoers file itself is not readable by the user.
in_sudo_group() {
  local group
  for group in $(id -nG 2>/dev/null); do
    case "$group" in sudo | admin | wheel) return 0 ;; esac
  done
  return 1
}
missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  installed "$pkg" || missing+=("$pkg")
done < "$here/packages.txt"

# The tests run their own mail server and proxy on ports of their own; the
# system services these packages bring are not wanted (the package that ships
# the service, and the service).
test_servers=(dovecot-core:dovecot tinyproxy:tinyproxy)
starts_at_boot() {
  if command -v systemctl >/dev/null 2>&1 && [ "$(systemctl is-enabled "$1" 2>/dev/null)" = enabled ]; then
    return 0
  fi
  compgen -G "/etc/rc[2-5].d/S[0-9][0-9]$1" >/dev/null
}
# Whether the note named by the argument was given before in this build folder.
note_given() {
  [ -f "$notes_shown" ] && grep -qxF "$1" "$notes_shown"
}
# Prints the note named by its first argument (the rest is the text) and
# remembers that it was given.
note() {
  local key=$1
  shift
  echo "$@" >&2
  mkdir -p "$build" && echo "$key" >> "$notes_shown"
}
# A service that this run installs (below) is disabled again. One that was there
# before may be the user's own server: it is left alone, with a word on how
# to disable it when the user does not need it, in a form the user can run.
# The note is given once, and sudo is asked whether it serves the user only
# for a note that is given: sudo reports each call of a user outside the
# sudoers file (and by default mails the administrator about it).
services=()
for entry in "${test_servers[@]}"; do
  pkg=${entry%%:*} service=${entry#*:}
  if installed "$pkg"; then
    if starts_at_boot "$service" && ! note_given "$service-starts-at-boot"; then
      disable=(systemctl disable --now "$service")
      if [ "$(id -u)" -eq 0 ]; then
        how="(if you do not use it either:  $(shell_quote "${disable[@]}"))."
      elif command -v sudo >/dev/null 2>&1 && { in_sudo_group || sudo -n true >/dev/null 2>&1; }; then
        how="(if you do not use it either:  $(shell_quote sudo "${disable[@]}"))."
      else
        how="(if you do not use it either, run as root:  $(shell_quote "${disable[@]}"))."
      fi
      note "$service-starts-at-boot" \
        "Note: the system service $service starts at boot; the tests do not need it" "$how"
    fi
  else
    services+=("$service")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# What is left to do needs root: as root it is done directly, otherwise
# through sudo. Without sudo, say what to run as root instead (and the
# second argument, when given, after that).
cannot_sudo() {
  echo "$1" >&2
  echo "Run these commands as root (for example after \"su -\"):" >&2
  echo "    apt-get update" >&2
  echo "    $(shell_quote apt-get install -y --no-install-recommends "${missing[@]}")" >&2
  if [ ${#services[@]} -gt 0 ]; then
    echo "    $(shell_quote systemctl disable --now "${services[@]}")" >&2
  fi
  echo "then run your command (./scripts/run.sh or ./scripts/test.sh) again." >&2
  if [ $# -gt 1 ]; then
    echo "$2" >&2
  fi
  echo "The package list is $here/packages.txt." >&2
  exit 1
}
# sudo drops most of the environment: the front end is passed to apt through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    cannot_sudo "Installing the packages the program needs takes root rights, and sudo is not installed."
  fi
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  # "sudo -v" would ask for a password whenever one of the user's sudo rules
  # wants one, even when another lets him run everything without. So first ask
  # sudo, without letting it prompt, to run apt-get the way the installation
  # does; only when that needs a password is it asked for, once: later sudo
  # calls reuse what sudo remembers. Without a terminal to ask on, sudo
  # says a password is required whether or not it would then give root
  # rights: the user's groups tell whether coming back on a terminal helps.
  if ! sudo -n "${as_root[@]:1}" apt-get --version >/dev/null 2>&1; then
    if ! { : </dev/tty; } 2>/dev/null; then
      if in_sudo_group; then
        cannot_sudo "Installing the packages the program needs takes root rights: sudo wants $(id -un)'s password for it, and there is no terminal to ask for it on (run your command on a terminal instead)."
      fi
      cannot_sudo "Installing the packages the program needs takes root rights, and $(id -un) is not in the group sudo, which is what gives root rights through sudo on Debian." \
        "If a sudo rule of your own names you, run your command on a terminal: sudo asks for your password there."
    fi
    # A user whom sudo gives no rights may be refused without being asked.
    echo "Installing the packages the program needs takes root rights; sudo may ask for your password."
    if ! sudo -v || ! sudo -n "${as_root[@]:1}" apt-get --version >/dev/null 2>&1; then
      cannot_sudo "Installing the packages the program needs takes root rights, and sudo did not give them to $(id -un)."
    fi
  fi
fi

mkdir -p "$build"
: > "$log"
# Runs one step of the installation as root with its output in the log;
# a failure shows the log's last lines and stops.
step() {
  local what=$1
  shift
  printf '  %s ... ' "$what"
  echo "### $(shell_quote "$@")" >> "$log"
  if "${as_root[@]}" "$@" >> "$log" 2>&1 </dev/null; then
    echo done
  else
    echo failed
    echo "The package installation failed. The last lines of its log $log:" >&2
    tail -n 15 "$log" | sed 's/^/    /' >&2
    exit 1
  fi
}
echo "Installing ${#missing[@]} Debian packages (the package tool's output is in $log):"
step "updating the package lists" apt-get update
step "downloading the packages" apt-get install -y --download-only --no-install-recommends "${missing[@]}"
step "unpacking and setting them up" apt-get install -y --no-install-recommends "${missing[@]}"
for service in "${services[@]}"; do
  if starts_at_boot "$service"; then
    echo "Disabling the system service $service (the tests start their own)."
    "${as_root[@]}" systemctl disable "$service" >/dev/null 2>&1 ||
      "${as_root[@]}" update-rc.d "$service" disable >/dev/null 2>&1 || true
    if starts_at_boot "$service"; then
      echo "The system service $service could not be disabled; it will start at boot." >&2
    fi
  fi
  "${as_root[@]}" service "$service" stop >/dev/null 2>&1 || true
done
