#!/usr/bin/env python3
"""TCP listeners of the lab's target: every --ports port on every ADDRESS accepts connections.

Port 22 greets with an SSH-style banner line; every port then holds the connection until the
peer closes it, at most HOLD_SECONDS. The --closing ports accept and close at once. Each accepted connection is appended to --log as
"ADDRESS<TAB>PORT". Stops by itself after --lifetime seconds.
"""
import argparse
import socketserver
import threading

import fixture_server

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
            fixture_server.hold(self.request, HOLD_SECONDS)
        except OSError:
            pass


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
    servers = [fixture_server.TcpServer(address, int(port), Handler, closing=closing)
               for address in args.addresses for port in args.ports.split(",") + sorted(closing)]
    fixture_server.serve_tcp(servers, args.lifetime)


if __name__ == "__main__":
    main()
