#!/usr/bin/env python3
"""What moving frames cost in a real window, against a bare SDL loop that clears and presents
60 times a second at the same size: the title (heads swing, the light fades), the zone
screen (characters swing) and a piece dragged on 1:2 and on 3:100, at 450x710 and 1080x1700.

Each round runs every case and its bare loop one after the other, in a shuffled order:
the game program (bench_frames_bare against it) counting the CPU time of all their threads
(/proc/PID/task/*/schedstat) over the same stretch once they are up and their peak resident
memory (VmHWM); then, in the process, bench_frames_time's frame times and CPU for the same
case and for its bare loop. Figures are medians over rounds. Last, the title's frame times
over --frame-time-seconds (60 by default; 0 leaves it out).

    bench/frames.py [--build build] [--rounds 5] [--seconds 10] [--warm-up 3]
                    [--cases title,zone,drag-1:2,drag-3:100] [--sizes 450x710,1080x1700]
                    [--renderer auto|opengl|software] [--program PATH]
                    [--frame-time-seconds 60]

Without DISPLAY it starts its own Xvfb (exit 77 when there is none). No audio device, so the
frame loop is measured alone.
"""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WARM_UP = 3.0  # the title's logo shows for 1.5 s on a fresh record
IN_PROCESS = re.compile(r"frame mean ([\d.]+) ms.*over 16.7 ms: (\d+) \(([\d.]+) %\); "
                        r"process CPU ([\d.]+) %")

# A piece's middle and where a drag takes it, in design space (y up), away from the board.
DRAGS = {
    "drag-1:2": ("1:2", (45, 863), (400, 863)),
    "drag-3:100": ("3:100", (605, 1003), (250, 1003)),
}


def cpu_seconds(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0]) / 1e9
    except OSError:
        return 0.0
    return total


def peak_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def drag_script(path, start, end, frames):
    """Holds the piece and swings it between two points, one step a frame."""
    with open(path, "w") as out:
        out.write("wait 0.5\npress images/Training.png\nwait 0.5\n")
        out.write(f"down {start[0]} {start[1]}\n")
        steps = 60
        for i in range(frames):
            phase = i % (2 * steps)
            t = phase / steps if phase < steps else 2 - phase / steps
            x = start[0] + (end[0] - start[0]) * t
            y = start[1] + (end[1] - start[1]) * t
            out.write(f"move {x:.1f} {y:.1f}\n")


def zone_script(path):
    with open(path, "w") as out:
        out.write("wait 2\npress images/StartBtnEN.png\n")


def our_command(args, case, size, lifetime, scratch):
    os.makedirs(scratch, exist_ok=True)  # a cleaner of /tmp may have taken it meanwhile
    data = tempfile.mkdtemp(dir=scratch)
    frames = int(lifetime * 60)
    cmd = [args.program, "--size", size, "--data-dir", data, "--frames", str(frames)]
    if case == "zone":
        script = os.path.join(data, "zone.txt")
        zone_script(script)
        cmd += ["--script", script]
    elif case in DRAGS:
        stage, start, end = DRAGS[case]
        script = os.path.join(data, "drag.txt")
        drag_script(script, start, end, frames)
        cmd += ["--stage", stage, "--script", script]
    return cmd


def in_process(args, env, scene, size):
    """(frame mean ms, frames over 16.7 ms, their share %, CPU % of a core); None on failure."""
    cmd = [args.frame_time, "--scene", scene, "--size", size, "--seconds", str(args.seconds),
           "--warm-up", str(args.warm_up)]
    done = subprocess.run(cmd, env=env, capture_output=True, text=True)
    found = IN_PROCESS.search(done.stdout)
    if done.returncode != 0 or not found:
        sys.stderr.write(f"{' '.join(cmd)} failed ({done.returncode}): {done.stderr[-400:]}\n")
        return None
    return float(found[1]), int(found[2]), float(found[3]), float(found[4])


def sample(cmd, env, seconds, warm_up):
    """CPU seconds over the stretch after the warm-up, and peak memory in KB; None on failure."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(warm_up)
    before = cpu_seconds(proc.pid)
    time.sleep(seconds)
    after = cpu_seconds(proc.pid)
    peak = peak_kb(proc.pid)
    _, err = proc.communicate()
    if proc.returncode != 0 or after <= 0:
        sys.stderr.write(f"{cmd[0]} failed ({proc.returncode}): {err.decode()[-400:]}\n")
        return None
    return after - before, peak


def start_xvfb():
    """An Xvfb of our own on the first free display number from 80."""
    for number in range(80, 200):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(
            ["Xvfb", f":{number}", "-screen", "0", "2000x2000x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or xvfb.poll() is not None:
                break
            time.sleep(0.05)
        if xvfb.poll() is None:
            return xvfb, f":{number}"
    raise RuntimeError("no display number free for Xvfb")


def machine():
    with open("/proc/loadavg") as load:
        average = " ".join(load.read().split()[:3])
    model = ""
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, load average {average}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--warm-up", type=float, default=WARM_UP)
    parser.add_argument("--frame-time-seconds", type=float, default=60)
    parser.add_argument("--cases", default="title,zone,drag-1:2,drag-3:100")
    parser.add_argument("--sizes", default="450x710,1080x1700")
    parser.add_argument("--program", help="the game program (default: the build's)")
    parser.add_argument("--renderer", default="auto", choices=["auto", "opengl", "software"])
    args = parser.parse_args()
    args.program = args.program or os.path.join(args.build, "app", "larkspan")
    bare = os.path.join(args.build, "bench", "sdl", "bench_frames_bare")
    args.frame_time = os.path.join(args.build, "bench", "sdl", "bench_frames_time")

    env = dict(os.environ, SDL_AUDIODRIVER="none", LC_ALL="C.UTF-8")
    env.pop("SDL_VIDEODRIVER", None)
    if args.renderer != "auto":
        env["SDL_RENDER_DRIVER"] = args.renderer
    xvfb = None
    if not env.get("DISPLAY"):
        if shutil.which("Xvfb") is None:
            print("no DISPLAY and no Xvfb: nothing to measure in")
            return 77
        xvfb, env["DISPLAY"] = start_xvfb()
    scratch = tempfile.mkdtemp(prefix="frames-bench-records-")
    lifetime = args.warm_up + args.seconds + 1
    cases = [(c, s) for s in args.sizes.split(",") for c in args.cases.split(",")]
    print(f"{machine()}; display {env['DISPLAY']}, renderer {args.renderer}, "
          f"{args.rounds} rounds of {args.seconds:.0f} s")
    results = {case: {"ours": [], "bare": [], "ratio": [], "peak": [], "barePeak": [],
                      "frameMs": [], "late": [], "cpuIn": [], "bareIn": [], "ratioIn": []}
               for case in cases}
    title = None
    try:
        for rnd in range(args.rounds):
            order = cases[:]
            random.shuffle(order)
            for case, size in order:
                runs = [("ours", our_command(args, case, size, lifetime, scratch)),
                        ("bare", [bare, "--size", size, "--seconds", str(lifetime)])]
                random.shuffle(runs)
                got = {}
                for name, cmd in runs:
                    got[name] = sample(cmd, env, args.seconds, args.warm_up)
                    if got[name] is None:
                        return 1
                inside = {}
                for scene in random.sample([case, "bare"], 2):
                    inside[scene] = in_process(args, env, scene, size)
                    if inside[scene] is None:
                        return 1
                r = results[(case, size)]
                r["frameMs"].append(inside[case][0])
                r["late"].append(inside[case][2])
                r["cpuIn"].append(inside[case][3])
                r["bareIn"].append(inside["bare"][3])
                r["ratioIn"].append(inside[case][3] / max(inside["bare"][3], 1e-9))
                r["ours"].append(100 * got["ours"][0] / args.seconds)
                r["bare"].append(100 * got["bare"][0] / args.seconds)
                r["ratio"].append(got["ours"][0] / got["bare"][0])
                r["peak"].append(got["ours"][1] / 1024)
                r["barePeak"].append(got["bare"][1] / 1024)
                print(f"round {rnd + 1}: {case} {size}: ours {r['ours'][-1]:.1f} %, "
                      f"bare {r['bare'][-1]:.1f} %, ratio {r['ratio'][-1]:.2f}; in the process "
                      f"{r['cpuIn'][-1]:.1f} % against {r['bareIn'][-1]:.1f} %, frame "
                      f"{r['frameMs'][-1]:.2f} ms", flush=True)
        if args.frame_time_seconds > 0:
            long_run = argparse.Namespace(**vars(args))
            long_run.seconds = args.frame_time_seconds
            title = in_process(long_run, env, "title", "450x710")
            if title is None:
                return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    med = statistics.median

    def spread(values):
        return f"{med(values):.2f} ({min(values):.2f} .. {max(values):.2f})"

    print(f"\n{machine()}")
    print("Whole process, CPU over the stretch:\n")
    print("| case | window | ours, % of a core | bare loop | ratio (min .. max) "
          "| peak MB, ours | bare | memory ratio |")
    print("|---|---|---|---|---|---|---|---|")
    for case, size in cases:
        r = results[(case, size)]
        print(f"| {case} | {size} | {med(r['ours']):.1f} | {med(r['bare']):.1f} "
              f"| {spread(r['ratio'])} | {med(r['peak']):.0f} | {med(r['barePeak']):.0f} "
              f"| {med(r['peak']) / med(r['barePeak']):.2f} |")
    print("\nIn the process (bench_frames_time):\n")
    print("| case | window | frame, ms | frames over 16.7 ms, % | CPU, % of a core "
          "| bare loop | ratio (min .. max) |")
    print("|---|---|---|---|---|---|---|")
    for case, size in cases:
        r = results[(case, size)]
        print(f"| {case} | {size} | {med(r['frameMs']):.2f} | {med(r['late']):.2f} "
              f"| {med(r['cpuIn']):.1f} | {med(r['bareIn']):.1f} | {spread(r['ratioIn'])} |")
    if title is not None:
        print(f"\nTitle, 450x710, {args.frame_time_seconds:.0f} s: frame mean {title[0]:.2f} ms, "
              f"{title[1]} frames over 16.7 ms ({title[2]:.2f} %), {title[3]:.1f} % of a core")
    return 0


if __name__ == "__main__":
    sys.exit(main())
