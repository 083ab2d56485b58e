#!/usr/bin/env bash
# Maintainer's step before a release, not part of the build: replaces the RDAP bootstrap copy
# that ships in the resources (resources/rdap/) with IANA's current files. The program reads
# them for its first look-ups and refreshes its own copy in the data folder at most once a day.
#
#   scripts/refresh-rdap-bootstrap.sh [BASE_URL]     (default https://data.iana.org/rdap/)
#
# Each file is checked before it replaces the old one: JSON with a "publication" time and a
# "services" list whose every service names at least one HTTPS URL.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
base=${1:-https://data.iana.org/rdap/}
target=$here/../resources/rdap
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in asn.json dns.json ipv4.json ipv6.json; do
  curl --fail --silent --show-error --location --proto '=https' --proto-redir '=https' \
    --max-time 60 --max-filesize 4194304 -o "$work/$name" "$base$name"
  python3 - "$work/$name" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
assert isinstance(doc.get("publication"), str), "no publication time"
services = doc.get("services")
assert isinstance(services, list) and services, "no services"
for keys, urls in services:
    assert keys and all(isinstance(k, str) for k in keys), "bad keys"
    assert any(u.startswith("https://") for u in urls), "service without HTTPS: %r" % keys
PY
done
for name in asn.json dns.json ipv4.json ipv6.json; do
  mv "$work/$name" "$target/$name"
  echo "$name: $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["publication"])' "$target/$name")"
done
