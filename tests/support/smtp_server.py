"""A real SMTP server on loopback for the tests: smtp_server.py FOLDER none|starttls|tls USER PASSWORD

It prints its port, keeps each message in FOLDER as a JSON file, and ends when its input closes.
Recipients whose address begins with "refused" are turned away.
"""

import asyncio
import base64
import email
import email.policy
import itertools
import json
import pathlib
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

folder, security, user, password = pathlib.Path(sys.argv[1]), *sys.argv[2:5]
numbers = itertools.count(1)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.startswith("refused"):
            return "550 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body()
        received = {
            "sender": envelope.mail_from,
            "recipients": envelope.rcpt_tos,
            "headers": {name: str(value) for name, value in message.items()},
            "body": body.get_content(),
            "html": body.get_content_type() == "text/html",
            "attachments": {
                part.get_filename(): base64.b64encode(part.get_payload(decode=True)).decode()
                for part in message.iter_attachments()
            },
        }
        (folder / f"{next(numbers):05}.json").write_text(json.dumps(received))
        return "250 OK"


def authenticate(server, session, envelope, mechanism, login):
    return AuthResult(success=(login.login.decode(), login.password.decode()) == (user, password), handled=False)


async def main():
    context = None
    if security != "none":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(folder / "certificate.pem", folder / "key.pem")
    starttls = security == "starttls"

    def connection():
        return SMTP(
            Handler(),
            hostname="localhost",
            tls_context=context if starttls else None,
            require_starttls=starttls,
            authenticator=authenticate,
            auth_required=bool(user),
            auth_require_tls=starttls,
        )

    loop = asyncio.get_running_loop()
    server = await loop.create_server(connection, "127.0.0.1", 0, ssl=context if security == "tls" else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)


asyncio.run(main())
