#!/usr/bin/env python3
"""An SMTP server on a loopback port (aiosmtpd) that keeps every message it receives.

Usage: smtp_sink.py PORT FOLDER [HOST]
HOST is the loopback address to listen on: 127.0.0.1 (the default) or ::1. A recipient
whose address starts with "busy" is answered "450 4.2.1 Mailbox busy, try again later",
as a server that cannot take the mail now does. Each message is saved as NNN.eml (its bytes as received, transparency dots removed) with
NNN.envelope beside it (MAIL FROM, then one RCPT TO per line). Prints READY once it
listens; stops when its standard input closes.
"""
import os
import sys

from aiosmtpd.controller import Controller


class Saver:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("busy"):
            return "450 4.2.1 Mailbox busy, try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "%03d" % self.count)
        with open(base + ".envelope", "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 2.0.0 Message accepted"


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    host = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    controller = Controller(Saver(folder), hostname=host, port=port)
    controller.start()
    print("READY", flush=True)
    try:
        sys.stdin.read()
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
