#!/usr/bin/python3
"""Checks one raw mail as a strict reader would.

Usage: check_mail.py MAIL SUBJECT_FILE NAME_FILE BODY_FILE

The mail is parsed with email.policy.strict (any defect of the message raises); every header
must parse without a defect, every line of the mail must be within 998 octets and every encoded
word within 75 characters; the subject, the sender's display name and the body, decoded, must
equal the texts in the other files (UTF-8; the body's lines separated by LF) after NFKC, with a
body line the sender wrapped joined again. Prints one problem a line; prints nothing when all is
well.
"""

import email
import email.policy
import re
import sys
import unicodedata


def nfkc(text):
    return unicodedata.normalize("NFKC", text)


def rejoin(decoded, expected):
    """The decoded lines put back together where the sender wrapped a long expected line (all
    lines after NFKC)."""
    out = []
    i = 0
    for line in expected:
        piece = decoded[i] if i < len(decoded) else None
        i += 1
        while piece is not None and len(piece) < len(line) and i < len(decoded):
            piece += decoded[i]
            i += 1
        out.append(piece)
    out.extend(decoded[i:])
    return out


def main():
    raw = open(sys.argv[1], "rb").read()
    subject, name, body = (open(p, encoding="utf-8").read() for p in sys.argv[2:5])
    problems = []
    try:
        message = email.message_from_bytes(raw, policy=email.policy.strict)
    except Exception as error:  # noqa: BLE001 - the defect is the finding
        print("strict parse failed: %r" % error)
        return
    for number, line in enumerate(raw.split(b"\r\n"), 1):
        if len(line) > 998:
            problems.append("line %d has %d octets" % (number, len(line)))
    head = raw.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace")
    for word in re.findall(r"=\?[^?\s]+\?[BbQq]\?[^?\s]*\?=", head):
        if len(word) > 75:
            problems.append("encoded word of %d characters: %s" % (len(word), word))
    for key in message.keys():
        header = message[key]
        if header.defects:
            problems.append("header %s: %r" % (key, header.defects))
    # The blank the sender puts before the Subject's line end is no part of the text.
    got_subject = str(message["Subject"]).rstrip(" ")
    if nfkc(got_subject) != nfkc(subject):
        problems.append("subject %r, sent %r" % (got_subject, subject))
    got_name = message["From"].addresses[0].display_name
    # Python's reader keeps the blank between the encoded words of a display name that RFC 2047
    # says to drop; a name of several words is compared without blanks.
    raw_from = re.search(r"^From:.*?(?=\r\n\S|\Z)", head, re.M | re.S).group(0)
    from_words = len(re.findall(r"=\?[^?\s]+\?[BbQq]\?", raw_from))
    if from_words > 1:
        got_name, name = got_name.replace(" ", ""), name.replace(" ", "")
    if nfkc(got_name) != nfkc(name):
        problems.append("sender name %r, sent %r" % (got_name, name))
    charset = message.get_content_charset()
    payload = message.get_payload(decode=True)
    try:
        text = payload.decode(charset)
    except (LookupError, UnicodeDecodeError) as error:
        problems.append("body does not decode as %s: %r" % (charset, error))
        text = ""
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    expected = [nfkc(line) for line in body.split("\n")]
    got = rejoin([nfkc(line) for line in lines], expected)
    if got != expected:
        problems.append("body %r, sent %r" % (got[:4], expected[:4]))
    for problem in problems:
        print(problem)


if __name__ == "__main__":
    main()
