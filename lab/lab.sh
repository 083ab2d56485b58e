#!/usr/bin/env bash
# The test lab: network namespaces of our own (client, two routers, target) with real ICMP
# routing, an authoritative DNS server, TCP listeners, whois and HTTP(S) fixtures.
#
#   lab.sh up STATE                 bring the lab up; facts go to the file STATE
#   lab.sh down STATE               tear it down (and labs of crashed runs)
#   lab.sh exec [OPTIONS] STATE NS COMMAND...
#       run COMMAND in namespace NS (client, client-open, client-v4, client-silent, r1, r2, target)
#       with the lab facts exported as KB_LAB_* variables. OPTIONS:
#         --user NAME          run as that user, without capabilities, with a HOME of its own
#         --ping-group open|closed
#                              a client whose net.ipv4.ping_group_range allows every group
#                              (client-open) or none (client); only with NS client
#         --trust-test-ca      private mount namespace with the lab's test CA directory
#                              over /etc/ssl/certs
#
# Exit code 77 means "skipped": no root (or a missing tool) outside CI. Under CI=true it is a
# failure instead. Everything the lab sends stays inside its own namespaces; nothing is routed
# to the host.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
registry=/run/kitebox-lab
lifetime=${KB_LAB_LIFETIME:-7200}   # every server stops by itself after this many seconds
python=/usr/bin/python3
roles="client client-open client-v4 r1 r2 target"
tools="ip nft iptables ip6tables nsd unbound ldns-keygen ldns-signzone openssl setpriv unshare ss sysctl timeout $python"

skip_or_fail() {
  if [ "${CI:-}" = true ]; then
    echo "lab.sh: $* (required under CI)" >&2
    exit 1
  fi
  echo "lab.sh: $*; skipping" >&2
  exit 77
}

need_lab_rights() {
  [ "$(id -u)" = 0 ] || skip_or_fail "the lab needs root for network namespaces"
  local t
  for t in $tools; do
    command -v "$t" >/dev/null || skip_or_fail "missing $t (install scripts/deps.d/lab.txt)"
  done
}

in_ns() { local ns=$1; shift; ip netns exec "$ns" "$@"; }

alive() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat"; }

# Stops processes we started, by PID, after checking that each PID is still that process
# (its command line names MARK).
stop_pids() {
  local mark=$1 pid i left=()
  shift
  for pid in "$@"; do
    [ -r "/proc/$pid/cmdline" ] || continue
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$mark" || continue
    kill -TERM "$pid" 2>/dev/null && left+=("$pid")
  done
  for i in $(seq 50); do
    local still=()
    for pid in "${left[@]}"; do alive "$pid" && still+=("$pid"); done
    [ ${#still[@]} -eq 0 ] && return 0
    left=("${still[@]}")
    sleep 0.05
  done
  kill -KILL "${left[@]}" 2>/dev/null || true
}

# Removes one lab by its prefix: processes inside its namespaces, the namespaces, their files.
remove_prefix() {
  local prefix=$1 ns pid
  for ns in $(ip netns list | awk '{print $1}' | grep -E "^${prefix}-" || true); do
    for pid in $(ip netns pids "$ns" 2>/dev/null || true); do
      kill -KILL "$pid" 2>/dev/null || true
    done
  done
  for ns in $(ip netns list | awk '{print $1}' | grep -E "^${prefix}-" || true); do
    ip netns delete "$ns" 2>/dev/null || true
  done
  # client-silent shares the client's network namespace through a bind mount
  if [ -e "/run/netns/${prefix}-client-silent" ]; then
    umount "/run/netns/${prefix}-client-silent" 2>/dev/null || true
    rm -f "/run/netns/${prefix}-client-silent"
  fi
  rm -rf /etc/netns/"${prefix}"-* /tmp/"${prefix}"-home-*
  rm -f "$registry/$prefix"
}

# Labs whose state file is gone or names another prefix are left over from crashed runs.
clean_stale() {
  local entry prefix owner
  [ -d "$registry" ] || return 0
  for entry in "$registry"/kbl*; do
    [ -f "$entry" ] || continue
    prefix=$(basename "$entry")
    [[ $prefix =~ ^kbl[0-9a-f]{6}$ ]] || continue
    owner=$(cat "$entry")
    if [ -f "$owner" ] && grep -qx "LAB_PREFIX=$prefix" "$owner"; then
      continue
    fi
    remove_prefix "$prefix"
    rm -rf "${owner%/*}/$prefix"
  done
}

cmd_down() {
  local state=$1
  need_lab_rights
  if [ -f "$state" ]; then
    local LAB_PREFIX="" LAB_DIR="" LAB_PIDS=""
    # shellcheck disable=SC1090
    source "$state"
    if [ -n "$LAB_DIR" ]; then
      # shellcheck disable=SC2086
      stop_pids "$LAB_DIR" $LAB_PIDS
      rm -rf "$LAB_DIR"
    fi
    if [ -n "$LAB_PREFIX" ]; then remove_prefix "$LAB_PREFIX"; fi
    rm -f "$state"
  fi
  clean_stale
}

# ---- network ----

ns_sysctls() {
  in_ns "$1" sysctl -q -w \
    net.ipv4.icmp_ratelimit=0 net.ipv4.icmp_ratemask=0 net.ipv6.icmp.ratelimit=0 \
    net.ipv4.icmp_msgs_per_sec=100000 net.ipv4.icmp_msgs_burst=100000 \
    net.ipv6.conf.all.accept_dad=0 net.ipv6.conf.default.accept_dad=0 \
    net.ipv6.conf.all.accept_ra=0 net.ipv6.conf.default.accept_ra=0 "${@:2}"
}

# veth pair between namespaces: link NS_A DEV_A NS_B DEV_B
link() {
  ip -n "$1" link add "$2" type veth peer name "$4" netns "$3"
}

build_network() {
  local p=$1 r
  for r in $roles; do ip netns add "$p-$r"; done
  for r in client client-open client-v4 target; do ns_sysctls "$p-$r"; done
  # client-v4 has no IPv6 at all, not even link-local or loopback addresses: an IPv4-only host
  in_ns "$p-client-v4" sysctl -q -w net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
  for r in r1 r2; do
    ns_sysctls "$p-$r" net.ipv4.ip_forward=1 net.ipv6.conf.all.forwarding=1
  done
  in_ns "$p-client" sysctl -q -w "net.ipv4.ping_group_range=1 0"
  in_ns "$p-client-open" sysctl -q -w "net.ipv4.ping_group_range=0 2147483647"

  link "$p-client" to-r1 "$p-r1" to-client
  link "$p-client-open" to-r1 "$p-r1" to-copen
  link "$p-client-v4" to-r1 "$p-r1" to-cv4
  link "$p-r1" to-r2 "$p-r2" to-r1
  link "$p-r2" to-target "$p-target" to-r2

  ip -n "$p-client" -b - <<'EOF'
link set lo up
link set to-r1 up
addr add 192.0.2.2/25 dev to-r1
addr add 2001:db8:1::2/64 dev to-r1 nodad
route add default via 192.0.2.1
route add ::/0 via 2001:db8:1::1
EOF
  ip -n "$p-client-open" -b - <<'EOF'
link set lo up
link set to-r1 up
addr add 192.0.2.130/25 dev to-r1
addr add 2001:db8:4::2/64 dev to-r1 nodad
route add default via 192.0.2.129
route add ::/0 via 2001:db8:4::1
EOF
  ip -n "$p-client-v4" -b - <<'EOF'
link set lo up
link set to-r1 up
addr add 198.18.0.2/24 dev to-r1
route add default via 198.18.0.1
EOF
  ip -n "$p-r1" -b - <<'EOF'
link set lo up
link set to-client up
link set to-copen up
link set to-cv4 up
addr add 198.18.0.1/24 dev to-cv4
link set to-r2 up
addr add 192.0.2.1/25 dev to-client
addr add 2001:db8:1::1/64 dev to-client nodad
addr add 192.0.2.129/25 dev to-copen
addr add 2001:db8:4::1/64 dev to-copen nodad
addr add 198.51.100.1/24 dev to-r2
addr add 2001:db8:2::1/64 dev to-r2 nodad
route add default via 198.51.100.2
route add ::/0 via 2001:db8:2::2
EOF
  ip -n "$p-r2" -b - <<'EOF'
link set lo up
link set to-r1 up
link set to-target up
addr add 198.51.100.2/24 dev to-r1
addr add 2001:db8:2::2/64 dev to-r1 nodad
addr add 203.0.113.1/24 dev to-target
addr add 2001:db8:3::1/64 dev to-target nodad
route add 192.0.2.0/24 via 198.51.100.1
route add 198.18.0.0/24 via 198.51.100.1
route add 2001:db8:1::/64 via 2001:db8:2::1
route add 2001:db8:4::/64 via 2001:db8:2::1
EOF
  {
    echo "link set lo up"
    echo "link set to-r2 up"
    echo "addr add 203.0.113.2/24 dev to-r2"
    echo "addr add 2001:db8:3::2/64 dev to-r2 nodad"
    local host
    # service addresses of the target: lossy, DNS, silent DNS, whois fixtures, second DNS,
    # update service, RDAP service, DNS over TLS and HTTPS, the same cut short, mail servers
    for host in 3 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 60 61 62 63; do
      echo "addr add 203.0.113.$host/32 dev to-r2"
      echo "addr add 2001:db8:3::$host/128 dev to-r2 nodad"
    done
    echo "route add default via 203.0.113.1"
    echo "route add ::/0 via 2001:db8:3::1"
  } | ip -n "$p-target" -b -

  # The address behind r2 that answers "host unreachable", as a real router would.
  in_ns "$p-r2" nft -f - <<'EOF'
table inet kblab {
  chain forward {
    type filter hook forward priority 0; policy accept;
    ip daddr 203.0.113.254 reject with icmp type host-unreachable
    ip6 daddr 2001:db8:3::fe reject with icmpv6 type addr-unreachable
  }
}
EOF
  in_ns "$p-target" nft -f - <<EOF
table inet kblab {
  chain input {
    type filter hook input priority 0; policy accept;
    ip daddr 203.0.113.3 icmp type echo-request numgen random mod 100 < $LOSSY_PERCENT drop
    ip6 daddr 2001:db8:3::3 icmpv6 type echo-request numgen random mod 100 < $LOSSY_PERCENT drop
    ip daddr 203.0.113.54 meta l4proto { tcp, udp } th dport 53 drop
    ip6 daddr 2001:db8:3::54 meta l4proto { tcp, udp } th dport 53 drop
    ip daddr 203.0.113.2 tcp dport $TCP_DROPPED drop
    ip6 daddr 2001:db8:3::2 tcp dport $TCP_DROPPED drop
    ip daddr 203.0.113.2 tcp dport $TCP_DROPPED_RANGE drop
    ip6 daddr 2001:db8:3::2 tcp dport $TCP_DROPPED_RANGE drop
    ip daddr 203.0.113.2 tcp dport $TCP_REJECTED_RANGE reject with icmp type host-unreachable
    ip6 daddr 2001:db8:3::2 tcp dport $TCP_REJECTED_RANGE reject with icmpv6 type addr-unreachable
    ip daddr 203.0.113.48 tcp dport 43 drop
    ip6 daddr 2001:db8:3::48 tcp dport 43 drop
    ip daddr 203.0.113.35 tcp dport 25 drop
  }
}
EOF
  # The blacklist zone and the origin service that never answer: their queries are dropped
  # before the name server sees them (nftables has no match on the query name, the string match of iptables has).
  local fw
  for fw in iptables ip6tables; do
    in_ns "$p-target" "$fw" -w -A INPUT -p udp --dport 53 -m string --algo bm \
      --hex-string '|06|silent|05|dnsbl|04|test|00|' -j DROP
    in_ns "$p-target" "$fw" -w -A INPUT -p tcp --dport 53 -m string --algo bm \
      --hex-string '|06|silent|05|dnsbl|04|test|00|' -j DROP
    in_ns "$p-target" "$fw" -w -A INPUT -p udp --dport 53 -m string --algo bm \
      --hex-string '|06|silent|03|asn|04|test|00|' -j DROP
    in_ns "$p-target" "$fw" -w -A INPUT -p tcp --dport 53 -m string --algo bm \
      --hex-string '|06|silent|03|asn|04|test|00|' -j DROP
  done

  # client-silent: the client's network namespace under a second name, so that
  # "ip netns exec" gives it a resolv.conf whose name server never answers.
  touch "/run/netns/$p-client-silent"
  mount --bind "/run/netns/$p-client" "/run/netns/$p-client-silent"

  local ns
  for ns in client client-open client-v4 client-silent; do
    mkdir -p "/etc/netns/$p-$ns"
    cp "$here/hosts" "/etc/netns/$p-$ns/hosts"
    printf 'nameserver 203.0.113.53\noptions timeout:12 attempts:1\n' >"/etc/netns/$p-$ns/resolv.conf"
  done
  # The resolver's own limit lies beyond the program's 10000 ms, so that a query that gets no
  # answer (the silent blacklist, the silent server) always meets the program's limit first.
  printf 'nameserver 203.0.113.54\noptions timeout:12 attempts:1\n' \
    >"/etc/netns/$p-client-silent/resolv.conf"
}

# ---- servers ----

pids=""

# Starts a server in a namespace and remembers its PID ("ip netns exec" execs, no fork).
start_server() {
  local ns=$1 log=$2
  shift 2
  ip netns exec "$ns" "$@" </dev/null >"$log" 2>&1 &
  pids="$pids $!"
}

# bench.test, for the DNS benchmark (bench/run.py 13): h001 to h100, each with an A, an AAAA
# and an MX record.
bench_zone() {
  local n
  printf '$ORIGIN bench.test.\n$TTL 3600\n'
  printf '@ SOA ns1.kitebox.test. hostmaster.kitebox.test. 2026120101 3600 600 86400 300\n@ NS ns1.kitebox.test.\n'
  for n in $(seq -w 1 100); do
    printf 'h%s A 203.0.113.80\nh%s AAAA 2001:db8:3::80\nh%s MX 10 mx1.kitebox.test.\n' "$n" "$n" "$n"
  done
}

# Signs the DNSSEC zones with keys made now (ECDSA P-256, a key-signing and a zone-signing key
# each): signed.test and bench.test valid from a day ago for 30 days, expired.test expired 30
# days ago. The key-signing keys' DS records make the trust anchors file.
# dane.test, signed like signed.test: mail domains whose MX hosts have TLSA records made from
# the lab's mail certificates (lab/README.md).
dane_zone() {
  local certs=$1 ca=$2
  spki() { openssl x509 -in "$1" -noout -pubkey | openssl pkey -pubin -outform DER | sha256sum | cut -d' ' -f1; }
  whole() { openssl x509 -in "$1" -outform DER | sha256sum | cut -d' ' -f1; }
  printf '$ORIGIN dane.test.\n$TTL 300\n'
  printf '@ SOA ns1.kitebox.test. hostmaster.kitebox.test. 2027010201 3600 600 86400 300\n@ NS ns1.kitebox.test.\n'
  printf 'ee MX 10 mx-ee\nmx-ee A 203.0.113.34\n_25._tcp.mx-ee TLSA 3 1 1 %s\n' "$(spki "$certs/selfsigned.pem")"
  printf 'ta MX 10 mx-ta\nmx-ta A 203.0.113.30\n_25._tcp.mx-ta TLSA 2 0 1 %s\n' "$(whole "$ca/ca.pem")"
  printf 'mismatch MX 10 mx-mismatch\nmx-mismatch A 203.0.113.30\n_25._tcp.mx-mismatch TLSA 3 1 1 %064d\n' 0
  printf 'pkix MX 10 mx-pkix\nmx-pkix A 203.0.113.30\n_25._tcp.mx-pkix TLSA 1 1 1 %s\n' "$(spki "$certs/good.pem")"
  printf 'none MX 10 mx-none\nmx-none A 203.0.113.30\n'
}

sign_zones() {
  local dir=$1 zone ksk zsk
  local expired_on
  expired_on=$(date -u -d '30 days ago' +%Y%m%d)
  : >"$dir/trust-anchors.ds"
  bench_zone >"$dir/bench.test.zone.in"
  for zone in signed.test expired.test bench.test dane.test; do
    ksk=$(cd "$dir" && ldns-keygen -a ECDSAP256SHA256 -k "$zone")
    zsk=$(cd "$dir" && ldns-keygen -a ECDSAP256SHA256 "$zone")
    cat "$dir/$ksk.ds" >>"$dir/trust-anchors.ds"
    if [ "$zone" = expired.test ]; then
      set -- -i "$(date -u -d '60 days ago' +%Y%m%d)" -e "${expired_on}000000"
    else
      set -- -i "$(date -u -d '1 day ago' +%Y%m%d)" -e "$(date -u -d '30 days' +%Y%m%d)"
    fi
    local unsigned=$here/dns/$zone.zone.in
    [ -f "$unsigned" ] || unsigned=$dir/$zone.zone.in
    ldns-signzone "$@" -f "$dir/$zone.zone.signed" "$unsigned" "$dir/$zsk" "$dir/$ksk"
  done
  echo "${expired_on:0:4}-${expired_on:4:2}-${expired_on:6:2}" >"$dir/expired-on"
}

start_servers() {
  local p=$1 dir=$2
  local target=$p-target

  # DNS: nsd with the lab's zone files, and a second nsd with another serial of serial.test
  mkdir -p "$dir/nsd" "$dir/nsd-second"
  # the test CA and the mail servers' certificates first: dane.test's TLSA records name them
  make_update_files "$dir"
  "$here/mail-certs.sh" "$dir/ca" "$dir/mail-certs"
  dane_zone "$dir/mail-certs" "$dir/ca" >"$dir/nsd/dane.test.zone.in"
  sign_zones "$dir/nsd" >"$dir/sign-zones.log" 2>&1
  sed -e "s|@ZONES@|$here/dns|g" -e "s|@RUN@|$dir/nsd|g" "$here/dns/nsd.conf.in" >"$dir/nsd/nsd.conf"
  start_server "$target" "$dir/nsd.log" timeout -k 5 "$lifetime" nsd -d -c "$dir/nsd/nsd.conf"
  sed -e 's/^\(@ *SOA .*\) 2026120101 /\1 2026120102 /' "$here/dns/serial.test.zone" \
    >"$dir/nsd-second/serial.test.zone"
  sed -e "s|@RUN@|$dir/nsd-second|g" "$here/dns/nsd-second.conf.in" >"$dir/nsd-second/nsd.conf"
  start_server "$target" "$dir/nsd-second.log" timeout -k 5 "$lifetime" nsd -d -c "$dir/nsd-second/nsd.conf"

  # TCP listeners on the target's main addresses
  start_server "$target" "$dir/tcp.log" "$python" "$here/tcp-listeners.py" \
    --lifetime "$lifetime" --ports "$TCP_OPEN" --closing "$TCP_CLOSING" --log "$dir/tcp-connections.log" \
    203.0.113.2 2001:db8:3::2

  # whois fixtures, one address each
  start_server "$target" "$dir/whois.log" "$python" "$here/whois-fixture.py" \
    --lifetime "$lifetime" --log "$dir/whois-queries.log" \
    root=203.0.113.43 thin=203.0.113.44 registrar=203.0.113.45 rir=203.0.113.46 \
    silent=203.0.113.47 stream=203.0.113.49 markup=203.0.113.50 partial=203.0.113.51 \
    ripe=203.0.113.56 rwhois=203.0.113.52,4321 cctld=203.0.113.55 \
    chain=2001:db8:3::57,4301 chain=2001:db8:3::57,4302 chain=2001:db8:3::57,4303 \
    chain=2001:db8:3::57,4304 chain=2001:db8:3::57,4305 chain=2001:db8:3::57,4306

  # update service over HTTP and HTTPS
  local alias="--alias /version=/files/version.txt"
  start_server "$target" "$dir/http.log" "$python" "$here/http-fixture.py" --detach \
    --lifetime "$lifetime" --root "$dir/www" --bind 203.0.113.60 --port 80 $alias
  start_server "$target" "$dir/https.log" "$python" "$here/http-fixture.py" --detach \
    --lifetime "$lifetime" --root "$dir/www" --bind 203.0.113.60 --port 443 $alias \
    --cert "$dir/ca/server.pem" --key "$dir/ca/server.key"

  # DNS over TLS and over HTTPS in front of nsd, and a server of both that cuts its answers short
  mkdir -p "$dir/unbound"
  sed -e "s|@RUN@|$dir/unbound|g" -e "s|@CA@|$dir/ca|g" "$here/dns/unbound-encrypted.conf.in" \
    >"$dir/unbound/unbound.conf"
  start_server "$target" "$dir/unbound.log" timeout -k 5 "$lifetime" unbound -d -c "$dir/unbound/unbound.conf"
  start_server "$target" "$dir/dns-cut.log" "$python" "$here/dns-cut-fixture.py" --lifetime "$lifetime" \
    --bind 203.0.113.63 --bind 2001:db8:3::63 --cert "$dir/ca/server.pem" --key "$dir/ca/server.key"

  # SMTP servers of the mail domains, with certificates of the test CA made now
  start_server "$target" "$dir/smtp.log" "$python" "$here/smtp-fixture.py" \
    --lifetime "$lifetime" --certs "$dir/mail-certs" --log "$dir/smtp-commands.log" \
    good=203.0.113.30 good=2001:db8:3::30 plain=203.0.113.31 wrongname=203.0.113.32 \
    expired=203.0.113.33 selfsigned=203.0.113.34 flood=203.0.113.38 soon=203.0.113.39 \
    privateca=203.0.113.40

  # MTA-STS policy files of sts.test's domains over HTTPS, and the same under a certificate
  # for another name
  make_mta_sts_files "$dir/mta-sts"
  start_server "$target" "$dir/mta-sts.log" "$python" "$here/http-fixture.py" --detach \
    --lifetime "$lifetime" --root "$dir/mta-sts" --bind 203.0.113.41 --port 443 --mta-sts "$dir/mta-sts" \
    --cert "$dir/mail-certs/mta-sts.pem" --key "$dir/mail-certs/mta-sts.key"
  start_server "$target" "$dir/mta-sts-wrongcert.log" "$python" "$here/http-fixture.py" --detach \
    --lifetime "$lifetime" --root "$dir/mta-sts" --bind 203.0.113.42 --port 443 --mta-sts "$dir/mta-sts" \
    --cert "$dir/mail-certs/wrongname.pem" --key "$dir/mail-certs/wrongname.key"

  # RDAP over HTTPS: the bootstrap files under data.iana.org's name, registry, registrar, RIR
  mkdir -p "$dir/rdap"
  start_server "$target" "$dir/rdap.log" "$python" "$here/rdap-fixture.py" --detach \
    --lifetime "$lifetime" --root "$dir/rdap" --bind 203.0.113.61 --port 443 --host "$RDAP_NAME" \
    --cert "$dir/ca/server.pem" --key "$dir/ca/server.key"
}

# The policy files of sts.test's cases (lab/README.md), named by their host.
make_mta_sts_files() {
  local out=$1
  mkdir -p "$out"
  policy() { printf 'version: STSv1\nmode: %s\nmax_age: %s\n' "$1" "$2"; shift 2; printf 'mx: %s\n' "$@"; }
  policy enforce 604800 mx-good.mail.test | sed 's/$/\r/' >"$out/mta-sts.good.sts.test"
  policy enforce 604800 mx-good.mail.test >"$out/mta-sts.lf.sts.test"
  policy testing 1209600 '*.mail.test' >"$out/mta-sts.wildcard.sts.test"
  policy enforce 604800 '*.test' >"$out/mta-sts.deepwild.sts.test"
  policy enforce 604800 mx-good.mail.test mx-other.mail.test >"$out/mta-sts.uncovered.sts.test"
  printf 'version: STSv1\nmode: none\nmax_age: 86400\n' >"$out/mta-sts.none-mode.sts.test"
  cp "$out/mta-sts.lf.sts.test" "$out/mta-sts.wrongcert.sts.test"
  cp "$out/mta-sts.lf.sts.test" "$out/mta-sts.two.sts.test"
  echo "https://mta-sts.good.sts.test/.well-known/mta-sts.txt" >"$out/mta-sts.redirect.sts.test.redirect"
  : >"$out/mta-sts.big.sts.test.big"
  : >"$out/mta-sts.slow.sts.test.slow"
}

make_update_files() {
  local dir=$1
  "$here/test-ca.sh" "$dir/ca" 30 \
    "DNS:$UPDATE_NAME,IP:203.0.113.60,DNS:localhost,IP:127.0.0.1,DNS:$RDAP_NAME,DNS:data.iana.org,DNS:$DNS_TLS_NAME,IP:203.0.113.62,IP:2001:db8:3::62,DNS:$DNS_CUT_NAME,IP:203.0.113.63" >/dev/null
  mkdir -p "$dir/ca/certs"
  cp "$dir/ca/ca.pem" "$dir/ca/certs/kitebox-lab-ca.pem"
  openssl rehash "$dir/ca/certs" 2>/dev/null
  mkdir -p "$dir/www"
  printf 'Kitebox lab update package %s\n' "$UPDATE_NEWER" >"$dir/www/$UPDATE_PACKAGE"
  UPDATE_SHA=$(sha256sum "$dir/www/$UPDATE_PACKAGE" | cut -d' ' -f1)
  local https="https://$UPDATE_NAME/files/$UPDATE_PACKAGE" http="http://$UPDATE_NAME/files/$UPDATE_PACKAGE"
  local bad=0000000000000000000000000000000000000000000000000000000000000000
  reply() { printf '1\a%s\a%s\a0\a%s' "$@"; }
  reply "$VERSION" "$https" "$UPDATE_SHA" >"$dir/www/version-same.txt"
  reply "$UPDATE_NEWER" "$https" "$UPDATE_SHA" >"$dir/www/version-newer.txt"
  reply "$UPDATE_NEWER" "$http" "$UPDATE_SHA" >"$dir/www/version-newer-http.txt"
  reply "$UPDATE_NEWER" "$https" "$bad" >"$dir/www/version-bad-digest.txt"
  printf '1\a%s\a%s\a0' "$UPDATE_NEWER" "$https" >"$dir/www/version-no-digest.txt"
  cp "$dir/www/version-same.txt" "$dir/www/version.txt"
}

# Waits (bounded) until every server listens.
wait_ready() {
  local p=$1 i out missing want
  local wanted="udp:203.0.113.53:53 tcp:203.0.113.53:53 udp:203.0.113.58:53 tcp:203.0.113.2:22 tcp:203.0.113.2:80
    tcp:203.0.113.2:110 tcp:203.0.113.2:7000 tcp:[2001:db8:3::2]:80 tcp:203.0.113.43:43 tcp:203.0.113.44:43
    tcp:203.0.113.45:43 tcp:203.0.113.46:43 tcp:203.0.113.47:43 tcp:203.0.113.49:43
    tcp:203.0.113.50:43 tcp:203.0.113.52:4321 tcp:203.0.113.55:43 tcp:203.0.113.56:43
    tcp:[2001:db8:3::57]:4301 tcp:[2001:db8:3::57]:4306
    tcp:203.0.113.60:80 tcp:203.0.113.60:443 tcp:203.0.113.61:443
    tcp:203.0.113.62:853 tcp:[2001:db8:3::62]:853 tcp:203.0.113.62:443 tcp:[2001:db8:3::62]:443
    tcp:203.0.113.63:853 tcp:[2001:db8:3::63]:443
    tcp:203.0.113.30:25 tcp:[2001:db8:3::30]:25 tcp:203.0.113.31:25 tcp:203.0.113.32:25
    tcp:203.0.113.33:25 tcp:203.0.113.34:25 tcp:203.0.113.38:25 tcp:203.0.113.39:25
    tcp:203.0.113.40:25 tcp:203.0.113.41:443 tcp:203.0.113.42:443"
  for i in $(seq 200); do
    out=$(in_ns "$p-target" ss -Hlntu | awk '{print $1 ":" $5}')
    missing=""
    for want in $wanted; do
      grep -qxF "$want" <<<"$out" || missing="$missing $want"
    done
    [ -z "$missing" ] && return 0
    sleep 0.05
  done
  echo "lab.sh: servers not listening:$missing" >&2
  cat "$LAB_DIR"/*.log >&2 || true
  return 1
}

# ---- facts ----

LOSSY_PERCENT=30
TCP_OPEN=22,80,110
TCP_CLOSED=21,23,79
TCP_CLOSING=7000
TCP_DROPPED=7001
TCP_DROPPED_RANGE=7100-7119
TCP_REJECTED_RANGE=7200-7219
UPDATE_NAME=update.kitebox.example
RDAP_NAME=rdap.lab.test
DNS_TLS_NAME=dns.lab.test
DNS_CUT_NAME=dns-cut.lab.test
UPDATE_NEWER=9.9.9
UPDATE_PACKAGE=kitebox_9.9.9_all.deb
VERSION=$(sed -n 's/^project(kitebox VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")

write_facts() {
  local p=$1 dir=$2
  cat <<EOF
KB_LAB_PREFIX=$p
KB_LAB_DIR=$dir
KB_LAB_SH=$here/lab.sh
KB_LAB_NS_CLIENT=$p-client
KB_LAB_NS_CLIENT_OPEN=$p-client-open
KB_LAB_NS_CLIENT_SILENT=$p-client-silent
KB_LAB_NS_CLIENT_V4=$p-client-v4
KB_LAB_NS_R1=$p-r1
KB_LAB_NS_R2=$p-r2
KB_LAB_NS_TARGET=$p-target
KB_LAB_CLIENT_V4=192.0.2.2
KB_LAB_CLIENT_V6=2001:db8:1::2
KB_LAB_CLIENT_OPEN_V4=192.0.2.130
KB_LAB_CLIENT_OPEN_V6=2001:db8:4::2
KB_LAB_CLIENT_V4ONLY_V4=198.18.0.2
KB_LAB_R1_V4=192.0.2.1
KB_LAB_R1_V6=2001:db8:1::1
KB_LAB_R1_NAME=r1.hosts.test
KB_LAB_R1_OPEN_V4=192.0.2.129
KB_LAB_R1_OPEN_V6=2001:db8:4::1
KB_LAB_R1_OPEN_NAME=r1-open.hosts.test
KB_LAB_R2_V4=198.51.100.2
KB_LAB_R2_V6=2001:db8:2::2
KB_LAB_R2_NAME=r2.hosts.test
KB_LAB_TARGET_V4=203.0.113.2
KB_LAB_TARGET_V6=2001:db8:3::2
KB_LAB_TARGET_NAME=target
KB_LAB_TARGET_NAME_V4=target4
KB_LAB_TARGET_NAME_V6=target6
KB_LAB_TARGET_FQDN=target.hosts.test
KB_LAB_TARGET_HOPS=3
KB_LAB_UNREACHABLE_V4=203.0.113.254
KB_LAB_UNREACHABLE_V6=2001:db8:3::fe
KB_LAB_UNREACHABLE_NAME=unreachable
KB_LAB_UNREACHABLE_BY_V4=198.51.100.2
KB_LAB_UNREACHABLE_BY_V6=2001:db8:2::2
KB_LAB_LOSSY_V4=203.0.113.3
KB_LAB_LOSSY_V6=2001:db8:3::3
KB_LAB_LOSSY_NAME=lossy
KB_LAB_LOSSY_PERCENT=$LOSSY_PERCENT
KB_LAB_TCP_OPEN=$TCP_OPEN
KB_LAB_TCP_CLOSED=$TCP_CLOSED
KB_LAB_TCP_CLOSING_PORT=$TCP_CLOSING
KB_LAB_TCP_DROPPED_PORT=$TCP_DROPPED
KB_LAB_TCP_DROPPED_RANGE=$TCP_DROPPED_RANGE
KB_LAB_TCP_REJECTED_RANGE=$TCP_REJECTED_RANGE
KB_LAB_TCP_BANNER_PORT=22
KB_LAB_TCP_BANNER=SSH-2.0-KiteboxLab
KB_LAB_TCP_LOG=$dir/tcp-connections.log
KB_LAB_DNS_V4=203.0.113.53
KB_LAB_DNS_V6=2001:db8:3::53
KB_LAB_DNS_SILENT_V4=203.0.113.54
KB_LAB_DNS_SECOND_V4=203.0.113.58
KB_LAB_DNS_SECOND_V6=2001:db8:3::58
KB_LAB_DNS_NS1_NAME=ns1.kitebox.test
KB_LAB_DNS_NS2_NAME=ns2.kitebox.test
KB_LAB_DNS_SECOND_NAME=ns3.kitebox.test
KB_LAB_DNS_SERIAL_ZONE=serial.test
KB_LAB_DNS_SERIAL=2026120101
KB_LAB_DNS_SECOND_SERIAL=2026120102
KB_LAB_SPF_ZONE=spf.test
KB_LAB_DNS_TLS_V4=203.0.113.62
KB_LAB_DNS_TLS_V6=2001:db8:3::62
KB_LAB_DNS_TLS_NAME=$DNS_TLS_NAME
KB_LAB_DNS_HTTPS_URL=https://$DNS_TLS_NAME/dns-query
KB_LAB_DNS_CUT_V4=203.0.113.63
KB_LAB_DNS_CUT_NAME=$DNS_CUT_NAME
KB_LAB_DNS_CUT_URL=https://$DNS_CUT_NAME/dns-query
KB_LAB_MAIL_POLICY_ZONE=mailpolicy.test
KB_LAB_DNSSEC_ANCHORS=$dir/nsd/trust-anchors.ds
KB_LAB_DNSSEC_SECURE=www.signed.test
KB_LAB_DNSSEC_INSECURE=www.unsigned.signed.test
KB_LAB_DNSSEC_INSECURE_DELEGATION=unsigned.signed.test
KB_LAB_DNSSEC_BOGUS=www.expired.test
KB_LAB_DNSSEC_BOGUS_ZONE=expired.test
KB_LAB_DNSSEC_EXPIRED_ON=$(cat "$dir/nsd/expired-on")
KB_LAB_DNS_BENCH_ZONE=bench.test
KB_LAB_DNS_SILENT_TIMEOUT=15
KB_LAB_DNS_ZONE=kitebox.test
KB_LAB_DNS_A=203.0.113.80
KB_LAB_DNS_A_NAME=www.kitebox.test
KB_LAB_DNS_AAAA=2001:db8:3::80
KB_LAB_DNS_CNAME=alias.kitebox.test
KB_LAB_DNS_CNAME_TARGET=www.kitebox.test
KB_LAB_DNS_SRV=_kb._tcp.kitebox.test
KB_LAB_DNS_MARKUP=markup.kitebox.test
KB_LAB_DNS_UNREADABLE_MX=unreadable.kitebox.test
KB_LAB_DNS_UNREADABLE_CNAME=unreadable-alias.kitebox.test
KB_LAB_DNS_NUL=nul.kitebox.test
KB_LAB_DNS_EMPTY=empty.kitebox.test
KB_LAB_DNS_NXDOMAIN=missing.kitebox.test
KB_LAB_DNS_REFUSED=outside.invalid
KB_LAB_PTR_MATCH_V4=203.0.113.80
KB_LAB_PTR_MATCH_V6=2001:db8:3::80
KB_LAB_PTR_MATCH_NAME=www.kitebox.test
KB_LAB_PTR_MISMATCH_V4=203.0.113.81
KB_LAB_PTR_MISMATCH_NAME=mismatch.kitebox.test
KB_LAB_PTR_MISMATCH_RESOLVES_TO=203.0.113.82
KB_LAB_PTR_V6ONLY_V6=2001:db8:3::86
KB_LAB_PTR_V6ONLY_NAME=v6only.kitebox.test
KB_LAB_PTR_NONE_V4=203.0.113.99
KB_LAB_PTR_NONE_V6=2001:db8:3::99
KB_LAB_PTR_ROUND_ROBIN_NAME=rr.kitebox.test
KB_LAB_PTR_ROUND_ROBIN_V4=203.0.113.84,203.0.113.85
KB_LAB_MAIL_DOMAIN=kitebox.test
KB_LAB_MX1=mx1.kitebox.test
KB_LAB_MX1_V4=203.0.113.25
KB_LAB_MX2=mx2.kitebox.test
KB_LAB_MX2_V4=203.0.113.26
KB_LAB_NOMX_DOMAIN=nomx.kitebox.test
KB_LAB_DUAL_MAIL_DOMAIN=dual.kitebox.test
KB_LAB_DUAL_MX=dualmx.kitebox.test
KB_LAB_DUAL_MX_V4=203.0.113.27
KB_LAB_DUAL_MX_V6=2001:db8:3::27
KB_LAB_DNSBL_LISTED=listed.dnsbl.test
KB_LAB_DNSBL_LISTED_TTL=300
KB_LAB_DNSBL_LISTED_REASON=Listed by the Kitebox lab: see https://dnsbl.test/lookup
KB_LAB_DNSBL_MARKUP_V4=203.0.113.99
KB_LAB_DNSBL_WILDCARD=wildcard.dnsbl.test
KB_LAB_DNSBL_CLEAN=clean.dnsbl.test
KB_LAB_DNSBL_EVERYTHING=everything.dnsbl.test
KB_LAB_DNSBL_SILENT=silent.dnsbl.test
KB_LAB_DNSBL_REFUSING=refusing.dnsbl.test
KB_LAB_DNSBL_RATELIMITED=ratelimited.dnsbl.test
KB_LAB_DNSBL_MALFORMED=malformed.dnsbl.test
KB_LAB_DNSBL_LOOPBACK=loopback.dnsbl.test
KB_LAB_AS_ORIGIN_ZONE=origin.asn.test
KB_LAB_AS_ORIGIN6_ZONE=origin6.asn.test
KB_LAB_AS_NAME_ZONE=asn.test
KB_LAB_AS_SILENT_ZONE=silent.asn.test
KB_LAB_WHOIS_ROOT=whois.iana.org
KB_LAB_WHOIS_ROOT_V4=203.0.113.43
KB_LAB_WHOIS_THIN=whois.verisign-grs.lab.test
KB_LAB_WHOIS_THIN_V4=203.0.113.44
KB_LAB_WHOIS_REGISTRAR=whois.registrar.lab.test
KB_LAB_WHOIS_REGISTRAR_V4=203.0.113.45
KB_LAB_WHOIS_RIR=whois.rir.lab.test
KB_LAB_WHOIS_RIR_V4=203.0.113.46
KB_LAB_WHOIS_SILENT=whois.silent.lab.test
KB_LAB_WHOIS_SILENT_V4=203.0.113.47
KB_LAB_WHOIS_DROPPED=whois.dropped.lab.test
KB_LAB_WHOIS_DROPPED_V4=203.0.113.48
KB_LAB_WHOIS_STREAM=whois.stream.lab.test
KB_LAB_WHOIS_STREAM_V4=203.0.113.49
KB_LAB_WHOIS_MARKUP=whois.markup.lab.test
KB_LAB_WHOIS_MARKUP_V4=203.0.113.50
KB_LAB_WHOIS_PARTIAL=whois.partial.lab.test
KB_LAB_WHOIS_PARTIAL_V4=203.0.113.51
KB_LAB_WHOIS_RIPE=whois.ripe.lab.test
KB_LAB_WHOIS_RIPE_V4=203.0.113.56
KB_LAB_WHOIS_RWHOIS=whois.rwhois.lab.test
KB_LAB_WHOIS_RWHOIS_V4=203.0.113.52
KB_LAB_WHOIS_RWHOIS_PORT=4321
KB_LAB_WHOIS_CCTLD=whois.cctld.lab.test
KB_LAB_WHOIS_CCTLD_V4=203.0.113.55
KB_LAB_WHOIS_LOG=$dir/whois-queries.log
KB_LAB_WHOIS_DOMAIN_TAKEN=kitebox-lab.com
KB_LAB_WHOIS_DOMAIN_FREE=available-kitebox-lab.com
KB_LAB_WHOIS_DOMAIN_INVALID=kitebox-lab.nosuchtld
KB_LAB_WHOIS_DOMAIN_SILENT=kitebox-lab.silent
KB_LAB_WHOIS_DOMAIN_DROPPED=kitebox-lab.dropped
KB_LAB_WHOIS_DOMAIN_STREAM=kitebox-lab.stream
KB_LAB_WHOIS_DOMAIN_MARKUP=kitebox-lab.markup
KB_LAB_WHOIS_DOMAIN_PARTIAL=kitebox-lab.partial
KB_LAB_WHOIS_DOMAIN_REGISTRAR_PARTIAL=registrar-partial-kitebox-lab.com
KB_LAB_WHOIS_DOMAIN_UNRESOLVABLE=kitebox-lab.unresolvable
KB_LAB_WHOIS_DOMAIN_REFUSED=kitebox-lab.refused
KB_LAB_WHOIS_DOMAIN_UNREACHABLE=kitebox-lab.unreachable
KB_LAB_WHOIS_UNRESOLVABLE=whois.missing.lab.test
KB_LAB_WHOIS_EXPIRY=2030-01-01T00:00:00Z
KB_LAB_WHOIS_PARTIAL_EXPIRY=2032-02-02T00:00:00Z
KB_LAB_WHOIS_DOMAIN_NUL=nul-kitebox-lab.com
KB_LAB_WHOIS_NUL_EXPIRY=2033-03-03T00:00:00Z
KB_LAB_WHOIS_DOMAIN_NODATE=nodate-kitebox-lab.com
KB_LAB_WHOIS_REGISTRY_EXPIRY=2031-01-01T00:00:00Z
KB_LAB_WHOIS_DOMAIN_NOTFOUND_TEXT=textnotfound-kitebox-lab.com
KB_LAB_WHOIS_DOMAIN_HOLD=hold-kitebox-lab.com
KB_LAB_WHOIS_CCTLD_DOMAINS=kitebox-lab.ru=2031-05-06T21:00:00Z,kitebox-lab.uk=06-May-2031,kitebox-lab.se=2031-05-06
KB_LAB_WHOIS_CCTLD_EXPIRY=2031-05-06
KB_LAB_WHOIS_FREE_PREFIX=available-
KB_LAB_WHOIS_IP_ORG=203.0.113.2
KB_LAB_WHOIS_IP_ORG_NAME=Kitebox-Lab-Networks
KB_LAB_WHOIS_IP_NETNAME=198.51.100.2
KB_LAB_WHOIS_IP_NETNAME_NAME=KB-LAB-UPSTREAM
KB_LAB_WHOIS_IP_RESERVED=192.0.2.2
KB_LAB_WHOIS_REFUSED=whois.refused.lab.test
KB_LAB_RDAP_NAME=$RDAP_NAME
KB_LAB_RDAP_V4=203.0.113.61
KB_LAB_RDAP_BOOTSTRAP_URL=https://data.iana.org/rdap/
KB_LAB_RDAP_REGISTRY_URL=https://$RDAP_NAME/registry/
KB_LAB_RDAP_RIR_URL=https://$RDAP_NAME/rir/
KB_LAB_RDAP_LOG=$dir/rdap/requests.log
KB_LAB_RDAP_TLD=rdap
KB_LAB_RDAP_DOMAIN_TAKEN=kitebox-lab.rdap
KB_LAB_RDAP_DOMAIN_FREE=available-kitebox-lab.rdap
KB_LAB_RDAP_DOMAIN_MALFORMED=malformed.rdap
KB_LAB_RDAP_DOMAIN_WRONGSHAPE=wrongshape.rdap
KB_LAB_RDAP_DOMAIN_MARKUP=markup.rdap
KB_LAB_RDAP_DOMAIN_DOWNGRADE=downgrade.rdap
KB_LAB_RDAP_DOMAIN_LOOP=loop.rdap
KB_LAB_RDAP_DOMAIN_BIG=big.rdap
KB_LAB_RDAP_DOMAIN_SLOW=slow.rdap
KB_LAB_RDAP_DOMAIN_HTML=html.rdap
KB_LAB_RDAP_DOMAIN_REDEMPTION=redemption.rdap
KB_LAB_RDAP_EXPIRY=2030-06-30T00:00:00Z
KB_LAB_RDAP_REGISTRY_EXPIRY=2031-01-01T00:00:00Z
KB_LAB_RDAP_IP_V4=198.51.100.130
KB_LAB_RDAP_IP_V6=2001:db8:5::1
KB_LAB_RDAP_IP_USER=Kitebox Lab RDAP Networks
KB_LAB_RDAP_IP_LOCATION=Netherlands (Western Europe)
KB_LAB_RDAP_IP_PREFIX_V4=198.51.100.128/25
KB_LAB_RDAP_IP_PREFIX_V6=2001:db8:5::/48
KB_LAB_RDAP_ORIGIN_AS=64510
KB_LAB_RDAP_ORIGIN_AS_NAME=KB-LAB-RDAP-AS
KB_LAB_WHOIS_IP_REFERRAL=2001:db8:10::1
KB_LAB_WHOIS_IP_REFERRAL_USER=Kitebox Lab Europe B.V.
KB_LAB_WHOIS_IP_RWHOIS=2001:db8:11::1
KB_LAB_WHOIS_IP_RWHOIS_USER=Kitebox Lab Cable Inc.
KB_LAB_WHOIS_IP_LOOP=2001:db8:12::1
KB_LAB_WHOIS_IP_CHAIN=2001:db8:13::1
KB_LAB_WHOIS_CHAIN_V6=2001:db8:3::57
KB_LAB_WHOIS_CHAIN_PORT=4301
KB_LAB_UPDATE_NAME=$UPDATE_NAME
KB_LAB_UPDATE_V4=203.0.113.60
KB_LAB_HTTP_URL=http://$UPDATE_NAME
KB_LAB_HTTPS_URL=https://$UPDATE_NAME
KB_LAB_HTTP_ROOT=$dir/www
KB_LAB_UPDATE_VERSION=$VERSION
KB_LAB_UPDATE_VERSION_NEWER=$UPDATE_NEWER
KB_LAB_UPDATE_PACKAGE=$UPDATE_PACKAGE
KB_LAB_UPDATE_PACKAGE_SHA256=$UPDATE_SHA
KB_LAB_MAILCHECK_ZONE=mail.test
KB_LAB_MAILCHECK_GOOD=good.mail.test
KB_LAB_MAILCHECK_GOOD_MX=mx-good.mail.test
KB_LAB_MAILCHECK_GOOD_V4=203.0.113.30
KB_LAB_MAILCHECK_GOOD_V6=2001:db8:3::30
KB_LAB_MAILCHECK_SMTP_LOG=$dir/smtp-commands.log
KB_LAB_MTA_STS_ZONE=sts.test
KB_LAB_TEST_CA=$dir/ca/ca.pem
KB_LAB_TEST_CA_DIR=$dir/ca/certs
KB_LAB_USER=nobody
EOF
}

up_body() {
  local p=$1 state=$2
  build_network "$p"
  start_servers "$p" "$LAB_DIR"
  wait_ready "$p"
  {
    printf 'LAB_PREFIX=%s\nLAB_DIR=%s\nLAB_PIDS="%s"\n' "$p" "$LAB_DIR" "$pids"
    write_facts "$p" "$LAB_DIR" | sed -e "s/'/'\\\\''/g" -e "s/=\(.*\)/='\1'/"
  } >"$state.new"
  mv "$state.new" "$state"
}

cmd_up() {
  local state=$1
  need_lab_rights
  cmd_down "$state" >/dev/null
  local p
  p=kbl$(od -An -N3 -tx1 /dev/urandom | tr -d ' \n')
  mkdir -p "$(dirname "$state")" "$registry"
  state=$(realpath "$state")
  LAB_DIR=$(dirname "$state")/$p
  mkdir -p "$LAB_DIR"
  # the state file first, so that down can clean up whatever part of up succeeded, and the
  # registry entry second, so that a concurrent down never takes this lab for a stale one
  printf 'LAB_PREFIX=%s\nLAB_DIR=%s\nLAB_PIDS=""\n' "$p" "$LAB_DIR" >"$state"
  echo "$state" >"$registry/$p"
  # the body runs in a shell of its own, so that errexit holds in every step
  if ! LAB_DIR=$LAB_DIR "$BASH" "${BASH_SOURCE[0]}" __up "$p" "$state"; then
    echo "lab.sh: bringing the lab up failed" >&2
    cmd_down "$state" >/dev/null 2>&1 || true
    exit 1
  fi
  echo "lab.sh: lab $p is up (state $state)"
}

cmd_exec() {
  local user="" pinggroup="" trust=""
  while [ $# -gt 0 ]; do
    case $1 in
      --user) user=$2; shift 2 ;;
      --ping-group) pinggroup=$2; shift 2 ;;
      --trust-test-ca) trust=1; shift ;;
      --) shift; break ;;
      -*) echo "lab.sh: unknown option $1" >&2; exit 2 ;;
      *) break ;;
    esac
  done
  [ $# -ge 3 ] || { echo "usage: lab.sh exec [OPTIONS] STATE NS COMMAND..." >&2; exit 2; }
  local state=$1 role=$2
  shift 2
  need_lab_rights
  [ -f "$state" ] || skip_or_fail "the lab is not up (no $state)"
  case $pinggroup in
    "") ;;
    open) [ "$role" = client ] && role=client-open ;;
    closed) [ "$role" = client-open ] && role=client ;;
    *) echo "lab.sh: --ping-group open|closed" >&2; exit 2 ;;
  esac
  # shellcheck disable=SC1090
  source "$state"
  [ -n "${KB_LAB_PREFIX:-}" ] || skip_or_fail "the lab is not up ($state is incomplete)"
  case $role in
    client|client-open|client-v4|client-silent|r1|r2|target) ;;
    *) echo "lab.sh: unknown namespace $role" >&2; exit 2 ;;
  esac
  export KB_LAB_STATE
  KB_LAB_STATE=$(realpath "$state")
  export KB_LAB_NS=$role
  case $role in
    client-open)
      export KB_LAB_SELF_V4=$KB_LAB_CLIENT_OPEN_V4 KB_LAB_SELF_V6=$KB_LAB_CLIENT_OPEN_V6
      export KB_LAB_HOP1_V4=$KB_LAB_R1_OPEN_V4 KB_LAB_HOP1_V6=$KB_LAB_R1_OPEN_V6
      export KB_LAB_HOP1_NAME=$KB_LAB_R1_OPEN_NAME ;;
    client-v4)
      export KB_LAB_SELF_V4=$KB_LAB_CLIENT_V4ONLY_V4 KB_LAB_SELF_V6=
      export KB_LAB_HOP1_V4=198.18.0.1 KB_LAB_HOP1_V6= KB_LAB_HOP1_NAME= ;;
    *)
      export KB_LAB_SELF_V4=$KB_LAB_CLIENT_V4 KB_LAB_SELF_V6=$KB_LAB_CLIENT_V6
      export KB_LAB_HOP1_V4=$KB_LAB_R1_V4 KB_LAB_HOP1_V6=$KB_LAB_R1_V6
      export KB_LAB_HOP1_NAME=$KB_LAB_R1_NAME ;;
  esac
  export KB_LAB_HOP2_V4=$KB_LAB_R2_V4 KB_LAB_HOP2_V6=$KB_LAB_R2_V6 KB_LAB_HOP2_NAME=$KB_LAB_R2_NAME
  export KB_LAB_HOP3_V4=$KB_LAB_TARGET_V4 KB_LAB_HOP3_V6=$KB_LAB_TARGET_V6
  export KB_LAB_HOP3_NAME=$KB_LAB_TARGET_FQDN
  export "${!KB_LAB_@}"

  local wrap=()
  if [ -n "$user" ]; then
    id "$user" >/dev/null 2>&1 || { echo "lab.sh: no user $user" >&2; exit 2; }
    # a home of its own for every run, so that parallel tests never share settings
    local home
    home=$(mktemp -d "/tmp/$KB_LAB_PREFIX-home-$user-XXXXXX")
    chown "$user" "$home"
    chmod 700 "$home"
    export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
    unset XDG_RUNTIME_DIR
    export KB_LAB_USER=$user
    wrap=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups --inh-caps=-all)
    # A build tree the user cannot reach (say, below /root) gets its program copied out.
    if ! "${wrap[@]}" test -x "$1"; then
      mkdir -p "$home/bin"
      cp "$1" "$home/bin/"
      chown -R "$user" "$home/bin"
      set -- "$home/bin/$(basename "$1")" "${@:2}"
    fi
  fi
  if [ -n "$trust" ]; then
    exec ip netns exec "$KB_LAB_PREFIX-$role" unshare -m --propagation private \
      sh -c 'mount --bind "$1" /etc/ssl/certs && shift && exec "$@"' lab.sh "$KB_LAB_TEST_CA_DIR" \
      "${wrap[@]}" "$@"
  fi
  exec ip netns exec "$KB_LAB_PREFIX-$role" "${wrap[@]}" "$@"
}

case ${1:-} in
  up) [ $# -eq 2 ] || { echo "usage: lab.sh up STATE" >&2; exit 2; }; cmd_up "$2" ;;
  down) [ $# -eq 2 ] || { echo "usage: lab.sh down STATE" >&2; exit 2; }; cmd_down "$2" ;;
  exec) shift; cmd_exec "$@" ;;
  __up) up_body "$2" "$3" ;;
  *) echo "usage: lab.sh up|down STATE | exec [OPTIONS] STATE NS COMMAND..." >&2; exit 2 ;;
esac
