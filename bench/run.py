#!/usr/bin/python3
"""Kitebox against its peers, side by side in one run. Needs root (network namespaces).

    sudo bench/run.py [--long-rounds N] [--skip-desktop] [--only 2,6] [--update-gib N]

Builds the program and the driver (bench/kbBench.cpp) in build/, installs the peers
(bench/packages.txt), brings the test lab up for the routed measurements and prints, for each
benchmark, our figures, the peer's and the ratio. Loopback measurements run in a network
namespace of their own; routed ones in the lab's client namespace. Nothing leaves the machine.
"""
import argparse
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import desktop

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build")
KBBENCH = os.path.join(BUILD, "bench", "kbBench")
LAB = os.path.join(ROOT, "lab", "lab.sh")


def sh(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def loopback(argv):
    return ["unshare", "-n", "--", "sh", "-c", 'ip link set lo up && exec "$@"', "sh"] + argv


def in_lab(state, argv):
    return [LAB, "exec", state, "client"] + argv


def timed(argv, env=None):
    """Runs argv; returns (stdout, wall seconds, CPU seconds of the whole process tree)."""
    t0 = time.monotonic()
    p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    return out, time.monotonic() - t0, usage.ru_utime + usage.ru_stime


def keys(out):
    return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)


def bench_env():
    home = tempfile.mkdtemp(prefix="kb-bench-home-")
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home,
                XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config")


def ping_scale(count=1000):
    """Ours offscreen, then as the real window under Xvfb (the Ping tab shown; for 10 000 hosts
    once more with keys typed into another tab meanwhile), and fping on the same list. The CPU
    time comes from a run of its own without the stall meter, whose 10 ms timer would add its
    wake-ups to the window's."""
    hosts = [f"127.{1 + i // 62500}.{i // 250 % 250}.{i % 250 + 1}" for i in range(count)]
    with tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt") as f:
        f.write("\n".join(hosts))
    argv = loopback([KBBENCH, "ping", f.name, "5", "1", "2"])
    runs = [("offscreen", keys(timed(argv + ["cpu"], bench_env())[0]),
             keys(timed(argv, bench_env())[0]))]
    with desktop.xvfb() as display:
        def x_run(mode=()):
            return keys(timed(argv + list(mode), desktop.x_env(display, bench_env()))[0])
        runs.append(("xcb", x_run(["cpu"]), x_run()))
        if count > 1000:
            typing = x_run(["type"])
            runs.append(("xcb, typing in DNS Lookup", typing, typing))
    echoes = 5 * count
    fout, fwall, fcpu = timed(loopback(["fping", "-C", "5", "-p", "1000", "-i", "1", "-q"] + hosts))
    fping_cpu = fcpu / echoes
    number = 1 if count == 1000 else 10
    print(f"## {number}. Ping scale: {count} loopback addresses, 5 rounds 1 s apart")
    print(f"fping wall_s={fwall:.2f} cpu_per_echo_us={fping_cpu * 1e6:.0f}")
    for platform, cpu_run, k in runs:
        ours_cpu = float(cpu_run["cpu_s"]) / echoes
        line = (f"kitebox {platform}: exposed={int(float(k['exposed']))} "
                f"hosts_without_loss={int(float(k['hosts_without_loss']))}/{count} "
                f"wall_s={float(k['wall_s']):.2f} cpu_per_echo_us={ours_cpu * 1e6:.0f} "
                f"ratio_cpu_to_fping={ours_cpu / fping_cpu:.2f} "
                f"stall_max_ms={float(k['stall_max_ms']):.0f} "
                f"rss_before_mb={float(k['rss_before_kib']) / 1024:.1f} "
                f"rss_after_mb={float(k['rss_after_kib']) / 1024:.1f}")
        if "typed_keys" in k:
            line += (f" typed_keys={int(float(k['typed_keys']))} "
                     f"type_ms_median={float(k['type_ms_median']):.1f} "
                     f"type_ms_max={float(k['type_ms_max']):.1f}")
        threads = cpu_run.get("cpu_s_by_thread", "").replace(" ", "_")
        print(f"{line} cpu_s_by_thread={threads}")


SWEEP_FIRST, SWEEP_LAST = "127.1.0.0", "127.1.255.255"  # 65 536 addresses, the most a run takes


def sweep():
    """15: one range of 65 536 loopback addresses in the Ping tab, 1 and 3 rounds 1 s apart,
    offscreen, and fping -g on the same range; a namespace of its own for each run."""
    with tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt") as f:
        f.write(f"{SWEEP_FIRST}-{SWEEP_LAST}")
    count = 65536
    print(f"## 15. Sweep: {SWEEP_FIRST}-{SWEEP_LAST} ({count} loopback addresses), 2 s timeout")
    for rounds in (1, 3):
        argv = loopback([KBBENCH, "ping", f.name, str(rounds), "1", "2"])
        cpu_run = keys(timed(argv + ["cpu"], bench_env())[0])
        k = keys(timed(argv, bench_env())[0])
        echoes = rounds * count
        for interval in ("1", "0"):
            fout, fwall, fcpu = timed(loopback(["sh", "-c", 'exec "$@" 2>&1', "sh", "fping", "-g", SWEEP_FIRST,
                                                SWEEP_LAST, "-C", str(rounds), "-p", "1000", "-i", interval, "-q"]))
            answered = sum(1 for line in fout.splitlines() if ":" in line and "-" not in line.split(":", 1)[1])
            print(f"fping -i {interval} -C {rounds}: wall_s={fwall:.2f} cpu_per_echo_us={fcpu / echoes * 1e6:.1f} "
                  f"hosts_without_loss={answered}/{count}")
            if interval == "1":
                fping_wall, fping_cpu = fwall, fcpu / echoes
        ours_cpu = float(cpu_run["cpu_s"]) / echoes
        after = float(k["rss_after_kib"]) / 1024
        before = float(k["rss_before_kib"]) / 1024
        print(f"kitebox {rounds} round(s): hosts_without_loss={int(float(k['hosts_without_loss']))}/{count} "
              f"wall_s={float(k['wall_s']):.2f} ratio_wall_to_fping={float(k['wall_s']) / fping_wall:.3f} "
              f"cpu_per_echo_us={ours_cpu * 1e6:.1f} ratio_cpu_to_fping={ours_cpu / fping_cpu:.2f} "
              f"stall_max_ms={float(k['stall_max_ms']):.0f} stall_max_end_s={float(k['stall_max_end_s']):.2f} "
              f"rss_before_mb={before:.1f} rss_after_mb={after:.1f} "
              f"kib_per_row={(after - before) * 1024 / count:.2f} "
              f"cpu_s_by_thread={cpu_run.get('cpu_s_by_thread', '').replace(' ', '_')}")


def percentile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(q * (len(values) - 1))))]


def rtt(label, wrap, host):
    ours, theirs = [], []
    hostfile = tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt")
    hostfile.write(host)
    hostfile.close()
    for _ in range(4):  # alternate blocks of 50 rounds so that noise hits both alike
        out, _, _ = timed(wrap([KBBENCH, "ping", hostfile.name, "50", "0.1", "2"]), bench_env())
        # The engine's own measurements in µs; the transcript shows them with one decimal in ms.
        ours += [float(v) for v in keys(out).get("rtt_us", "").split(",") if v]
        out, _, _ = timed(wrap(["ping", "-n", "-c", "50", "-i", "0.1", host]))
        theirs += [float(l.split("time=")[1].split()[0]) * 1000 for l in out.splitlines() if "time=" in l]
    print(f"## 2. Round-trip times, {label}: {len(ours)} and {len(theirs)} rounds (µs)")
    for name, v in (("kitebox", ours), ("ping", theirs)):
        if v:
            print(f"{name:8s} median {statistics.median(v):.1f}  p90 {percentile(v, 0.9):.1f}")
    if ours and theirs:
        mo, mt = statistics.median(ours), statistics.median(theirs)
        print(f"ratio median kitebox/ping {mo / mt:.2f}, difference {mo - mt:.1f} µs")


def long_run(rounds):
    out, _, _ = timed(loopback([KBBENCH, "longrun", "127.0.0.1", str(rounds), "0.1"]), bench_env())
    blocks = [keys(l.replace(" ", "\n")) for l in out.splitlines() if l.startswith("block=")]
    print(f"## 3. Long run: one host, Rounds 0, 0.1 s apart, row selected, {rounds} rounds")
    if len(blocks) >= 2:
        first, last = blocks[0], blocks[-1]
        print(f"first 1000: {float(first['cpu_ms_per_round']):.3f} ms CPU/round, rss {int(first['rss_kib']) / 1024:.1f} MB")
        print(f"last 1000:  {float(last['cpu_ms_per_round']):.3f} ms CPU/round, rss {int(last['rss_kib']) / 1024:.1f} MB")
        print(f"ratio last/first {float(last['cpu_ms_per_round']) / float(first['cpu_ms_per_round']):.2f}")


def port_scan(state, target):
    ports = "1-200"
    out, _, _ = timed(in_lab(state, [KBBENCH, "portscan", target, ports, "100"]), bench_env())
    k = keys(out)
    nout, _, _ = timed(in_lab(state, ["nmap", "-sT", "-Pn", "-n", "-p", ports, "--open", "-oG", "-", target]))
    nmap_open = sorted(int(p.split("/")[0]) for line in nout.splitlines() if "Ports:" in line
                       for p in line.split("Ports:")[1].split("\t")[0].split(",") if "/open/" in p)
    ours_open = sorted(int(p) for p in k.get("open", "").split(",") if p)
    print("## 6. Port scan: 200 ports of the lab target, 100 ms between ports")
    print(f"kitebox wall {float(k['wall_s']):.2f} s over 200 x 100 ms: {float(k['wall_s']) / 20.0:.3f}")
    print(f"open ports kitebox {ours_open}  nmap -sT {nmap_open}  equal {ours_open == nmap_open}")
    rout, _, _ = timed(loopback([KBBENCH, "portresults", "200", "10000"]), bench_env())
    cost = {}
    for line in rout.splitlines():
        if line.startswith("result "):
            f = keys(line.replace(" ", "\n"))
            cost[(int(f["length"]), f["shown"] == "1")] = float(f["ms"])
    print("## 6. Port scan: the window's CPU time per result at 200 and 10000 ports")
    for shown in (False, True):
        a, b = cost.get((200, shown), float("nan")), cost.get((10000, shown), float("nan"))
        print(f"{'row in the pane' if shown else 'row not shown  '}  200: {a:.3f} ms  "
              f"10000: {b:.3f} ms  ratio {b / a:.2f}")



def as_env(origin, origin6, names):
    """A bench environment whose conf.dat names the origin service's zones."""
    env = bench_env()
    data = os.path.join(env["XDG_DATA_HOME"], "Kitebox")
    os.makedirs(data)
    with open(os.path.join(data, "conf.dat"), "w") as conf:
        conf.write(f"[AsLookup]\nOriginZone={origin}\nOrigin6Zone={origin6}\nNameZone={names}\n")
    return env


def as_lookups(state, target):
    """11: who owns the hops, asked beside a trace; the lab's origin service and one that never
    answers; mtr -z on the same hops."""
    hops = ["192.0.2.1", "198.51.100.2", "203.0.113.2", "2001:db8:1::1", "2001:db8:2::2", "2001:db8:3::2"]
    # The lab's RDAP service knows the first two (and their AS); the origin zone none of them.
    others = ["198.51.100.130", "2001:db8:5::1"] + [f"203.0.113.{n}" for n in range(10, 21)] \
        + [f"2001:db8:3::{n:x}" for n in range(16, 27)]
    addresses = hops + others
    print(f"## 11. AS lookups of a {len(addresses)}-hop trace's addresses (6 lab hops, 24 without origin, "
          "2 of them known over RDAP)")
    for label, zones in (("lab origin service", ("origin.asn.test", "origin6.asn.test", "asn.test")),
                         ("silent origin service", ("silent.asn.test",) * 3)):
        # Trusting the lab's test CA, so that the RDAP service is reached.
        out, _, _ = timed([LAB, "exec", "--trust-test-ca", state, "client", KBBENCH, "aslookups"] + addresses,
                          as_env(*zones))
        for line in out.splitlines():
            if line.startswith(("pass=", "states=")):
                print(f"{label}: {line}")
    rounds = "5"
    walls = {}
    for label, zones, box in (("lookups off", ("origin.asn.test", "origin6.asn.test", "asn.test"), "off"),
                              ("lookups on, lab service", ("origin.asn.test", "origin6.asn.test", "asn.test"), "on"),
                              ("lookups on, silent service", ("silent.asn.test",) * 3, "on")):
        out, _, _ = timed(in_lab(state, [KBBENCH, "astrace", target, rounds, box]), as_env(*zones))
        k = keys(out)
        walls[label] = float(k.get("wall_s", "nan"))
        print(f"trace {target}, {rounds} rounds 0.2 s apart, {label}: {walls[label]:.3f} s")
        for line in out.splitlines():
            if line.startswith("hop="):
                print("   " + line[4:])
    print(f"silent/off {walls['lookups on, silent service'] / walls['lookups off']:.3f}  "
          f"lab/off {walls['lookups on, lab service'] / walls['lookups off']:.3f}")
    if shutil.which("mtr"):
        for flags in ([], ["-z"]):
            out, wall, _ = timed(in_lab(state, ["mtr", "-r", "-n", "-c", rounds, "-i", "0.2"] + flags + [target]))
            print(f"mtr {' '.join(flags + ['-r', '-n', '-c', rounds, '-i', '0.2'])}: {wall:.3f} s")
            for line in out.splitlines()[1:]:
                print("   " + line)


def dns_env(anchors):
    """A bench environment whose conf.dat names the lab's trust anchors."""
    env = bench_env()
    data = os.path.join(env["XDG_DATA_HOME"], "Kitebox")
    os.makedirs(data)
    with open(os.path.join(data, "conf.dat"), "w") as conf:
        conf.write(f"[DnsLookup]\nTrustAnchorFile={anchors}\n")
    return env


def dns_lookups(state):
    """13: 100 names x 3 types through the lab's name server, DNS Lookup against dig asking the
    same questions in the same run; then validated, with a libunbound context per question and
    with one per run."""
    lab = {key: value.strip("'") for key, value in keys(open(state).read()).items()}
    server, anchors = lab["KB_LAB_DNS_V4"], lab["KB_LAB_DNSSEC_ANCHORS"]
    names = [f"h{n:03d}.{lab['KB_LAB_DNS_BENCH_ZONE']}" for n in range(1, 101)]
    types = ["A", "AAAA", "MX"]
    with tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt") as f:
        f.write("\n".join(names))
    with tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt") as batch:
        batch.write("\n".join(f"{name} {t}" for t in types for name in names))
    print(f"## 13. DNS Lookup, {len(names)} names x {len(types)} types through {server}")
    for run in range(2):
        out, _, _ = timed(in_lab(state, [KBBENCH, "dnslookup", server, f.name] + types), dns_env(anchors))
        for line in out.splitlines():
            if line.startswith("type="):
                print(f"run {run + 1}: kitebox {line}")
        ours = float(keys(out).get("wall_ms", "nan"))
        dig = ["dig", "@" + server, "+tries=1", "+time=5", "+noall", "+answer"]
        dout, dwall, _ = timed(in_lab(state, dig + ["-f", batch.name]))
        _, dstart, _ = timed(in_lab(state, dig + [names[0], "A"]))
        print(f"run {run + 1}: kitebox {ours:.1f} ms; dig -f {dwall * 1000:.1f} ms ({len(dout.splitlines())} records), "
              f"dig of one question {dstart * 1000:.1f} ms; ratio {ours / (dwall * 1000):.2f}, "
              f"{ours / ((dwall - dstart) * 1000):.2f} to dig's time less its start")
    out, _, _ = timed(in_lab(state, [KBBENCH, "dnslookup", server, f.name, "A", "validate"]), dns_env(anchors))
    for line in out.splitlines():
        if line.startswith("type="):
            print(f"validated through DNS Lookup: {line}")
    out, _, _ = timed(in_lab(state, [KBBENCH, "dnsvalidate", server, anchors, f.name, "A"]), bench_env())
    for line in out.splitlines():
        if line.startswith("contexts="):
            print(f"validated, 8 at a time: {line}")


def mail_checks(state):
    """14: the Mail Check tab on the lab, one domain with its mail server, then 50 domains in one run."""
    lab = {key: value.strip("'") for key, value in keys(open(state).read()).items()}
    runs = [("one domain", [lab["KB_LAB_MAILCHECK_GOOD"]], 2000),
            ("50 domains", [f"h{n:03d}.{lab['KB_LAB_DNS_BENCH_ZONE']}" for n in range(1, 51)], 15000)]
    print("## 14. Mail Check through the lab's name server and mail servers")
    for label, domains, goal in runs:
        with tempfile.NamedTemporaryFile("w", delete=False, suffix=".txt") as f:
            f.write("\n".join(domains))
        for run in range(2):
            out, _, _ = timed([LAB, "exec", "--trust-test-ca", state, "client", KBBENCH, "mailcheck", f.name],
                              bench_env())
            k = keys(out)
            print(f"{label}, run {run + 1}: {k.get('domains')} domains, {k.get('judged')} judged, "
                  f"{float(k.get('wall_ms', 'nan')):.0f} ms (goal at most {goal} ms)")


def form_history():
    out, _, _ = timed(loopback([KBBENCH, "history", "2000", "10000", "20000"]), bench_env())
    print("## 9. Host completions: a run's hosts offered, new and again, per host list length")
    for line in out.splitlines():
        if line.startswith("history "):
            f = keys(line.replace(" ", "\n"))
            print(f"{int(f['chars']):6d} characters, {int(f['hosts']):5d} hosts, {f['kind']:5s}: "
                  f"{float(f['us_per_host']):.3f} us per host")

def update_download(gib):
    """The update check against oversized version replies and a large package on loopback."""
    size = gib * 1024 ** 3
    pattern = bytes(range(256)) * 256  # what the fixture's /big sends, repeated
    digest = hashlib.sha256()
    for _ in range(size // len(pattern)):
        digest.update(pattern)
    digest.update(pattern[:size % len(pattern)])
    root = tempfile.mkdtemp(prefix="kb-bench-http-")
    port = 8080  # the namespace is ours alone
    base = f"http://127.0.0.1:{port}"
    with open(os.path.join(root, "package"), "w") as f:
        f.write(f"k\a1.6.0\a{base}/big/{size}\a1\a{digest.hexdigest()}\n")
    cases = [("version reply announcing 2 GiB", f"{base}/big/{2 * 1024 ** 3}", ""),
             ("version reply of 4 GiB without a size", f"{base}/big-close/{4 * 1024 ** 3}", ""),
             (f"package of {gib} GiB", f"{base}/files/package", "download")]
    print(f"## 8. Update check and download on loopback")
    for label, url, mode in cases:
        env = bench_env()
        script = (f"rm -f {root}/port; python3 {ROOT}/lab/http-fixture.py --root {root} --port {port} --lifetime 900 --detach "
                  f"</dev/null >{root}/port & i=0; "
                  f"while [ ! -s {root}/port ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; "
                  f"{KBBENCH} update {url} {mode}; kill $!")
        out, wall, cpu = timed(loopback(["sh", "-c", script]), env)
        shutil.rmtree(env["HOME"], ignore_errors=True)
        k = keys(out)
        line = f"{label}: {float(k.get('wall_s', 'nan')):.2f} s, peak resident " \
               f"{int(float(k.get('rss_peak_kib', 0))) / 1024:.1f} MB"
        if mode:
            line += f", longest stall of the window {float(k.get('stall_max_ms', 'nan')):.0f} ms " \
                    f"({int(float(k.get('stalls_over_100ms', 0)))} over 100 ms)"
        print(line)
        print(f"   shown: {k.get('box') or k.get('popup')}")
    shutil.rmtree(root, ignore_errors=True)


# Loopback with listeners on a few ports and SYNs to a range dropped, in a namespace of its own;
# the listeners are up before argv starts.
SCAN_OPEN = (22, 80, 443, 8080, 65535)
SCAN_DROPPED = "20000-20999"


def scan_namespace(argv):
    listen = ("import socket, subprocess, sys\n"
              f"held = [socket.create_server(('127.0.0.1', p), backlog=512) for p in {SCAN_OPEN!r}]\n"
              "sys.exit(subprocess.run(sys.argv[1:]).returncode)")
    drop = (f"nft add table inet kbbench && nft add chain inet kbbench input "
            f"'{{ type filter hook input priority 0; }}' && "
            f"nft add rule inet kbbench input tcp dport {SCAN_DROPPED} drop")
    return ["unshare", "-n", "--", "sh", "-c",
            f'ip link set lo up && {drop} && exec python3 -c "$0" "$@"', listen] + argv


def nmap_open(out):
    return sorted(int(p.split("/")[0]) for line in out.splitlines() if "Ports:" in line
                  for p in line.split("Ports:")[1].split("\t")[0].split(",") if "/open/" in p)


def parallel_port_scan():
    """12: many connections at once against nmap -sT -Pn, both on the same namespace's loopback."""
    print("## 12. Port scan, 512 connections at once, 1000 ms timeout, against nmap -sT -Pn")
    runs = [("10000 closed ports", "1-10000", "1.5x nmap"),
            ("all 65535 ports", "1-65535", "2x nmap"),
            ("1000 dropped ports", SCAN_DROPPED, "30 s")]
    for label, ports, goal in runs:
        out, _, _ = timed(scan_namespace([KBBENCH, "portscan", "127.0.0.1", ports, "0", "512", "1000"]),
                          bench_env())
        k = keys(out)
        ours = sorted(int(p) for p in k.get("open", "").split(",") if p)
        nout, nwall, _ = timed(scan_namespace(["nmap", "-sT", "-Pn", "-n", "-p", ports, "--open",
                                               "-oG", "-", "127.0.0.1"]))
        theirs = nmap_open(nout)
        wall = float(k.get("wall_s", "nan"))
        print(f"{label}: kitebox {wall:.2f} s, longest stall {k.get('stall_max_ms')} ms, peak "
              f"resident {float(k.get('rss_peak_kib', 0)) / 1024:.1f} MB; nmap {nwall:.2f} s; ratio "
              f"{wall / nwall:.2f} (goal {goal}); open equal {ours == theirs} {ours}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--long-rounds", type=int, default=20000)
    ap.add_argument("--skip-desktop", action="store_true")
    ap.add_argument("--update-gib", type=int, default=2, help="size of benchmark 8's package")
    ap.add_argument("--only", default="1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                    help="comma-separated benchmark numbers (4, 5 and 7 run together in desktop.py)")
    args = ap.parse_args()
    only = {int(n) for n in args.only.split(",") if n.strip()}
    if os.geteuid() != 0:
        sys.exit("bench/run.py needs root for its network namespaces")
    sh([os.path.join(ROOT, "scripts", "install-deps.sh")])
    sh([os.path.join(ROOT, "scripts", "install-deps.sh"), os.path.join(ROOT, "bench", "packages.txt")])
    sh(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja"], stdout=subprocess.DEVNULL)
    sh(["cmake", "--build", BUILD, "--target", "kitebox", "kbBench"], stdout=subprocess.DEVNULL)
    print(f"# Kitebox benchmarks, {time.strftime('%Y-%m-%d')}, {os.cpu_count()} cores")
    if only & {1, 7}:
        ping_scale()
    if 2 in only:
        rtt("loopback", loopback, "127.0.0.1")
    if only & {2, 6, 11, 13, 14}:
        state = tempfile.mktemp(prefix="kb-bench-lab-", suffix=".env")
        sh([LAB, "up", state], stdout=subprocess.DEVNULL)
        try:
            if 2 in only:
                rtt("three hops through the lab", lambda a: in_lab(state, a), "203.0.113.2")
            if 6 in only:
                port_scan(state, "203.0.113.2")
            if 11 in only:
                as_lookups(state, "203.0.113.2")
            if 13 in only:
                dns_lookups(state)
            if 14 in only:
                mail_checks(state)
        finally:
            sh([LAB, "down", state], stdout=subprocess.DEVNULL)
    if 3 in only:
        long_run(args.long_rounds)
    if 8 in only:
        update_download(args.update_gib)
    if 9 in only:
        form_history()
    if 10 in only:
        ping_scale(10000)
    if 12 in only:
        parallel_port_scan()
    if 15 in only:
        sweep()
    if only & {4, 5, 7} and not args.skip_desktop:
        sys.stdout.flush()
        sh([sys.executable, os.path.join(ROOT, "bench", "desktop.py"), os.path.join(BUILD, "kitebox")])


if __name__ == "__main__":
    main()
