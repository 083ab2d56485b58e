#!/usr/bin/env bash
# Makes the certificates of the lab's mail servers in OUT from the test CA in CA (ca.pem,
# ca.key of test-ca.sh), each ROLE.pem (the leaf, then the CA) and ROLE.key:
#   good        mx-good.mail.test, implicit.mail.test and the mx hosts of dane.test, 30 days
#   wrongname   other.mail.test only (served by mx-wrongname)
#   expired     mx-expired.mail.test, expired 30 days ago
#   soon        mx-soon.mail.test, 5 days left
#   selfsigned  mx-selfsigned.mail.test and mx-ee.dane.test, signed by itself
#   privateca   mx-privateca.mail.test, signed by a root of its own that nobody trusts, served with it
#   mta-sts     the MTA-STS policy hosts mta-sts.CASE.sts.test, 30 days
# Nothing of it is kept in the tree; only tests trust the CA.
set -euo pipefail
ca=${1:?usage: mail-certs.sh CA OUT}
out=${2:?usage: mail-certs.sh CA OUT}
mkdir -p "$out"
ca=$(realpath "$ca")
cd "$out"
: >index.txt
mkdir -p issued
echo 1000 >serial
cat >ca.cnf <<CNF
[ ca ]
default_ca = lab
[ lab ]
database = index.txt
new_certs_dir = issued
certificate = $ca/ca.pem
private_key = $ca/ca.key
serial = serial
default_md = sha256
policy = any
unique_subject = no
[ any ]
commonName = supplied
[ leaf ]
subjectAltName = \${ENV::SAN}
basicConstraints = CA:FALSE
extendedKeyUsage = serverAuth
CNF

stamp() { date -u -d "$1" +%Y%m%d%H%M%SZ; }

# leaf ROLE SAN START END
leaf() {
  local cn=${2%%,*}
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=${cn#DNS:}" 2>/dev/null
  SAN=$2 openssl ca -batch -config ca.cnf -extensions leaf -notext -in "$1.csr" -out "$1.leaf" \
    -startdate "$(stamp "$3")" -enddate "$(stamp "$4")" 2>/dev/null
  cat "$1.leaf" "$ca/ca.pem" >"$1.pem"
  rm -f "$1.csr" "$1.leaf"
}

leaf good "DNS:mx-good.mail.test,DNS:implicit.mail.test,DNS:mx-ta.dane.test,DNS:mx-mismatch.dane.test,DNS:mx-pkix.dane.test,DNS:mx-none.dane.test" "1 day ago" "30 days"
leaf wrongname "DNS:other.mail.test" "1 day ago" "30 days"
leaf expired "DNS:mx-expired.mail.test" "60 days ago" "30 days ago"
leaf soon "DNS:mx-soon.mail.test" "1 day ago" "5 days"
sts=""
for case in good lf wildcard deepwild uncovered redirect nopolicy big slow none-mode two; do
  sts="$sts,DNS:mta-sts.$case.sts.test"
done
leaf mta-sts "${sts#,}" "1 day ago" "30 days"
openssl req -x509 -newkey rsa:2048 -nodes -keyout selfsigned.key -out selfsigned.pem -days 30 \
  -subj "/CN=mx-selfsigned.mail.test" -addext "subjectAltName=DNS:mx-selfsigned.mail.test,DNS:mx-ee.dane.test" 2>/dev/null
openssl req -x509 -newkey rsa:2048 -nodes -keyout private-root.key -out private-root.pem -days 30 \
  -subj "/CN=Kitebox Private Root" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout privateca.key -out privateca.csr -subj "/CN=mx-privateca.mail.test" 2>/dev/null
openssl x509 -req -in privateca.csr -CA private-root.pem -CAkey private-root.key -CAcreateserial \
  -days 30 -extfile <(printf 'subjectAltName=DNS:mx-privateca.mail.test\nbasicConstraints=CA:FALSE\n') \
  -out privateca.leaf 2>/dev/null
cat privateca.leaf private-root.pem >privateca.pem
rm -rf issued index.txt* serial* ca.cnf private-root.key private-root.srl privateca.csr privateca.leaf
