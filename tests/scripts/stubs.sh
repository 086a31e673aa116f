# Stand-ins for the system tools the set-up scripts call, written into a folder
# that goes first on PATH. They act from environment variables:
#   STUB_LOG        every sudo and apt-get call is appended here
#   STUB_SUDO       nopasswd: sudo runs everything without a password;
#                   password: sudo wants "secret", asked on the terminal by -v;
#                   refused: sudo asks for the password on the terminal, then
#                   says the user is not in the sudoers file and fails;
#                   norights: sudo refuses the user without asking for a
#                   password (with -n it says one is required, as above)
#   STUB_GROUPS     set: what "id -nG" prints (the user's groups); every
#                   other id call, and "id -nG" when it is unset, is the real id
#   STUB_INSTALLED  the packages dpkg-query reports as installed
#   STUB_ENABLED    the services systemctl reports as enabled
#   STUB_APT_FAIL   set: "apt-get install" fails
write_stubs() {
  local bin=$1
  mkdir -p "$bin"
  cat > "$bin/sudo" <<'STUB'
#!/bin/bash
echo "sudo $*" >> "$STUB_LOG"
stamp=$(dirname "$STUB_LOG")/sudo-timestamp
authenticated() { [ "$STUB_SUDO" = nopasswd ] || [ -e "$stamp" ]; }
ask() {
  { : </dev/tty; } 2>/dev/null || { echo "sudo: a terminal is required to read the password" >&2; return 1; }
  echo "password asked" >> "$STUB_LOG"
  printf '[sudo] password for %s: ' "$(id -un)" >/dev/tty
  IFS= read -r answer </dev/tty
  if [ "$STUB_SUDO" = refused ]; then
    echo "$(id -un) is not in the sudoers file." >&2
    return 1
  fi
  [ "$answer" = secret ] && touch "$stamp"
}
refuse() { echo "Sorry, user $(id -un) may not run sudo." >&2; exit 1; }
case "$1" in
  -v) [ "$STUB_SUDO" != norights ] || refuse; ask; exit ;;
  -n) shift; authenticated || { echo "sudo: a password is required" >&2; exit 1; } ;;
  *) [ "$STUB_SUDO" != norights ] || refuse; authenticated || ask || exit 1 ;;
esac
case "$1" in
  env) exec "$@" ;;
  *) exit 0 ;;
esac
STUB
  cat > "$bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >> "$STUB_LOG"
case " $* " in
  *" --version "*) echo "apt 2.6.1 (amd64)" ;;
  *" install "*)
    for i in $(seq 1 40); do echo "Unpacking package-$i (1.0) ..."; done
    if [ -n "${STUB_APT_FAIL:-}" ]; then
      echo "E: Unable to locate package quorvane-stub-package"
      exit 100
    fi ;;
esac
exit 0
STUB
  cat > "$bin/dpkg-query" <<'STUB'
#!/bin/bash
for p in ${STUB_INSTALLED:-}; do
  if [ "$p" = "${!#}" ]; then printf 'install ok installed'; exit 0; fi
done
exit 1
STUB
  cat > "$bin/systemctl" <<'STUB'
#!/bin/bash
if [ "$1" = is-enabled ]; then
  for s in ${STUB_ENABLED:-}; do [ "$s" = "$2" ] && { echo enabled; exit 0; }; done
  echo disabled; exit 1
fi
exit 0
STUB
  cat > "$bin/id" <<'STUB'
#!/bin/bash
if [ "$*" = -nG ] && [ -n "${STUB_GROUPS+set}" ]; then
  echo "$STUB_GROUPS"
  exit 0
fi
exec /usr/bin/id "$@"
STUB
  chmod 755 "$bin"/*
}
