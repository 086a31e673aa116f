#!/usr/bin/env python3
"""Runs Dovecot's POP3 server for the tests, entirely inside a temporary folder.

Usage: dovecot_run.py [user] [password]

Writes its own configuration (base_dir, state_dir, log file, a passwd-file
user and password database, one Maildir) into a fresh temporary folder, so the
system's /etc/dovecot and /run/dovecot are never touched, and starts
"dovecot -F" on a free port of 127.0.0.1. Dovecot runs as the user who starts
this script; as root its login and mail processes run as "nobody" (Dovecot
refuses to run them as root), which is why the folder is made readable.

Announces on standard output, one "KEY value" line each:
  DIR <folder>  MAILDIR <folder>/Maildir  MAILUID <uid>  MAILGID <gid>
  USER <name>  PASSWORD <password>  LOG <log file>  and last  PORT <n>
or "FAILED <reason>". Stops Dovecot and removes the folder when standard input
closes.
"""
import grp
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile

from peer_util import serve

USER = sys.argv[1] if len(sys.argv) > 1 else "tester"
PASSWORD = sys.argv[2] if len(sys.argv) > 2 else "secret"
DOVECOT = shutil.which("dovecot") or "/usr/sbin/dovecot"


def accounts():
    """(process user, process group, mail uid, mail gid) for the configuration."""
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        return "root", "root", nobody.pw_uid, nobody.pw_gid, "nobody"
    me = pwd.getpwuid(os.geteuid())
    group = grp.getgrgid(os.getegid()).gr_name
    return me.pw_name, group, os.geteuid(), os.getegid(), me.pw_name


def write_config(top, port):
    internal_user, internal_group, uid, gid, login_user = accounts()
    for sub in ("run", "state", "Maildir/cur", "Maildir/new", "Maildir/tmp"):
        os.makedirs(os.path.join(top, sub), exist_ok=True)
    with open(os.path.join(top, "passwd"), "w") as f:
        f.write(f"{USER}:{{PLAIN}}{PASSWORD}:{uid}:{gid}::{top}\n")
    conf = f"""
base_dir = {top}/run
state_dir = {top}/state
log_path = {top}/dovecot.log
info_log_path = {top}/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
auth_failure_delay = 0
auth_mechanisms = plain
default_internal_user = {internal_user}
default_internal_group = {internal_group}
default_login_user = {login_user}
first_valid_uid = {uid}
last_valid_uid = {uid}
first_valid_gid = 0
mail_location = maildir:{top}/Maildir
pop3_uidl_format = %08Xu%08Xv
service pop3-login {{
  chroot =
  inet_listener pop3 {{
    address = 127.0.0.1
    port = {port}
  }}
}}
service imap-login {{
  chroot =
}}
service anvil {{
  chroot =
  # No growing log-in delays after the wrong-password tests.
  unix_listener anvil-auth-penalty {{
    mode = 0
  }}
}}
passdb {{
  driver = passwd-file
  args = scheme=PLAIN username_format=%u {top}/passwd
}}
userdb {{
  driver = passwd-file
  args = username_format=%u {top}/passwd
}}
"""
    with open(os.path.join(top, "dovecot.conf"), "w") as f:
        f.write(conf)
    # The mail processes (nobody, when run as root) need to reach the Maildir.
    os.chmod(top, 0o755)
    if os.geteuid() == 0:
        for root, dirs, _files in os.walk(os.path.join(top, "Maildir")):
            os.chown(root, uid, gid)
            for d in dirs:
                os.chown(os.path.join(root, d), uid, gid)
    return uid, gid


def stop(proc):
    """Ends Dovecot and every process it started (they share its process group)."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(2)
        except subprocess.TimeoutExpired:
            continue
        try:
            os.killpg(proc.pid, signal.SIGKILL)  # any child still about
        except ProcessLookupError:
            pass
        return


def main():
    top = tempfile.mkdtemp(prefix="dovecot-test-")
    ids = {}

    def launch(port):
        ids["uid"], ids["gid"] = write_config(top, port)
        return subprocess.Popen([DOVECOT, "-F", "-c", os.path.join(top, "dovecot.conf")],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=sys.stderr, start_new_session=True)

    def failure():
        log = os.path.join(top, "dovecot.log")
        lines = open(log).read().strip().splitlines() if os.path.exists(log) else []
        return lines[-1] if lines else "did not start"

    def announce():
        return [("DIR", top), ("MAILDIR", os.path.join(top, "Maildir")), ("MAILUID", ids["uid"]),
                ("MAILGID", ids["gid"]), ("USER", USER), ("PASSWORD", PASSWORD),
                ("LOG", os.path.join(top, "dovecot.log"))]

    serve(top, launch, stop, b"+OK", announce, failure)


if __name__ == "__main__":
    main()
