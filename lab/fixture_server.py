"""What the lab's fixtures share. HTTP(S): their command line, TLS, the announced port, the
lifetime. Plain TCP (whois, listeners): the server on either family and its lifetime. All:
holding a connection without an answer."""
import argparse
import http.server
import socket
import socketserver
import ssl
import sys
import threading
import time


def arguments(description):
    """A parser with the options every fixture takes; the caller adds its own."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--root", required=True)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--detach", action="store_true")
    return parser


def hold(connection, seconds):
    """Reads and drops what comes until the peer goes or `seconds` pass."""
    deadline = time.monotonic() + seconds
    connection.settimeout(0.2)
    while time.monotonic() < deadline:
        try:
            if connection.recv(1024) == b"":
                return
        except OSError as error:
            if not isinstance(error, TimeoutError) and "timed out" not in str(error):
                return


def stall(handler, seconds):
    """Holds the HTTP request without an answer until the peer goes or `seconds` pass."""
    handler.close_connection = True
    hold(handler.connection, seconds)


def serve(handler_class, args, **attributes):
    """Serves until --lifetime passes or stdin closes (with --detach: the lifetime only). Prints
    the port on the first line of stdout once listening; `attributes` go onto the server."""
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler_class)
    server.daemon_threads = True
    server.root = args.root
    for name, value in attributes.items():
        setattr(server, name, value)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    if args.detach:
        time.sleep(args.lifetime)
    else:
        watcher = threading.Thread(target=lambda: sys.stdin.read(), daemon=True)
        watcher.start()
        watcher.join(args.lifetime)
    server.shutdown()


class TcpServer(socketserver.ThreadingTCPServer):
    """A TCP server on one address, IPv4 or IPv6; `attributes` go onto the server."""
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, port, handler_class, **attributes):
        self.address_family = socket.AF_INET6 if ":" in address else socket.AF_INET
        for name, value in attributes.items():
            setattr(self, name, value)
        super().__init__((address, port), handler_class)


def serve_tcp(servers, lifetime):
    """Serves every server, prints "ready" once all listen, and returns after `lifetime` seconds."""
    for server in servers:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("ready", flush=True)
    time.sleep(lifetime)
