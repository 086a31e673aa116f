"""An aiosmtpd handler for the tests: stores every message it is given.

Loaded by "python3 -m aiosmtpd -c smtp_store.StoreHandler <folder>". Each DATA
is written, before the reply goes out, to <folder>/attempt-NNNN.json:
  {"helo", "mail_from", "rcpt_tos", "content" (the bytes as Latin-1 text,
   transparency dots already removed by aiosmtpd), "accepted", "reply"}
The attempts are numbered from 1 after the files already there, so removing
them starts the count again. Whether a message is accepted comes from
<folder>/rules.json, read at each DATA (absent: accept all):
  {"reject": [attempt numbers], "reject_all": bool, "reply": "550 ..."}
"""
import glob
import json
import os


class StoreHandler:
    def __init__(self, folder):
        self.folder = folder

    @classmethod
    def from_cli(cls, parser, *args):
        if len(args) != 1:
            parser.error("StoreHandler takes the folder to store in")
        return cls(args[0])

    def rules(self):
        try:
            with open(os.path.join(self.folder, "rules.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    async def handle_DATA(self, server, session, envelope):
        count = len(glob.glob(os.path.join(self.folder, "attempt-*.json"))) + 1
        rules = self.rules()
        rejected = rules.get("reject_all", False) or count in rules.get("reject", [])
        reply = rules.get("reply", "550 Requested action not taken: mailbox unavailable") if rejected else "250 OK"
        record = {
            "helo": session.host_name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "content": envelope.original_content.decode("latin-1"),
            "accepted": not rejected,
            "reply": reply,
        }
        path = os.path.join(self.folder, "attempt-%04d.json" % count)
        with open(path + ".tmp", "w") as f:
            json.dump(record, f)
        os.replace(path + ".tmp", path)
        return reply
