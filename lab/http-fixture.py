#!/usr/bin/env python3
"""HTTP(S) fixture for the HTTP client and the update check. Loopback only.

Serves the files of --root under /files/, plus endpoints that misbehave on purpose:
  /files/NAME              the file (GET, POST and HEAD alike)
  /status/CODE             that status with a short body
  /stall-once/KEY/NAME     first request per KEY: accepted, then silence; later: /files/NAME
  /silent                  accepted, then silence
  /redirect?to=LOCATION    302 to LOCATION (may be relative), with a body of its own
  /chain/N                 N redirects, then 200 "end of chain"
  /loop                    302 to itself, for ever
  /auth                    Basic authentication, user "kb", password "secret"
  /headers                 only the headers "X-A: A" and "X-B: B"
  /trickle/N               announces N bytes, then sends one every 0.25 s
  /big/N                   N bytes of a 256-byte pattern (0, 1, ... 255, 0, ...), size announced
  /big-close/N             the same without a size: the end of the body is the connection's
  /claim/N                 announces N bytes, sends 64 KiB of them, then holds the connection
  /hits?path=PATH          how many requests PATH has had (PATH without its query)
  /body?path=PATH          the body of the last request to PATH
--mta-sts DIR answers /.well-known/mta-sts.txt by the request's host H: DIR/H as text/plain,
a 302 to the content of DIR/H.redirect, 80 KiB of policy lines for DIR/H.big, a trickle for
DIR/H.slow, else 404.
--alias PATH=TARGET (repeatable) serves TARGET for the exact PATH, e.g. /version=/files/v.txt.
Prints the port on the first line of stdout once listening. Stops by itself after --lifetime
seconds or when stdin closes, whichever is first (with --detach, after --lifetime only).
"""
import base64
import http.server
import os
import threading
import time
import urllib.parse

import fixture_server

STALL_SECONDS = 20  # a silent request is held at most this long
TRICKLE_SECONDS = 0.25  # between two bytes of /trickle
PATTERN = bytes(range(256)) * 256  # /big's body, repeated: 64 KiB

hits = {}
bodies = {}
stalled = set()
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.handle_any(b"")

    def do_HEAD(self):
        self.handle_any(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.handle_any(self.rfile.read(length))

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def stall(self):
        fixture_server.stall(self, STALL_SECONDS)

    def trickle(self, count):
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Length", str(count))
        self.end_headers()
        deadline = time.monotonic() + STALL_SECONDS
        for _ in range(count):
            if time.monotonic() > deadline:
                return
            try:
                self.wfile.write(b"t")
                self.wfile.flush()
            except OSError:
                return
            time.sleep(TRICKLE_SECONDS)

    def big(self, count, announced):
        self.close_connection = True
        self.send_response(200)
        if announced:
            self.send_header("Content-Length", str(count))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command == "HEAD":
            return
        left = count
        try:
            while left > 0:
                chunk = PATTERN[:min(left, len(PATTERN))]
                self.wfile.write(chunk)
                left -= len(chunk)
        except OSError:
            pass  # the client stopped reading

    def claim(self, count):
        self.close_connection = True
        self.send_response(200)
        self.send_header("Content-Length", str(count))
        self.end_headers()
        try:
            self.wfile.write(PATTERN[:min(count, len(PATTERN))])
            self.wfile.flush()
        except OSError:
            return
        self.stall()

    def serve_file(self, name):
        path = os.path.join(self.server.root, os.path.basename(name))
        if not os.path.isfile(path):
            return self.reply(404, b"no such file")
        with open(path, "rb") as f:
            self.reply(200, f.read(), [("Content-Type", "application/octet-stream")])

    def mta_sts(self):
        host = (self.headers.get("Host") or "").rsplit(":", 1)[0].lower()
        base = os.path.join(self.server.mta_sts, os.path.basename(host))
        if os.path.isfile(base + ".redirect"):
            with open(base + ".redirect") as f:
                return self.reply(302, b"moved", [("Location", f.read().strip())])
        if os.path.isfile(base + ".big"):
            return self.reply(200, b"mx: mx.example.net\n" * 4500, [("Content-Type", "text/plain")])
        if os.path.isfile(base + ".slow"):
            return self.trickle(64)
        if os.path.isfile(base):
            with open(base, "rb") as f:
                return self.reply(200, f.read(), [("Content-Type", "text/plain; charset=utf-8")])
        return self.reply(404, b"no policy here")

    def handle_any(self, body):
        if self.server.mta_sts and self.path == "/.well-known/mta-sts.txt":
            return self.mta_sts()
        url = urllib.parse.urlsplit(self.server.aliases.get(self.path, self.path))
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/")
        with lock:
            hits[url.path] = hits.get(url.path, 0) + 1
            bodies[url.path] = body
        head = parts[0]
        if head == "files" and len(parts) == 2:
            return self.serve_file(parts[1])
        if head == "status" and len(parts) == 2 and parts[1].isdigit():
            return self.reply(int(parts[1]), b"status body")
        if head == "stall-once" and len(parts) == 3:
            with lock:
                first = parts[1] not in stalled
                stalled.add(parts[1])
            return self.stall() if first else self.serve_file(parts[2])
        if head == "silent":
            return self.stall()
        if head == "redirect" and "to" in query:
            return self.reply(302, b"REDIRECT BODY THAT MUST NOT END UP IN A FILE",
                              [("Location", query["to"][0])])
        if head == "chain" and len(parts) == 2 and parts[1].isdigit():
            left = int(parts[1])
            if left == 0:
                return self.reply(200, b"end of chain")
            return self.reply(302, b"", [("Location", "/chain/%d" % (left - 1))])
        if head == "loop":
            return self.reply(302, b"", [("Location", "/loop")])
        if head == "trickle" and len(parts) == 2 and parts[1].isdigit():
            return self.trickle(int(parts[1]))
        if head in ("big", "big-close") and len(parts) == 2 and parts[1].isdigit():
            return self.big(int(parts[1]), head == "big")
        if head == "claim" and len(parts) == 2 and parts[1].isdigit():
            return self.claim(int(parts[1]))
        if head == "auth":
            expected = "Basic " + base64.b64encode(b"kb:secret").decode()
            if self.headers.get("Authorization") == expected:
                return self.reply(200, b"welcome")
            return self.reply(401, b"login needed", [("WWW-Authenticate", 'Basic realm="lab"')])
        if head == "headers":
            self.close_connection = True
            self.wfile.write(b"HTTP/1.0 200 OK\r\nX-A: A\r\nX-B: B\r\n\r\nheaders")
            return
        if head == "hits":
            with lock:
                count = hits.get(query.get("path", [""])[0], 0)
            return self.reply(200, str(count).encode())
        if head == "body":
            with lock:
                last = bodies.get(query.get("path", [""])[0], b"")
            return self.reply(200, last)
        return self.reply(404, b"unknown endpoint")


def main():
    parser = fixture_server.arguments("HTTP(S) fixture of the lab")
    parser.add_argument("--alias", action="append", default=[])
    parser.add_argument("--mta-sts", default="")
    args = parser.parse_args()
    fixture_server.serve(Handler, args, aliases=dict(alias.split("=", 1) for alias in args.alias),
                         mta_sts=args.mta_sts)


if __name__ == "__main__":
    main()
