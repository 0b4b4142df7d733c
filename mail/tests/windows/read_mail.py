#!/usr/bin/env python3
"""Reads a message with Python's email package (default policy) and prints what a strict
mail reader makes of it, as JSON: the addresses with their names, the subject, the text,
and every defect the parser found."""
import json
import sys
from email import policy
from email.parser import BytesParser


def addresses(msg, name):
    header = msg[name]
    if header is None:
        return None
    return [{"name": a.display_name, "addr": a.addr_spec} for a in header.addresses]


def main():
    with open(sys.argv[1], "rb") as f:
        msg = BytesParser(policy=policy.default).parse(f)
    defects = [type(d).__name__ for d in msg.defects]
    for name in ("From", "To", "Subject"):
        header = msg[name]
        if header is not None:
            defects += ["%s: %s" % (name, type(d).__name__) for d in header.defects]
    subject = msg["Subject"]
    print(json.dumps({
        "from": addresses(msg, "From"),
        "to": addresses(msg, "To"),
        "subject": None if subject is None else str(subject),
        "content_type": msg.get_content_type(),
        "charset": msg.get_content_charset(),
        "body": msg.get_content().replace("\r\n", "\n"),
        "defects": defects,
    }))


if __name__ == "__main__":
    main()
