#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
# sudo drops most of the environment: the front end is passed to apt through env.
sudo_cmd=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo env DEBIAN_FRONTEND=noninteractive); fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
# tinyproxy is started by the tests themselves; the system service is not wanted.
if printf '%s\n' "${missing[@]}" | grep -qx tinyproxy; then
  "${sudo_cmd[@]}" systemctl disable --now tinyproxy >/dev/null 2>&1 || true
  "${sudo_cmd[@]}" service tinyproxy stop >/dev/null 2>&1 || true
fi
