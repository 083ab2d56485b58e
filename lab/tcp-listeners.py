#!/usr/bin/env python3
"""TCP listeners of the lab's target: every --ports port on every ADDRESS accepts connections.

Port 22 greets with an SSH-style banner line; every port then holds the connection until the
peer closes it, at most HOLD_SECONDS. The --closing ports accept and close at once. Each accepted connection is appended to --log as
"ADDRESS<TAB>PORT". Stops by itself after --lifetime seconds.
"""
import argparse
import socket
import socketserver
import threading
import time

HOLD_SECONDS = 60
BANNERS = {22: b"SSH-2.0-KiteboxLab\r\n"}
log_lock = threading.Lock()
log_path = None


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        address, port = self.server.server_address[:2]
        if log_path:
            with log_lock, open(log_path, "a") as log:
                log.write("%s\t%d\n" % (address, port))
        try:
            if port in self.server.closing:
                return
            if port in BANNERS:
                self.request.sendall(BANNERS[port])
            self.request.settimeout(0.5)
            deadline = time.monotonic() + HOLD_SECONDS
            while time.monotonic() < deadline:
                try:
                    if self.request.recv(4096) == b"":
                        return
                except socket.timeout:
                    continue
        except OSError:
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, port, closing):
        self.address_family = socket.AF_INET6 if ":" in address else socket.AF_INET
        self.closing = closing
        super().__init__((address, port), Handler)


def main():
    global log_path
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=3600)
    parser.add_argument("--ports", required=True, help="comma-separated")
    parser.add_argument("--closing", default="", help="comma-separated")
    parser.add_argument("--log")
    parser.add_argument("addresses", nargs="+")
    args = parser.parse_args()
    log_path = args.log
    closing = {int(port) for port in args.closing.split(",") if port}
    for address in args.addresses:
        for port in args.ports.split(",") + sorted(closing):
            server = Server(address, int(port), closing)
            threading.Thread(target=server.serve_forever, daemon=True).start()
    print("ready", flush=True)
    time.sleep(args.lifetime)


if __name__ == "__main__":
    main()
