#!/usr/bin/env bash
# Makes a throw-away test CA and a server certificate for the subjectAltName list SAN (default
# 127.0.0.1 and localhost), valid for DAYS days (default 30), in DIR: ca.pem, server.pem,
# server.key. Only tests trust this CA.
set -euo pipefail
dir=${1:?usage: test-ca.sh DIR [DAYS [SAN]]}
days=${2:-30}
san=${3:-IP:127.0.0.1,DNS:localhost}
mkdir -p "$dir"
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
  -subj "/CN=Kitebox Test CA" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr \
  -subj "/CN=localhost" 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
  -days "$days" -extfile server.ext 2>/dev/null
rm -f server.csr server.ext ca.srl
