#!/usr/bin/python3
"""Resident memory at rest: the program as the real window on an Xvfb display, inside the lab's
client namespace (its update check, 30 s after start, reaches the lab's update service and
nothing else), beside the toolkit's bare window of eight tabs (bench/kbBareWindow.cpp) on the
same display. Needs root (the lab) and a built tree.

    sudo bench/rest.py [BUILD_DIR] [--runs N] [--maps]

Prints, per program and run, the resident set once the window is mapped and has settled
(SETTLE_S) and again after the update check (CHECKED_S after start), then the medians.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import desktop

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAB = os.path.join(ROOT, "lab", "lab.sh")
SETTLE_S = 5.0    # after the window is mapped
CHECKED_S = 40.0  # after start: the update check starts at 30 s


def descendant_running(pid, exe):
    """The pid of the process below pid (or pid itself) whose program is exe, or None."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    todo = [pid]
    while todo:
        p = todo.pop()
        try:
            if os.path.realpath(f"/proc/{p}/exe") == exe:
                return p
        except OSError:
            pass
        todo += children.get(p, [])
    return None


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmRSS"))


def start(state, display, argv, home, extra_env=()):
    os.makedirs(home, exist_ok=True)
    env = ["env", f"DISPLAY={display}", "QT_QPA_PLATFORM=xcb", "NO_AT_BRIDGE=1", f"HOME={home}",
           f"XDG_DATA_HOME={home}/data", f"XDG_CONFIG_HOME={home}/config"] + list(extra_env)
    return subprocess.Popen([LAB, "exec", "--trust-test-ca", state, "client"] + env + argv,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def largest_mappings(pid, count=40):
    """The mappings of pid with the most resident memory: (KiB, kind, name), the anonymous ones
    (heaps, stacks) summed by kind."""
    sums = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                sums[name] = sums.get(name, 0) + int(fields[1])
    return sorted(((kib, n) for n, kib in sums.items()), reverse=True)[:count]


def measure(state, display, programs, workdir, run, maps=False):
    """Starts every program at once; returns {name: (rss at rest, rss after the check)} in KiB."""
    started = time.monotonic()
    procs = [(name, exe, title, start(state, display, [exe], f"{workdir}/{name}-{run}", extra))
             for name, exe, title, extra in programs]
    try:
        for name, _, title, p in procs:
            if desktop.wait_window(title, p) is None:
                raise RuntimeError(f"{name}: no window")
        time.sleep(SETTLE_S)
        pids = {name: descendant_running(p.pid, exe) for name, exe, _, p in procs}
        at_rest = {name: rss_kib(pid) for name, pid in pids.items()}
        if maps:
            for name, pid in pids.items():
                for kib, mapping in largest_mappings(pid):
                    print(f"maps program={name} rss_kib={kib} {mapping}")
        time.sleep(max(0.0, CHECKED_S - (time.monotonic() - started)))
        return {name: (at_rest[name], rss_kib(pid)) for name, pid in pids.items()}
    finally:
        for _, _, _, p in procs:
            desktop.stop(p)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--maps", action="store_true",
                    help="print the mappings with the most resident memory at rest, once")
    args = ap.parse_args()
    if os.geteuid() != 0:
        sys.exit("bench/rest.py needs root for the lab")
    build = os.path.realpath(args.build)
    programs = [("kitebox", os.path.join(build, "kitebox"), "^Kitebox$", ()),
                # the program turns the toolkit's OpenGL integration off for itself; so here
                ("bare", os.path.join(build, "bench", "kbBareWindow"), "^Bare window$",
                 ("QT_XCB_GL_INTEGRATION=none",))]
    workdir = tempfile.mkdtemp(prefix="kb-bench-rest-")
    state = os.path.join(workdir, "lab.env")
    subprocess.run([LAB, "up", state], check=True, stdout=subprocess.DEVNULL)
    figures = {name: [] for name, _, _, _ in programs}
    try:
        with desktop.xvfb() as display:
            desktop.DISPLAY = display
            for run in range(args.runs):
                for name, (rest, checked) in measure(state, display, programs, workdir, run,
                                                          args.maps and run == 0).items():
                    figures[name].append((rest, checked))
                    print(f"run={run} program={name} rss_rest_mb={rest / 1024:.1f} "
                          f"rss_after_check_mb={checked / 1024:.1f}", flush=True)
    finally:
        subprocess.run([LAB, "down", state], stdout=subprocess.DEVNULL)
    for name, values in figures.items():
        rest = statistics.median(v[0] for v in values) / 1024
        checked = statistics.median(v[1] for v in values) / 1024
        print(f"median program={name} rss_rest_mb={rest:.1f} rss_after_check_mb={checked:.1f}")


if __name__ == "__main__":
    main()
