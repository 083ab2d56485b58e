#!/usr/bin/python3
"""Start-up, idle and memory of Kitebox against gnome-nettool, side by side on one Xvfb display.

Each program runs in a network namespace of its own with only loopback (`unshare -n`), so the
update check that Kitebox makes 30 s after start never leaves the machine. Runs alternate between
the two programs so that machine noise hits both alike.
"""
import contextlib
import os
import statistics
import subprocess
import sys
import time

DISPLAY = None  # the display of the Xvfb that main() starts
STARTUP_RUNS = 7
IDLE_SECONDS = 60
POLL = 0.005
WINDOW_TIMEOUT = 20.0


def programs(kitebox):
    return [("kitebox", [kitebox], "^Kitebox$"),
            ("gnome-nettool", ["gnome-nettool"], "Network Tools")]


@contextlib.contextmanager
def xvfb():
    """An Xvfb server for the block on a free display; yields the display (":N") once the server
    takes clients."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    try:
        with os.fdopen(read) as ready:
            number = ready.readline().strip()  # written once the server listens; empty if it died
        if not number:
            raise RuntimeError("Xvfb did not start")
        yield ":" + number
    finally:
        server.terminate()
        server.wait()


def x_env(display, base=None):
    """base (the environment by default) for a Qt program on the xcb platform of display."""
    e = dict(os.environ if base is None else base, DISPLAY=display, QT_QPA_PLATFORM="xcb",
             NO_AT_BRIDGE="1")
    e.pop("WAYLAND_DISPLAY", None)
    return e


def env():
    return x_env(DISPLAY)


def start(argv, home):
    os.makedirs(home, exist_ok=True)
    e = env()
    e.update(HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config")
    cmd = ["unshare", "-n", "--", "sh", "-c", 'ip link set lo up; exec "$@"', "sh"] + argv
    return subprocess.Popen(cmd, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def visible(title):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                       env=env(), capture_output=True, text=True)
    return r.returncode == 0 and r.stdout.strip() != ""


def wait_window(title, proc):
    t0 = time.monotonic()
    while time.monotonic() - t0 < WINDOW_TIMEOUT:
        if visible(title):
            return time.monotonic() - t0
        if proc.poll() is not None:
            return None
        time.sleep(POLL)
    return None


def stop(proc):
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def proc_stats(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
    with open(f"/proc/{pid}/status") as f:
        rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS"))
    return ticks / os.sysconf("SC_CLK_TCK"), switches, rss


def gl_driver(pid):
    """The OpenGL driver libraries mapped (Mesa's DRI driver, LLVM), beyond the dispatch stubs
    that the toolkit links."""
    with open(f"/proc/{pid}/maps") as f:
        names = {line.split("/")[-1].strip() for line in f if "/" in line}
    return sorted(n for n in names if "_dri.so" in n or n.startswith(("libLLVM", "libGLX_mesa")))


def main():
    global DISPLAY
    kitebox = sys.argv[1] if len(sys.argv) > 1 else "build/kitebox"
    workdir = sys.argv[2] if len(sys.argv) > 2 else "/tmp/kb-bench-desktop"
    with xvfb() as DISPLAY:
        progs = programs(kitebox)
        startup = {name: [] for name, _, _ in progs}
        for run in range(STARTUP_RUNS):
            for name, argv, title in progs:
                p = start(argv, f"{workdir}/{name}-{run}")
                t = wait_window(title, p)
                stop(p)
                if t is not None:
                    startup[name].append(t)
        print("## Start-up: exec to visible window (s), median of %d" % STARTUP_RUNS)
        med = {n: statistics.median(v) if v else float("nan") for n, v in startup.items()}
        for n, v in med.items():
            print(f"{n:15s} {v:.3f}")
        print(f"ratio kitebox/gnome-nettool {med['kitebox'] / med['gnome-nettool']:.2f}")

        procs = []
        for name, argv, title in progs:
            p = start(argv, f"{workdir}/{name}-idle")
            wait_window(title, p)
            procs.append((name, p, p.pid))  # unshare and sh exec: one pid
        time.sleep(5)
        before = {n: proc_stats(pid) for n, _, pid in procs}
        time.sleep(IDLE_SECONDS)
        after = {n: proc_stats(pid) for n, _, pid in procs}
        print(f"## Idle over {IDLE_SECONDS} s: CPU share of one core, wake-ups/s, resident set")
        share = {}
        for n, _, _ in procs:
            cpu = after[n][0] - before[n][0]
            share[n] = 100.0 * cpu / IDLE_SECONDS
            wake = (after[n][1] - before[n][1]) / IDLE_SECONDS
            print(f"{n:15s} cpu {share[n]:.2f} %  wake-ups {wake:.1f}/s  rss {after[n][2] / 1024:.1f} MB")
        for n, _, pid in procs:
            print(f"{n:15s} OpenGL driver mapped: {' '.join(gl_driver(pid)) or 'none'}")
        if share["gnome-nettool"] > 0:
            print(f"ratio cpu kitebox/gnome-nettool {share['kitebox'] / share['gnome-nettool']:.2f}")
        print(f"ratio rss kitebox/gnome-nettool {after['kitebox'][2] / after['gnome-nettool'][2]:.2f}")
        for _, p, _ in procs:
            stop(p)


if __name__ == "__main__":
    main()
