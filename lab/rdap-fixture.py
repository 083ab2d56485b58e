#!/usr/bin/env python3
"""RDAP service of the lab over HTTPS (RFC 7480-7484, 9083; bootstrap RFC 9224).

Paths (every address it names uses --host, else the Host header of the request):
  /rdap/dns.json, /rdap/ipv4.json, /rdap/ipv6.json, /rdap/asn.json   bootstrap files, published
        2024-06-01 (as an older IANA file would be): TLD "rdap" -> /registry/; 198.51.100.128/25,
        2001:db8::/32 and AS 64496-64511 -> /rir/
  /registry/domain/NAME   the TLD's registry; by the name's first label:
        kitebox-lab (taken, links to the registrar), redemption (the same in its redemption period:
        status "redemption period", "pending delete"), available* (404), malformed (cut-off JSON),
        wrongshape (a JSON array), markup (markup in every string), downgrade (302 to http://),
        loop (302 to itself), big* (2 MiB), slow (never answers), html (a text/html page);
        taken, with the registrar link elsewhere: elsewhere (https://data.iana.org/registrar/...,
        the same server under its other name), toport (port 8443), toloopback
        (https://127.0.0.1/admin/delete?all=1), tolocalname (https://localhost/registrar/...)
  /registrar/domain/NAME  the registrar's answer with its own expiration date
  /rir/ip/ADDRESS         198.51.100.128/25 and 2001:db8:5::/48: a network with a registrant,
                          originated by AS 64510 (ARIN's arin_originas0 extension; the IPv4
                          network lists its block in cidr0_cidrs); other addresses 404
  /rir/autnum/N           AS 64510: "KB-LAB-RDAP-AS", country NL; other numbers 404
  /hits?path=PATH         how many requests PATH has had
Registry, registrar and RIR answer 406 to a request whose Accept header lacks
application/rdap+json.
Every request is appended to ROOT/requests.log as "PATH". Prints the port on the first line of
stdout once listening; stops after --lifetime seconds or when stdin closes (--detach: lifetime).
"""
import http.server
import ipaddress
import json
import os
import threading
import urllib.parse

import fixture_server

STALL_SECONDS = 40  # a "slow" request is held this long, beyond the client's 30 s limit
TAKEN_EXPIRY_REGISTRY = "2031-01-01T00:00:00Z"
TAKEN_EXPIRY_REGISTRAR = "2030-06-30T00:00:00Z"
RIR_NETWORKS = [ipaddress.ip_network("198.51.100.128/25"), ipaddress.ip_network("2001:db8:5::/48")]
RIR_ORIGIN_AS = 64510  # originates both networks; no origin zone of the lab names it
MARKUP = "<b>bold</b> <script>alert('rdap')</script> & <a href=\"javascript:alert(1)\">x</a>"

hits = {}
lock = threading.Lock()


def vcard(name, country=""):
    props = [["version", {}, "text", "4.0"], ["fn", {}, "text", name]]
    if country:
        props.append(["adr", {"cc": country}, "text", ["", "", "", "", "", "", ""]])
    return ["vcard", props]


def registrar_links(base, host, name):
    return {"elsewhere": "https://data.iana.org/registrar/domain/" + name,
            "toport": "https://" + host + ":8443/registrar/domain/" + name,
            "toloopback": "https://127.0.0.1/admin/delete?all=1",
            "tolocalname": "https://localhost/registrar/domain/" + name}


def domain_answer(base, name, registrar=""):
    return {"objectClassName": "domain", "handle": "KBLAB-" + name.upper(), "ldhName": name,
            "status": ["active"],
            "links": [{"rel": "self", "href": base + "/registry/domain/" + name, "type": "application/rdap+json"},
                      {"rel": "related", "href": registrar or base + "/registrar/domain/" + name,
                       "type": "application/rdap+json"}],
            "events": [{"eventAction": "registration", "eventDate": "2020-01-01T00:00:00Z"},
                       {"eventAction": "expiration", "eventDate": TAKEN_EXPIRY_REGISTRY}],
            "nameservers": [{"objectClassName": "nameserver", "ldhName": "ns1.kitebox.test"}],
            "entities": [{"objectClassName": "entity", "handle": "9999", "roles": ["registrar"],
                          "vcardArray": vcard("Kitebox Lab Registrar")}]}


def registrar_answer(name):
    return {"objectClassName": "domain", "ldhName": name,
            "events": [{"eventAction": "expiration", "eventDate": TAKEN_EXPIRY_REGISTRAR}],
            "entities": [{"roles": ["registrant"], "vcardArray": vcard("Kitebox Lab", "DE")}]}


def markup_answer(name):
    return {"objectClassName": "domain", "handle": MARKUP, "ldhName": MARKUP, "status": [MARKUP],
            "events": [{"eventAction": MARKUP, "eventDate": MARKUP},
                       {"eventAction": "expiration", "eventDate": MARKUP}],
            "nameservers": [{"ldhName": MARKUP}],
            "entities": [{"roles": [MARKUP], "handle": MARKUP, "vcardArray": vcard(MARKUP, MARKUP)}]}


def network_answer(address):
    network = next(n for n in RIR_NETWORKS if address in n)
    answer = {"objectClassName": "ip network", "handle": "KBLAB-RDAP-NET-%d" % address.version,
              "rdapConformance": ["rdap_level_0", "cidr0", "arin_originas0"],
              "startAddress": str(network.network_address), "endAddress": str(network.broadcast_address),
              "ipVersion": "v%d" % address.version, "name": "KB-LAB-RDAP-NET", "country": "nl",
              "arin_originas0_originautnums": [RIR_ORIGIN_AS],
              "entities": [{"roles": ["registrant"], "vcardArray": vcard("Kitebox Lab RDAP Networks", "NL")}]}
    if address.version == 4:
        answer["cidr0_cidrs"] = [{"v4prefix": str(network.network_address), "length": network.prefixlen}]
    return answer


def autnum_answer(number):
    return {"objectClassName": "autnum", "handle": "AS%d" % number, "startAutnum": number,
            "endAutnum": number, "name": "KB-LAB-RDAP-AS", "country": "NL",
            "entities": [{"roles": ["registrant"], "vcardArray": vcard("Kitebox Lab RDAP Networks", "NL")}]}


# Long past: what the program fetches counts over its shipped copy whatever its date.
BOOTSTRAP_PUBLICATION = "2024-06-01T00:00:00Z"


def bootstrap(base, name):
    services = {"dns.json": [[["rdap"], [base + "/registry/"]]],
                "ipv4.json": [[["198.51.100.128/25"], [base + "/rir/"]]],
                "ipv6.json": [[["2001:db8::/32"], [base + "/rir/"]]],
                "asn.json": [[["64496-64511"], [base + "/rir/"]]]}
    return {"description": "Kitebox lab RDAP bootstrap", "version": "1.0",
            "publication": BOOTSTRAP_PUBLICATION,
            "services": services[name]}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, content_type="application/rdap+json", headers=()):
        if not isinstance(body, bytes):
            body = json.dumps(body).encode()
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        with lock:
            hits[url.path] = hits.get(url.path, 0) + 1
            with open(os.path.join(self.server.root, "requests.log"), "a") as log:
                log.write(url.path + "\n")
        host = self.server.host or self.headers.get("Host", "localhost")
        base = "https://" + host
        parts = url.path.strip("/").split("/")
        if url.path == "/hits":
            path = urllib.parse.parse_qs(url.query).get("path", [""])[0]
            with lock:
                return self.reply(200, str(hits.get(path, 0)).encode(), "text/plain")
        if len(parts) == 2 and parts[0] == "rdap" and parts[1] in ("dns.json", "ipv4.json", "ipv6.json", "asn.json"):
            return self.reply(200, bootstrap(base, parts[1]), "application/json")
        if "application/rdap+json" not in self.headers.get("Accept", ""):
            return self.reply(406, {"errorCode": 406, "title": "Not Acceptable"})
        if len(parts) == 3 and parts[0] == "registry" and parts[1] == "domain":
            name = parts[2].lower()
            label = name.split(".")[0]
            if label == "kitebox-lab":
                return self.reply(200, domain_answer(base, name))
            links = registrar_links(base, host, name)
            if label in links:
                return self.reply(200, domain_answer(base, name, links[label]))
            if label == "redemption":
                return self.reply(200, dict(domain_answer(base, name), status=["redemption period", "pending delete"]))
            if label.startswith("available"):
                return self.reply(404, {"errorCode": 404, "title": "Not Found"})
            if label == "malformed":
                return self.reply(200, b'{"objectClassName": "domain", "handle": "KBLAB-')
            if label == "wrongshape":
                return self.reply(200, b'[1, 2, 3]')
            if label == "markup":
                return self.reply(200, markup_answer(name))
            if label == "downgrade":
                return self.reply(302, b"", headers=[("Location", "http://" + host + "/registry/domain/kitebox-lab.rdap")])
            if label == "loop":
                return self.reply(302, b"", headers=[("Location", url.path)])
            if label.startswith("big"):
                return self.reply(200, b'{"objectClassName": "domain", "handle": "' + b"x" * (2 * 1024 * 1024) + b'"}')
            if label == "slow":
                return fixture_server.stall(self, STALL_SECONDS)
            if label == "html":
                return self.reply(200, b"<html><body>Registry maintenance</body></html>", "text/html")
            return self.reply(404, {"errorCode": 404, "title": "Not Found"})
        if len(parts) == 3 and parts[0] == "registrar" and parts[1] == "domain":
            return self.reply(200, registrar_answer(parts[2].lower()))
        if len(parts) == 3 and parts[0] == "rir" and parts[1] == "ip":
            try:
                address = ipaddress.ip_address(urllib.parse.unquote(parts[2]))
            except ValueError:
                return self.reply(400, {"errorCode": 400, "title": "Bad Request"})
            if any(address in n for n in RIR_NETWORKS if n.version == address.version):
                return self.reply(200, network_answer(address))
            return self.reply(404, {"errorCode": 404, "title": "Not Found"})
        if len(parts) == 3 and parts[0] == "rir" and parts[1] == "autnum":
            if parts[2] == str(RIR_ORIGIN_AS):
                return self.reply(200, autnum_answer(RIR_ORIGIN_AS))
            return self.reply(404, {"errorCode": 404, "title": "Not Found"})
        return self.reply(404, {"errorCode": 404, "title": "Not Found"})


def main():
    parser = fixture_server.arguments("RDAP fixture of the lab")
    parser.add_argument("--host", default="", help="host name used in the addresses it names")
    args = parser.parse_args()
    fixture_server.serve(Handler, args, host=args.host)


if __name__ == "__main__":
    main()
