#!/usr/bin/env python3
"""A DNS server over TLS and over HTTPS that closes the connection in the middle of its answer.

On --bind, port 853 (DNS over TLS): reads one framed query, announces a 512-byte answer, sends
its first 12 bytes (the query's header with QR set) and closes. Port 443 (DNS over HTTPS,
HTTP/1.1): answers a POST with status 200, application/dns-message and a Content-Length of 512,
sends the same 12 bytes and closes. Prints "ready" once both listen; stops after --lifetime
seconds.
"""
import argparse
import socketserver
import ssl

import fixture_server

ANNOUNCED = 512  # bytes the answer claims to have


def header_of(query):
    """The query's header as an answer's: the same ID, QR set."""
    header = bytearray(query[:12].ljust(12, b"\0"))
    header[2] |= 0x80
    return bytes(header)


class TlsHandler(socketserver.BaseRequestHandler):
    def handle(self):
        connection = self.server.context.wrap_socket(self.request, server_side=True)
        connection.settimeout(10)
        try:
            data = b""
            while len(data) < 2 or len(data) < 2 + int.from_bytes(data[:2], "big"):
                chunk = connection.recv(4096)
                if not chunk:
                    return
                data += chunk
            connection.sendall(ANNOUNCED.to_bytes(2, "big") + header_of(data[2:]))
        except OSError:
            pass
        finally:
            connection.close()


class HttpsHandler(socketserver.BaseRequestHandler):
    def handle(self):
        connection = self.server.context.wrap_socket(self.request, server_side=True)
        connection.settimeout(10)
        try:
            data = b""
            while b"\r\n\r\n" not in data:
                chunk = connection.recv(4096)
                if not chunk:
                    return
                data += chunk
            head, _, body = data.partition(b"\r\n\r\n")
            length = 0
            for line in head.split(b"\r\n")[1:]:
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value.strip())
            while len(body) < length:
                chunk = connection.recv(4096)
                if not chunk:
                    return
                body += chunk
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/dns-message\r\n"
                               b"Content-Length: %d\r\n\r\n" % ANNOUNCED + header_of(body))
        except OSError:
            pass
        finally:
            connection.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bind", required=True, action="append")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--lifetime", type=float, default=600)
    args = parser.parse_args()
    servers = []
    for address in args.bind:
        for port, handler, protocols in ((853, TlsHandler, ["dot"]), (443, HttpsHandler, ["http/1.1"])):
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(args.cert, args.key)
            context.set_alpn_protocols(protocols)
            servers.append(fixture_server.TcpServer(address, port, handler, context=context))
    fixture_server.serve_tcp(servers, args.lifetime)


if __name__ == "__main__":
    main()
