#!/usr/bin/env python3
"""Whois servers of the lab (RFC 3912: one query line, the answer, then the server closes).

Each ROLE=ADDRESS argument starts one server on ADDRESS, port 43:
  root       the root registry: "refer:"/"whois:" lines naming the server for a TLD or address
             (com, net, test -> thin; silent, dropped, stream, markup, partial -> that
             fixture; unresolvable -> a name without address; refused -> a closed port;
             rdap, 198.51.100.128/25, 2001:db8:5::/48 -> that closed port too (RDAP only);
             192.0.2.0/24 -> no referral, "status: RESERVED"; other addresses -> rir;
             anything else -> no object)
  thin       a thin registry (its name contains "verisign"): answers only "domain NAME" queries,
             with "Registrar WHOIS Server:" (the partial fixture for names starting with
             "registrar-partial"); names starting with "available" or "nomatch" give
             "No match for"; names starting with "nul-" get an answer with a NUL byte inside
  registrar  the registrar: "Registrar Registration Expiration Date: 2030-01-01T00:00:00Z"
             (names starting with "nodate": the label without a date; with "textnotfound": a
             field reading "not found"; with "hold": "Domain Status: clientHold")
  rir        a regional address registry: 203.0.113.0/24 and 2001:db8::/32 with "OrgName:" and
             "Country: us", 198.51.100.0/24 with "netname:" and "country: DE"; in ARIN's form,
             2001:db8:10::/48 and 2001:db8:12::/48 refer to ripe ("ReferralServer: whois://"),
             2001:db8:11::/48 to rwhois ("rwhois://...:4321"), 2001:db8:13::/48 to the chain
             ("whois://[2001:db8:3::57]:4301")
  ripe       a national registry in RIPE's form ("org-name:", "country: NL"); for 2001:db8:12::/48
             it refers back to rir (a referral loop)
  rwhois     an rwhois server (give it a port: rwhois=ADDRESS,4321) with "owner:"
  chain      a registry that refers every query on to the same address, next port (one server
             per port: chain=ADDRESS,4301 chain=ADDRESS,4302 ...), in ARIN's form with the
             address in brackets
  cctld      country-code registries' own forms: .ru "paid-till:", .uk "Expiry date:", .se
             "expires:"; names starting with "available" get each one's no-match answer
  silent     accepts, reads the query and never answers
  partial    sends the first lines of an answer (an expiration date) and never closes
  stream     answers without end (about 640 KiB/s)
  markup     an answer full of HTML markup
A server listens on port 43 unless ROLE=ADDRESS,PORT names another.
Every query is appended to --log as "ROLE<TAB>QUERY". Stops by itself after --lifetime
seconds; a held connection lasts at most HOLD_SECONDS.
"""
import argparse
import ipaddress
import socketserver
import sys
import threading
import time

import fixture_server

HOLD_SECONDS = 120
CRLF = "\r\n"
log_lock = threading.Lock()
log_path = None

REFERRALS = {
    "com": "whois.verisign-grs.lab.test",
    "net": "whois.verisign-grs.lab.test",
    "test": "whois.verisign-grs.lab.test",
    "silent": "whois.silent.lab.test",
    "dropped": "whois.dropped.lab.test",
    "stream": "whois.stream.lab.test",
    "markup": "whois.markup.lab.test",
    "partial": "whois.partial.lab.test",
    "unresolvable": "whois.missing.lab.test",
    "refused": "whois.refused.lab.test",
    "unreachable": "203.0.113.254",  # behind r2, which answers "host unreachable"
    "rdap": "whois.refused.lab.test",  # the TLD speaks RDAP only
    "ru": "whois.cctld.lab.test",
    "uk": "whois.cctld.lab.test",
    "se": "whois.cctld.lab.test",
}
REFERRING_BLOCKS = {
    ipaddress.ip_network("2001:db8:10::/48"): "whois://whois.ripe.lab.test",
    ipaddress.ip_network("2001:db8:11::/48"): "rwhois://whois.rwhois.lab.test:4321",
    ipaddress.ip_network("2001:db8:12::/48"): "whois://whois.ripe.lab.test",
    ipaddress.ip_network("2001:db8:13::/48"): "whois://[2001:db8:3::57]:4301",
}
# Address blocks whose regional registry's port 43 refuses (it speaks RDAP only).
REFUSED_BLOCKS = [ipaddress.ip_network("198.51.100.128/25"), ipaddress.ip_network("2001:db8:5::/48")]
PARTIAL_EXPIRY = "2032-02-02T00:00:00Z"
NUL_EXPIRY = "2033-03-03T00:00:00Z"


def text(*lines):
    return (CRLF.join(lines) + CRLF).encode()


def parse_address(query):
    try:
        return ipaddress.ip_address(query)
    except ValueError:
        return None


def root_answer(query):
    head = ["% IANA WHOIS server", "% for more information on IANA, visit http://www.iana.org"]
    address = parse_address(query)
    if address is not None:
        if address in ipaddress.ip_network("192.0.2.0/24"):
            return text(*head, "% This query returned 1 object", "",
                        "inetnum:      192.0.2.0 - 192.0.2.255",
                        "organisation: Documentation addresses (RFC 5737)",
                        "status:       RESERVED", "", "source:       IANA")
        server = "whois.rir.lab.test"
        if any(address in block for block in REFUSED_BLOCKS if block.version == address.version):
            server = REFERRALS["rdap"]
        return text(*head, "% This query returned 1 object", "", "refer:        " + server, "",
                    "inetnum:      " + query, "organisation: Kitebox Lab Registry",
                    "status:       ALLOCATED", "", "whois:        " + server, "",
                    "source:       IANA")
    tld = query.rstrip(".").rsplit(".", 1)[-1].lower()
    server = REFERRALS.get(tld)
    if server is None:
        return text(*head, "% This query returned 0 objects.")
    return text(*head, "% This query returned 1 object", "", "refer:        " + server, "",
                "domain:       " + tld.upper(), "", "organisation: Kitebox Lab Registry",
                "", "whois:        " + server, "", "status:       ACTIVE")


def thin_answer(query):
    if not query.lower().startswith("domain "):
        # this registry answers domain queries only
        return text('No match for "%s".' % query.upper())
    name = query[len("domain "):].strip().upper()
    if name.lower().startswith("nul-"):
        # a NUL byte inside the answer, the status and date after it
        return text("   Domain Name: " + name, "   Registry Domain ID: \0" + "NUL_LAB",
                    "   Registrar Registration Expiration Date: " + NUL_EXPIRY)
    if name.lower().startswith(("available", "nomatch")):
        return text('No match for "%s".' % name, ">>> Last update of the lab database <<<")
    registrar = "whois.partial.lab.test" if name.lower().startswith("registrar-partial") \
        else "whois.registrar.lab.test"
    return text("   Domain Name: " + name,
                "   Registry Domain ID: 1_DOMAIN_LAB",
                "   Registrar WHOIS Server: " + registrar,
                "   Registrar URL: http://registrar.lab.test",
                "   Updated Date: 2025-01-01T00:00:00Z",
                "   Creation Date: 2020-01-01T00:00:00Z",
                "   Registry Expiry Date: 2031-01-01T00:00:00Z",
                "   Registrar: Kitebox Lab Registrar",
                "   Name Server: NS1.KITEBOX.TEST",
                ">>> Last update of the lab database <<<")


def registrar_answer(query):
    name = query.lower()
    expiry = "" if name.startswith("nodate") else " 2030-01-01T00:00:00Z"
    lines = ["Domain Name: " + query.upper(),
             "Registrar WHOIS Server: whois.registrar.lab.test",
             "Registrar URL: http://registrar.lab.test",
             "Creation Date: 2020-01-01T00:00:00Z",
             "Registrar Registration Expiration Date:" + expiry,
             "Registrar: Kitebox Lab Registrar",
             "Registrant Organization: Kitebox Lab",
             "Registrant Country: DE"]
    if name.startswith("textnotfound"):
        lines.append("Registrar Abuse Contact Phone: not found")
    if name.startswith("hold"):
        lines.append("Domain Status: clientHold https://icann.org/epp#clientHold")
    return text(*lines)


def arin_referral(address):
    for block, server in REFERRING_BLOCKS.items():
        if address in block:
            return text("# ARIN-style lab registry", "",
                        "NetRange:       " + str(block[0]) + " - " + str(block[-1]),
                        "NetName:        KB-LAB-REFERRED",
                        "OrgName:        Kitebox Lab Networks LLC",
                        "Country:        US",
                        "ReferralServer: " + server,
                        "ResourceLink:   https://rdap.lab.test/ip")
    return None


def ripe_answer(query):
    address = parse_address(query)
    lines = ["% RIPE-style lab registry", "",
             "inet6num:       " + query,
             "netname:        KB-LAB-EU",
             "descr:          Kitebox lab European network",
             "country:        NL",
             "org:            ORG-KBL1-LAB", "",
             "organisation:   ORG-KBL1-LAB",
             "org-name:       Kitebox Lab Europe B.V.",
             "source:         LAB"]
    if address is not None and address in ipaddress.ip_network("2001:db8:12::/48"):
        lines.append("ReferralServer: whois://whois.rir.lab.test")
    return text(*lines)


def chain_answer(query, address, port):
    return text("# ARIN-style lab registry, link %d of a chain" % port, "",
                "NetName:        KB-LAB-CHAIN-%d" % port,
                "ReferralServer: whois://[%s]:%d" % (address, port + 1))


def rwhois_answer(query):
    return text("%rwhois V-1.5 lab", "network:ID:NET-KBLAB-11",
                "owner:          Kitebox Lab Cable Inc.", "country:        CA", "%ok")


CCTLD = {
    "ru": (["domain:        {NAME}", "state:         REGISTERED, DELEGATED",
            "paid-till:     2031-05-06T21:00:00Z"],
           ["No entries found for the selected source(s)."]),
    "uk": (["    Domain name:", "        {name}", "    Registered on: 06-May-2001",
            "    Expiry date:  06-May-2031"],
           ['    No match for "{name}".']),
    "se": (["domain:           {name}", "created:          2001-05-06",
            "expires:          2031-05-06"],
           ["NOT FOUND"]),
}


def cctld_answer(query):
    name = query.strip().lower()
    taken, free = CCTLD.get(name.rsplit(".", 1)[-1], CCTLD["se"])
    lines = free if name.startswith("available") else taken
    return text(*(line.format(name=name, NAME=name.upper()) for line in lines))


def rir_answer(query):
    address = parse_address(query)
    referral = arin_referral(address) if address is not None else None
    if referral is not None:
        return referral
    if address is not None and address.version == 4 and \
            address in ipaddress.ip_network("198.51.100.0/24"):
        return text("% Lab regional registry", "",
                    "inetnum:        198.51.100.0 - 198.51.100.255",
                    "netname:        KB-LAB-UPSTREAM",
                    "descr:          Kitebox lab upstream link",
                    "country:        DE",
                    "status:         ASSIGNED PA",
                    "source:         LAB")
    if address is not None and (
            (address.version == 4 and address in ipaddress.ip_network("203.0.113.0/24")) or
            (address.version == 6 and address in ipaddress.ip_network("2001:db8::/32"))):
        return text("# Lab regional registry", "",
                    "NetRange:       203.0.113.0 - 203.0.113.255",
                    "NetName:        KB-LAB-TARGET",
                    "NetType:        Direct Allocation", "",
                    "OrgName:        Kitebox-Lab-Networks",
                    "OrgId:          KBLAB",
                    "City:           Springfield",
                    "Country:        us")
    return text("No match found for %s." % query)


def markup_answer(query):
    return text("Domain Name: <b>" + query.upper() + "</b>",
                "Registrar: <a href=\"javascript:alert(1)\">A &amp; B <i>Ltd</i></a>",
                "<script>alert('whois')</script>",
                "Registrar Registration Expiration Date: <u>2029-05-05</u>",
                "Note: 1 < 2 && 3 > 2")


def partial_answer(query):
    return text("Domain Name: " + query.upper(),
                "Registrar Registration Expiration Date: " + PARTIAL_EXPIRY)


ANSWERS = {"root": root_answer, "thin": thin_answer, "registrar": registrar_answer,
           "rir": rir_answer, "markup": markup_answer, "partial": partial_answer,
           "ripe": ripe_answer, "rwhois": rwhois_answer, "cctld": cctld_answer}


class Handler(socketserver.BaseRequestHandler):
    def read_query(self):
        data = b""
        self.request.settimeout(10)
        while b"\n" not in data and len(data) < 4096:
            chunk = self.request.recv(1024)
            if not chunk:
                break
            data += chunk
        return data.split(b"\n", 1)[0].rstrip(b"\r").decode("utf-8", "replace").strip()

    def hold(self):
        fixture_server.hold(self.request, HOLD_SECONDS)

    def stream(self):
        line = ("% lab stream without end " + "." * 100 + CRLF).encode()
        chunk = line * 512  # 64 KiB
        deadline = time.monotonic() + HOLD_SECONDS
        while time.monotonic() < deadline:
            self.request.sendall(chunk)
            time.sleep(0.1)

    def handle(self):
        role = self.server.role
        address, port = self.server.server_address[:2]
        try:
            query = self.read_query()
            if log_path:
                with log_lock, open(log_path, "a") as log:
                    log.write("%s\t%s\n" % (role if role != "chain" else "chain:%d" % port, query))
            if role == "silent":
                return self.hold()
            if role == "stream":
                return self.stream()
            if role == "chain":
                return self.request.sendall(chain_answer(query, address, port))
            self.request.sendall(ANSWERS[role](query))
            if role == "partial":
                return self.hold()
        except OSError:
            pass


def main():
    global log_path
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=3600)
    parser.add_argument("--log")
    parser.add_argument("servers", nargs="+", help="ROLE=ADDRESS")
    args = parser.parse_args()
    log_path = args.log
    servers = []
    for spec in args.servers:
        role, address = spec.split("=", 1)
        address, _, port = address.partition(",")
        if role not in ANSWERS and role not in ("silent", "stream", "chain"):
            sys.exit("unknown role " + role)
        servers.append(fixture_server.TcpServer(address, int(port or 43), Handler, role=role))
    fixture_server.serve_tcp(servers, args.lifetime)


if __name__ == "__main__":
    main()
