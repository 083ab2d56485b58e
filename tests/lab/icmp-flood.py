#!/usr/bin/env python3
"""icmp-flood.py V4 V6 IDENTIFIER COUNT: sends COUNT malformed or foreign ICMP and ICMPv6
datagrams, half to each address, from the namespace it runs in. Replies and quotes carry
IDENTIFIER or another one, always with sequence numbers a ping never sends (65500 and up), so
none answers a request of this or any other program in the lab.
Stops after COUNT datagrams or 20 s, whichever comes first."""
import random
import socket
import struct
import sys
import time

v4, v6, ident, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(20261218)
deadline = time.monotonic() + 20


def unused_seq():
    return rng.randint(65500, 65535)


def echo(kind, identifier, seq, payload=b"x" * 24):
    return struct.pack("!BBHHH", kind, 0, 0, identifier, seq) + payload


def ipv4_header(ihl_words, total, proto=1):
    return struct.pack("!BBHHHBBH4s4s", 0x40 | ihl_words, 0, total, 0, 0, 1, proto, 0,
                       socket.inet_aton("192.0.2.2"), socket.inet_aton("203.0.113.2"))


def ipv4_shapes():
    quote = echo(8, ident, unused_seq())
    return [
        bytes(rng.randrange(256) for _ in range(rng.randint(0, 7))),   # shorter than a header
        echo(0, ident ^ 0x5a5a, unused_seq()),                         # someone else's reply
        echo(0, ident, unused_seq()),                                  # ours, never sent
        echo(0, ident, unused_seq(), b""),                             # header only
        struct.pack("!BBHI", 11, 0, 0, 0) + ipv4_header(5, 28)[:12],   # quote cut short
        struct.pack("!BBHI", 11, 0, 0, 0) + ipv4_header(3, 28) + quote,  # quoted length < 20
        struct.pack("!BBHI", 3, 1, 0, 0) + ipv4_header(15, 28) + quote,  # quoted length past end
        struct.pack("!BBHI", 3, 1, 0, 0) + ipv4_header(5, 28) + quote[:4],  # quoted echo cut
        struct.pack("!BBHI", 11, 0, 0, 0) + ipv4_header(5, 28) + quote,  # quotes an unsent one
        bytes([rng.choice([4, 5, 12, 13, 42, 255])]) + bytes(rng.randrange(256) for _ in range(rng.randint(0, 60))),
    ]


def ipv6_shapes():
    quote = echo(128, ident, unused_seq())
    inner = struct.pack("!IHBB16s16s", 0x60000000, len(quote), 58, 64,
                        socket.inet_pton(socket.AF_INET6, "2001:db8:1::2"),
                        socket.inet_pton(socket.AF_INET6, "2001:db8:3::2"))
    return [
        bytes(rng.randrange(256) for _ in range(rng.randint(0, 7))),
        echo(129, ident ^ 0x5a5a, unused_seq()),
        echo(129, ident, unused_seq()),
        struct.pack("!BBHI", 3, 0, 0, 0) + inner[:20],                 # quote cut short
        struct.pack("!BBHI", 1, 3, 0, 0) + inner + quote[:4],           # quoted echo cut
        struct.pack("!BBHI", 3, 0, 0, 0) + inner + quote,               # quotes an unsent one
        bytes([rng.choice([2, 4, 130, 135, 200])]) + bytes(rng.randrange(256) for _ in range(rng.randint(0, 60))),
    ]


s4 = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
s6 = socket.socket(socket.AF_INET6, socket.SOCK_RAW, socket.IPPROTO_ICMPV6)
sent = 0
while sent < count and time.monotonic() < deadline:
    try:
        if sent % 2 == 0:
            s4.sendto(rng.choice(ipv4_shapes()), (v4, 0))
        else:
            s6.sendto(rng.choice(ipv6_shapes()), (v6, 0))
    except OSError:
        pass  # a datagram the kernel refuses to send is one fewer, not a failure
    sent += 1
    if sent % 50 == 0:
        time.sleep(0.01)
print(f"sent {sent}")
