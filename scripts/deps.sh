#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet,
# and keeps the servers that the tests start themselves from starting at boot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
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
# A service that this run installs (below) is disabled again. One that was there
# before may be the user's own server: it is left alone, with a word on how
# to disable it when the user does not need it.
services=()
for entry in "${test_servers[@]}"; do
  pkg=${entry%%:*} service=${entry#*:}
  if installed "$pkg"; then
    if starts_at_boot "$service"; then
      echo "Note: the system service $service starts at boot; the tests do not need it" \
        "(if you do not use it either:  sudo systemctl disable --now $service)." >&2
    fi
  else
    services+=("$service")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# What is left to do needs root: as root it is done directly, otherwise
# through sudo. Without sudo, say what to run as root instead.
cannot_sudo() {
  echo "$1" >&2
  echo "Run these commands as root (for example after \"su -\"):" >&2
  echo "    apt-get update" >&2
  echo "    apt-get install -y --no-install-recommends ${missing[*]}" >&2
  if [ ${#services[@]} -gt 0 ]; then
    echo "    systemctl disable --now ${services[*]}" >&2
  fi
  echo "then run your command (./scripts/run.sh or ./scripts/test.sh) again." >&2
  echo "The package list is $here/packages.txt." >&2
  exit 1
}
# sudo drops most of the environment: the front end is passed to apt through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    cannot_sudo "Installing the packages the program needs takes root rights, and sudo is not installed."
  fi
  if ! sudo -v; then
    cannot_sudo "Installing the packages the program needs takes root rights, and sudo did not give them to $(id -un)."
  fi
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
