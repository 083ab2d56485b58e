#!/usr/bin/env python3
"""SMTP servers of the lab's mail domains, one ROLE=ADDRESS each, on port 25.

Every server greets as mx-ROLE.mail.test and answers EHLO, STARTTLS and QUIT; anything else
(MAIL, RCPT, DATA, ...) gets 502, for no mail is ever taken. Roles:
  good, wrongname, expired, soon, selfsigned,
  privateca                                   STARTTLS with --certs/ROLE.pem and ROLE.key
  plain                                       no STARTTLS in the EHLO answer
  flood                                       a greeting that never ends (64 KiB of lines every 0.05 s)
Each command line is appended to --log as "ROLE<TAB>ADDRESS<TAB>LINE". Connections are held
HOLD_SECONDS at most; the fixture stops by itself after --lifetime seconds.
"""
import argparse
import socketserver
import ssl
import threading
import time

import fixture_server

HOLD_SECONDS = 60
PLAIN_ROLES = {"plain", "flood"}
log_lock = threading.Lock()
log_path = None


def log(role, address, line):
    if log_path:
        with log_lock, open(log_path, "a") as out:
            out.write("%s\t%s\t%s\n" % (role, address, line))


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        role = self.server.role
        address = self.server.server_address[0]
        name = "mx-%s.mail.test" % role
        connection = self.request
        connection.settimeout(HOLD_SECONDS)
        try:
            if role == "flood":
                self.flood(connection)
                return
            connection.sendall(b"220 %s ESMTP Kitebox lab\r\n" % name.encode())
            reader = connection.makefile("rb")
            secure = False
            while True:
                line = reader.readline(1000)
                if not line:
                    return
                text = line.decode("ascii", "replace").rstrip("\r\n")
                log(role, address, text)
                verb = text.split(" ", 1)[0].upper()
                if verb in ("EHLO", "HELO"):
                    offers = [name, "PIPELINING", "SIZE 10240000"]
                    if role not in PLAIN_ROLES and not secure:
                        offers.append("STARTTLS")
                    offers.append("8BITMIME")
                    answer = "".join("250-%s\r\n" % offer for offer in offers[:-1])
                    connection.sendall((answer + "250 %s\r\n" % offers[-1]).encode())
                elif verb == "STARTTLS" and role not in PLAIN_ROLES and not secure:
                    connection.sendall(b"220 2.0.0 Ready to start TLS\r\n")
                    connection = self.server.tls.wrap_socket(connection, server_side=True)
                    reader = connection.makefile("rb")
                    secure = True
                elif verb == "QUIT":
                    connection.sendall(b"221 2.0.0 Bye\r\n")
                    return
                else:
                    connection.sendall(b"502 5.5.1 The lab takes no mail\r\n")
        except (OSError, ssl.SSLError):
            pass

    @staticmethod
    def flood(connection):
        chunk = (b"220-" + b"x" * 70 + b"\r\n") * 876
        deadline = time.monotonic() + HOLD_SECONDS
        while time.monotonic() < deadline:
            connection.sendall(chunk)
            time.sleep(0.05)


def main():
    global log_path
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=3600)
    parser.add_argument("--certs", required=True)
    parser.add_argument("--log")
    parser.add_argument("servers", nargs="+", help="ROLE=ADDRESS")
    args = parser.parse_args()
    log_path = args.log
    servers = []
    for server in args.servers:
        role, address = server.split("=", 1)
        tls = None
        if role not in PLAIN_ROLES:
            tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            tls.load_cert_chain("%s/%s.pem" % (args.certs, role), "%s/%s.key" % (args.certs, role))
        servers.append(fixture_server.TcpServer(address, 25, Handler, role=role, tls=tls))
    fixture_server.serve_tcp(servers, args.lifetime)


if __name__ == "__main__":
    main()
