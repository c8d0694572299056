#!/usr/bin/env python3
"""Cold start and peak memory of the game against bare programs, launches interleaved in one
run so the machine's load falls on all alike: the title and two stages (`--stage 1:1`,
`--stage 3:100`) to their first presented frame against a bare SDL program's first frame,
the host's start against a bare JVM's empty main (with the host's flags), and the peak
resident set at the title's first frame, after the logo and after a minute on a stage. Each
case runs on SDL's dummy video driver and, unless --no-x, in a real window on a virtual X
server (Xvfb), where the game and the bare program draw through OpenGL. No audio device.

Ratios are the median of per-round ratios (ours over the bare program of the same round),
with their range; the host's figure is the median of per-round differences.

Usage: bench/start-bench.py [--launches N] [--no-x] [--no-host] [--before PROGRAM]
"""

import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(HERE, "..", "build")
HOST_FLAGS = ["-Xrs", "-Xss4m"]
STAGES = [("title", []), ("--stage 1:1", ["--stage", "1:1"]),
          ("--stage 3:100", ["--stage", "3:100"])]


def launch(args, env):
    start = time.perf_counter()
    child = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    errors = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if status != 0:
        raise SystemExit(f"failed ({status}): {' '.join(args)}\n{errors}")
    return seconds * 1000, usage.ru_maxrss / 1024


def start_xvfb():
    """A virtual X server on a free display, which it names once it listens; returns
    (process, display) or None."""
    if not shutil.which("Xvfb"):
        return None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as named:
        number = named.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None
    return server, ":" + number


def environments(options):
    base = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "DISPLAY")}
    base["SDL_AUDIODRIVER"] = "none"  # a driver SDL does not know: no audio device
    envs = {"dummy": dict(base, SDL_VIDEODRIVER="dummy")}
    server = None
    if not options.no_x:
        started = start_xvfb()
        if started is None:
            print("no Xvfb: the real window is left out", file=sys.stderr)
        else:
            server, display = started
            x = dict(base, DISPLAY=display)
            x.pop("SDL_VIDEODRIVER", None)
            envs["X window"] = x
    return envs, server


def machine():
    model = platform.processor()
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores"


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def median_range(values):
    return statistics.median(values), min(values), max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--launches", type=int, default=20, help="rounds (default 20)")
    parser.add_argument("--no-x", action="store_true", help="the dummy driver only")
    parser.add_argument("--no-host", action="store_true", help="leave the Java host out")
    parser.add_argument("--before", help="another build of the native program, for comparison")
    parser.add_argument("--before-host", help="another build of the host's launcher, for comparison")
    parser.add_argument("--program", default=os.path.join(BUILD, "app", "larkspan"))
    parser.add_argument("--host", default=os.path.join(BUILD, "host", "larkspan-host"))
    parser.add_argument("--bare", default=os.path.join(BUILD, "bench", "sdl", "bench_sdl_bare"))
    parser.add_argument("--empty-jar",
                        default=os.path.join(BUILD, "bench", "sdl", "larkspan-bench-empty.jar"))
    parser.add_argument("--java", default=shutil.which("java") or "java")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="larkspan-start-bench-")
    envs, server = environments(options)
    programs = {"ours": options.program}
    if options.before:
        programs["before"] = options.before
    with_host = not options.no_host and os.path.exists(options.host)
    hosts = {"host": options.host}
    if options.before_host:
        hosts["host before"] = options.before_host
    # One data folder per program and driver, as for a returning player.
    folders = {}

    def folder(name, driver):
        key = (name, driver)
        if key not in folders:
            folders[key] = tempfile.mkdtemp(dir=work)
        return folders[key]

    def game(program, name, driver, extra, frames=1):
        return [program, "--data-dir", folder(name, driver), "--frames", str(frames)] + extra

    load_before = load()
    runs = {}
    for _ in range(options.launches):
        for driver, env in envs.items():
            def record(key, args):
                runs.setdefault((driver,) + key, []).append(launch(args, env))
            record(("bare SDL",), [options.bare])
            for stage, extra in STAGES:
                for name, program in programs.items():
                    record((name, stage), game(program, name, driver, extra))
            if with_host:
                record(("bare JVM",), [options.java] + HOST_FLAGS +
                       ["-cp", options.empty_jar, "org.larkspan.bench.EmptyMain"])
                for stage, extra in STAGES[:2]:
                    for name, program in hosts.items():
                        record((name, stage), game(program, name, driver, extra))
    # Memory once everything is loaded: after the logo (1.5 s) and a minute on a stage, on the
    # virtual clock.
    later = {}
    dummy = envs["dummy"]
    for name, program in programs.items():
        later[(name, "after the logo")] = launch(
            game(program, name, "dummy", ["--headless"], 120), dummy)
        later[(name, "a minute on 1:1")] = launch(
            game(program, name, "dummy", ["--headless", "--stage", "1:1"], 3600), dummy)
    if with_host:
        later[("host", "a minute on 1:1")] = launch(
            game(options.host, "host", "dummy", ["--headless", "--stage", "1:1"], 3600), dummy)
    if server:
        server.kill()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)

    print(f"machine: {machine()}; load average {load_before} before, {load()} after; "
          f"{options.launches} rounds")
    print()
    print("| driver | what | median | peak memory | baseline, same rounds | ratio or difference |")
    print("| --- | --- | --- | --- | --- | --- |")
    for driver in envs:
        bare = runs[(driver, "bare SDL")]
        bare_ms = statistics.median(t for t, _ in bare)
        bare_mb = max(m for _, m in bare)
        print(f"| {driver} | bare SDL, first frame | {bare_ms:.1f} ms | {bare_mb:.1f} MB | | |")
        for stage, _ in STAGES:
            for name in programs:
                samples = runs[(driver, name, stage)]
                ms = statistics.median(t for t, _ in samples)
                mb = max(m for _, m in samples)
                ratio = median_range([s[0] / b[0] for s, b in zip(samples, bare)])
                memory = mb / bare_mb
                print(f"| {driver} | {name}, {stage} | {ms:.1f} ms | {mb:.1f} MB "
                      f"({memory:.2f} x) | bare SDL {bare_ms:.1f} ms | "
                      f"{ratio[0]:.2f} x ({ratio[1]:.2f} .. {ratio[2]:.2f}) |")
        if with_host:
            jvm = runs[(driver, "bare JVM")]
            jvm_ms = statistics.median(t for t, _ in jvm)
            jvm_mb = max(m for _, m in jvm)
            print(f"| {driver} | bare JVM, empty main | {jvm_ms:.1f} ms | {jvm_mb:.1f} MB | | |")
            for stage, _ in STAGES[:2]:
                for name in hosts:
                    samples = runs[(driver, name, stage)]
                    ms = statistics.median(t for t, _ in samples)
                    mb = max(m for _, m in samples)
                    diff = median_range([s[0] - b[0] for s, b in zip(samples, jvm)])
                    # What the host adds over the native program: the JVM and the host's own start.
                    native = runs[(driver, "ours", stage)]
                    over = statistics.median(s[0] - n[0] for s, n in zip(samples, native))
                    print(f"| {driver} | {name}, {stage} | {ms:.1f} ms | {mb:.1f} MB | "
                          f"bare JVM {jvm_ms:.1f} ms | "
                          f"{diff[0]:+.1f} ms ({diff[1]:+.1f} .. {diff[2]:+.1f}); "
                          f"native + {over:.1f} ms |")
    for (name, what), (_, mb) in later.items():
        print(f"| dummy, headless | {name}, peak {what} | | {mb:.1f} MB | | |")


if __name__ == "__main__":
    main()
