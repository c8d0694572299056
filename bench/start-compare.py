#!/usr/bin/env python3
"""Cold start of two builds of the desktop program against the bare SDL program, launches
interleaved in one run so the machine's load falls on all three alike: the title with no
audio device and with one, `--stage 1:1` with none, and a minute on a stage headless. Each
launch runs to exit after the first presented frame; the figures are median times and the
largest peak resident set.

Usage: bench/start-compare.py BEFORE AFTER [--bare PATH] [--launches N]
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def launch(args, audio_driver):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER=audio_driver)
    start = time.perf_counter()
    child = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"failed: {' '.join(args)}")
    return seconds, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--bare", default=os.path.join(HERE, "..", "build", "bench", "sdl",
                                                         "bench_sdl_bare"))
    parser.add_argument("--launches", type=int, default=30)
    options = parser.parse_args()
    programs = {"before": options.before, "after": options.after}
    # One data folder per build, as for a returning player.
    folders = {name: tempfile.mkdtemp(prefix="larkspan-start-") for name in programs}
    # A driver name SDL does not know leaves the program with no audio device.
    cases = [("title, no audio device", [], "none", []),
             ("title, with audio", [], "dummy", ["--audio"]),
             ("--stage 1:1, no audio device", ["--stage", "1:1"], "none", [])]
    runs = {}
    for _ in range(options.launches):
        for case, extra, audio, bare_extra in cases:
            runs.setdefault((case, "bare SDL"), []).append(
                launch([options.bare] + bare_extra, audio))
            for name, program in programs.items():
                args = [program, "--data-dir", folders[name], "--frames", "1"] + extra
                runs.setdefault((case, name), []).append(launch(args, audio))
    for name, program in programs.items():
        args = [program, "--data-dir", folders[name], "--frames", "3600", "--headless",
                "--stage", "1:1"]
        runs[("a minute on a stage", name)] = [launch(args, "dummy")]
    with open("/proc/loadavg") as load:
        print("load average:", " ".join(load.read().split()[:3]))
    for (case, name), samples in runs.items():
        median = statistics.median(s for s, _ in samples) * 1000
        peak = max(m for _, m in samples)
        print(f"{case:30} {name:9} {median:7.1f} ms  peak {peak:5.1f} MB")


if __name__ == "__main__":
    main()
