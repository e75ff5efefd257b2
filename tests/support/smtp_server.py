#!/usr/bin/python3
"""SMTP server on 127.0.0.1 for the mail tests.

Listens on a free port, writes that port into --port-file once it accepts connections, and
stores the raw bytes of every accepted message as NNNN.eml in --store (written before the
final reply, so a client that saw "250" finds the file). Every command line the client sends
is appended to session.log in the same folder. --mode makes the server misbehave on purpose.

Modes:
  accept          a well-behaved server (aiosmtpd)
  refuse-mail     550 to MAIL FROM
  auth-553        553 to MAIL FROM
  refuse-rcpt     550 to RCPT TO
  refuse-data     554 to the DATA command itself
  refuse-message  554 after the end of the message data
  stall-data      never answers the end of the message data
  stall-greeting  accepts the connection and never says anything
  close-greeting  accepts the connection and closes it at once
  multiline-helo  answers HELO with a reply of two lines, otherwise accepts

--tls starttls offers STARTTLS and requires it before a mail; --tls implicit speaks TLS from the
first byte. Either makes a self-signed certificate for 127.0.0.1 first (cert.pem in --store, the
file a client trusts). --login USER:PASSWORD requires that login (only over TLS);
--login-mechanism LOGIN offers AUTH LOGIN alone.

The process ends on SIGTERM or when its parent goes away (it reads stdin until EOF).
"""

import argparse
import asyncio
import os
import signal
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, store):
        self.store = store
        self.count = 0

    def log(self, line):
        with open(os.path.join(self.store, "session.log"), "ab") as f:
            f.write(line.encode("utf-8", "surrogateescape") + b"\n")

    def save(self, content):
        self.count += 1
        name = os.path.join(self.store, "%04d.eml" % self.count)
        with open(name + ".tmp", "wb") as f:
            f.write(content)
        os.rename(name + ".tmp", name)


class Handler:
    def __init__(self, mode, recorder):
        self.mode = mode
        self.recorder = recorder

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.mode == "refuse-mail":
            return "550 5.7.1 Sender rejected"
        if self.mode == "auth-553":
            return "553 5.7.1 Authentication required"
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.mode == "refuse-rcpt":
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.mode == "stall-data":
            await asyncio.sleep(3600)
        if self.mode == "refuse-message":
            return "554 5.6.0 Message content rejected"
        self.recorder.save(envelope.original_content)
        return "250 OK: queued"


def make_certificate(store):
    cert = os.path.join(store, "cert.pem")
    key = os.path.join(store, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def make_authenticator(login):
    user, _, password = login.partition(":")

    def authenticate(server, session, envelope, mechanism, auth_data):
        if (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode() and
                auth_data.password == password.encode()):
            return AuthResult(success=True)
        return AuthResult(success=False, handled=False)
    return authenticate


def make_protocol(mode, recorder, tls="none", context=None, login="", mechanism=""):
    class LoggingSMTP(SMTP):
        async def smtp_HELO(self, arg):
            recorder.log("HELO " + (arg or ""))
            if mode == "multiline-helo" and arg:
                self.session.host_name = arg
                await self.push("250-tallyroll-test greets you\r\n250 HELP")
                return
            return await super().smtp_HELO(arg)

        async def smtp_EHLO(self, arg):
            recorder.log("EHLO " + (arg or ""))
            return await super().smtp_EHLO(arg)

        async def smtp_MAIL(self, arg):
            recorder.log("MAIL " + (arg or ""))
            return await super().smtp_MAIL(arg)

        async def smtp_RCPT(self, arg):
            recorder.log("RCPT " + (arg or ""))
            return await super().smtp_RCPT(arg)

        async def smtp_DATA(self, arg):
            recorder.log("DATA" + (" " + arg if arg else ""))
            if mode == "refuse-data":
                await self.push("554 5.5.1 Data refused")
                return
            return await super().smtp_DATA(arg)

        async def smtp_STARTTLS(self, arg):
            recorder.log("STARTTLS")
            return await super().smtp_STARTTLS(arg)

        async def smtp_AUTH(self, arg):
            # The mechanism only: an initial response would carry the password.
            recorder.log("AUTH " + (arg or "").split(" ")[0])
            return await super().smtp_AUTH(arg)

        async def smtp_QUIT(self, arg):
            recorder.log("QUIT")
            return await super().smtp_QUIT(arg)

    handler = Handler(mode, recorder)
    options = dict(hostname="tallyroll-test", ident="Test SMTP", data_size_limit=None)
    if tls == "starttls":
        options.update(tls_context=context, require_starttls=True)
    if login:
        options.update(authenticator=make_authenticator(login), auth_required=True,
                       auth_require_tls=(tls != "implicit"))
    if mechanism == "LOGIN":
        options.update(auth_exclude_mechanism=["PLAIN"])
    return lambda: LoggingSMTP(handler, **options)


async def silent_client(reader, writer, close_at_once):
    if close_at_once:
        writer.close()
        return
    try:
        while await reader.read(4096):
            pass
    except ConnectionError:
        pass
    writer.close()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--store", required=True)
    parser.add_argument("--mode", default="accept")
    parser.add_argument("--tls", default="none", choices=["none", "starttls", "implicit"])
    parser.add_argument("--login", default="")
    parser.add_argument("--login-mechanism", default="")
    args = parser.parse_args()
    context = make_certificate(args.store) if args.tls != "none" else None

    recorder = Recorder(args.store)
    loop = asyncio.get_running_loop()
    if args.mode in ("stall-greeting", "close-greeting"):
        close = args.mode == "close-greeting"
        server = await asyncio.start_server(lambda r, w: silent_client(r, w, close),
                                            "127.0.0.1", 0)
    else:
        protocol = make_protocol(args.mode, recorder, args.tls, context, args.login,
                                 args.login_mechanism)
        server = await loop.create_server(protocol, "127.0.0.1", 0,
                                          ssl=context if args.tls == "implicit" else None)

    port = server.sockets[0].getsockname()[1]
    with open(args.port_file + ".tmp", "w") as f:
        f.write("%d\n" % port)
    os.rename(args.port_file + ".tmp", args.port_file)

    stop = loop.create_future()
    loop.add_signal_handler(signal.SIGTERM, lambda: stop.done() or stop.set_result(None))
    # The parent holds our stdin open; its end (even a crash) ends us too.
    loop.add_reader(sys.stdin.fileno(),
                    lambda: sys.stdin.buffer.raw.read(4096) or stop.done() or
                    stop.set_result(None))
    await stop
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
