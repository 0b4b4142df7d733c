#!/usr/bin/env python3
"""SMTP servers on loopback ports (aiosmtpd) that speak TLS and ask for a login, and keep
every message they receive as smtp_sink.py does.

Usage: smtp_tls_sink.py FOLDER USER PASSWORD LISTENER...
LISTENER is PORT:MODE:CERT:KEY:MECHANISMS, MODE "starttls" (plain connection, STARTTLS
required before anything else) or "tls" (TLS from the first byte), MECHANISMS the AUTH
mechanisms offered, joined by "+" (PLAIN+LOGIN). Every listener asks for a login before
MAIL and accepts only USER with PASSWORD. Each login attempt is appended to FOLDER/auth.log
as "PORT MECHANISM LOGIN ok|refused". Prints READY once every listener listens; stops
when its standard input closes.
"""
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from smtp_sink import Saver  # noqa: E402

ALL_MECHANISMS = ("PLAIN", "LOGIN")


class Authenticator:
    def __init__(self, folder, port, user, password):
        self.log = os.path.join(folder, "auth.log")
        self.port = port
        self.user = user.encode()
        self.password = password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login, auth_data.password) == (self.user, self.password)
        with open(self.log, "a", encoding="utf-8") as f:
            f.write("%d %s %s %s\n" % (self.port, mechanism,
                                       auth_data.login.decode(errors="replace"),
                                       "ok" if ok else "refused"))
        return AuthResult(success=ok, handled=False)  # handled=False: the server answers 535


def listener(saver, folder, user, password, description):
    port, mode, cert, key, mechanisms = description.split(":")
    port = int(port)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    offered = set(mechanisms.split("+"))
    kwargs = dict(
        hostname="127.0.0.1", port=port,
        authenticator=Authenticator(folder, port, user, password),
        auth_required=True,
        auth_exclude_mechanism=[m for m in ALL_MECHANISMS if m not in offered])
    if mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=True, auth_require_tls=True)
    else:
        # aiosmtpd counts only STARTTLS as TLS; this connection is TLS from its first byte.
        kwargs.update(ssl_context=context, auth_require_tls=False)
    return Controller(saver, **kwargs)


def main():
    folder, user, password = sys.argv[1:4]
    saver = Saver(folder)  # one numbering for every listener
    controllers = [listener(saver, folder, user, password, d) for d in sys.argv[4:]]
    for c in controllers:
        c.start()
    print("READY", flush=True)
    try:
        sys.stdin.read()
    finally:
        for c in controllers:
            c.stop()


if __name__ == "__main__":
    main()
