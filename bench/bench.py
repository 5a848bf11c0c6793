#!/usr/bin/env python3
"""Times quantor on synthetic applications against wc -l and cat.

    bench.py QUANTOR WORKDIR [--scale S] [--runs R] [--timeout T] [--only PREFIX]

For each case it generates the application (generate.py) under WORKDIR, then
runs quantor, `wc -l` and `cat >/dev/null` over the same files R times each,
and prints one table row: the source size, the median wall times, quantor's
wall time and processor time (all its threads) per MB, its ratios to wc -l
and cat, and quantor's peak resident memory.

The cases named compare-N time `quantor --compare old.json new.json` (text,
--json and --html) on two documents of N procedures (documents.py) and print the median
wall and processor times, the peak resident memory and its ratio to the size
of the two documents.

The cases system-N and modern-system-N time `quantor --system [--modern]
@system.lst` on a system of 20 applications of N procedures each, in folders
of their own, shaped in turn as the cases per-module-1 to top-include-1, each
importing 20 procedures of the next one (the classic rules cut a module's
name at its first ".", so only the Windows-era system resolves them),
against the 20 runs of the applications on their own, each in its folder.
Each round times the system run and the 20 single runs; the row prints the
medians of the system's wall and processor times, of the sums of the single
runs' and of the ratios round by round, and the peak resident memory of the
system run against the largest of a single run's.
"""
import argparse
import os
import resource
import signal
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# name, procedures, procedures per module, lines per procedure, lines of an
# include file at the top of every module (delivered again by every module's
# reading, so that case reads more lines than its files hold), and whether the
# application is written the Windows-era way and measured with --modern
CLASSIC_CASES = [
    ("tiny", 6, 3, 40, 0),
    ("per-module-1", 2000, 1, 60, 0),
    ("per-module-10", 2000, 10, 60, 0),
    ("per-module-100", 2000, 100, 60, 0),
    ("per-module-1000", 2000, 1000, 60, 0),
    ("top-include-1", 2000, 1, 60, 200),
    ("large", 20000, 100, 60, 0),
]
CASES = [case + (False,) for case in CLASSIC_CASES] + [
    ("modern-" + name, procedures, per_module, lines, top, True)
    for name, procedures, per_module, lines, top in CLASSIC_CASES]


def timed(command, cwd, timeout):
    """Wall time and processor time (user and system, of every thread) of one
    run, in seconds.

    The wait blocks (a wait with a timeout polls, which would round the times);
    a timer kills a run that takes longer than `timeout`."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        proc = subprocess.Popen(command, cwd=cwd, stdout=sink, stderr=sink)
        timer = threading.Timer(timeout, proc.kill)
        timer.start()
        returncode = proc.wait()
        elapsed = time.perf_counter() - start
        timer.cancel()
    if returncode == -signal.SIGKILL:
        raise subprocess.TimeoutExpired(command, timeout)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if returncode not in (0, 2):
        raise RuntimeError(f"{command} exited with {returncode}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, cpu


def peak_kb(command, directory):
    """The peak resident memory of one run, in KB, measured in a child of its own
    (ru_maxrss of the children only grows)."""
    return int(subprocess.run(
        [sys.executable, "-c",
         "import resource,subprocess,sys,os;"
         "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,cwd=os.environ['D']);"
         "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)",
         *command], env={**os.environ, "D": directory},
        capture_output=True, text=True).stdout.strip())


def compare_cases(quantor, workdir, args):
    procedures = 100000 if args.scale == 1.0 else max(100, int(100000 * args.scale))
    name = f"compare-{procedures}"
    if not name.startswith(args.only):
        return
    directory = os.path.join(workdir, name)
    if not os.path.isdir(directory):
        subprocess.run([sys.executable, os.path.join(HERE, "documents.py"), directory,
                        str(procedures)], check=True)
    size = sum(os.path.getsize(os.path.join(directory, f)) for f in ("old.json", "new.json"))
    print(f"\n{'case':<24} {'MB':>6} {'wall s':>7} {'cpu s':>6} {'peak MB':>8} {'peak/MB':>8}")
    for option in ([], ["--json"], ["--html"]):
        command = [quantor, "--compare", "old.json", "new.json"] + option
        wall, cpu = [], []
        for _ in range(args.runs):
            t, processor = timed(command, directory, args.timeout)
            wall.append(t)
            cpu.append(processor)
        peak = peak_kb(command, directory) / 1024
        label = " ".join([name] + option)
        print(f"{label:<24} {size / 1e6:6.1f} {statistics.median(wall):7.3f} "
              f"{statistics.median(cpu):6.3f} {peak:8.1f} {peak / (size / 1e6):8.2f}",
              flush=True)


SYSTEM_APPLICATIONS = 20
SYSTEM_IMPORTS = 20  # the procedures that each application imports from the next


def system_cases(quantor, workdir, args):
    shapes = [case for case in CLASSIC_CASES if case[0] not in ("tiny", "large")]
    for modern in (False, True):
        rules = ["--modern"] if modern else []
        procedures = max(1, int(shapes[0][1] * args.scale))
        name = f"{'modern-' if modern else ''}system-{procedures}"
        if not name.startswith(args.only):
            continue
        directory = os.path.join(workdir, name)
        applications = [f"APP{n:02d}" for n in range(SYSTEM_APPLICATIONS)]
        for n, app in enumerate(applications):
            folder = os.path.join(directory, app)
            if os.path.isdir(folder):
                continue
            _, _, per_module, lines, top_include = shapes[n % len(shapes)]
            other = applications[(n + 1) % len(applications)]
            subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), folder,
                            "--procedures", str(procedures),
                            "--per-module", str(min(per_module, procedures)),
                            "--lines", str(lines), "--top-include-lines", str(top_include),
                            "--name", app,
                            "--imports", f"{other}:{min(SYSTEM_IMPORTS, procedures)}"]
                           + rules, check=True)
        with open(os.path.join(directory, "system.lst"), "w") as f:
            f.write("".join(f"{app}/{app}\n" for app in applications))
        size = sum(os.path.getsize(os.path.join(directory, app, f))
                   for app in applications for f in os.listdir(os.path.join(directory, app)))
        system = [quantor, "--system", "@system.lst"] + rules
        singles = [([quantor, app] + rules, os.path.join(directory, app)) for app in applications]
        walls, cpus, wall_sums, cpu_sums = [], [], [], []
        try:
            for _ in range(args.runs):
                t, processor = timed(system, directory, args.timeout)
                walls.append(t)
                cpus.append(processor)
                times = [timed(command, folder, args.timeout) for command, folder in singles]
                wall_sums.append(sum(t for t, _ in times))
                cpu_sums.append(sum(processor for _, processor in times))
        except subprocess.TimeoutExpired:
            print(f"{name:<24} {size / 1e6:6.1f} {'> ' + str(int(args.timeout)) + ' s':>10}")
            continue
        peak = peak_kb(system, directory) / 1024
        single_peak = max(peak_kb(command, folder) for command, folder in singles) / 1024
        median = statistics.median
        print(f"\n{'case':<24} {'MB':>6} {'wall s':>7} {'sum 1':>7} {'ratio':>6} "
              f"{'cpu s':>7} {'sum 1':>7} {'ratio':>6} {'peak MB':>8} {'max 1':>7} {'ratio':>6}")
        print(f"{name:<24} {size / 1e6:6.1f} {median(walls):7.3f} {median(wall_sums):7.3f} "
              f"{median(w / s for w, s in zip(walls, wall_sums)):6.2f} "
              f"{median(cpus):7.3f} {median(cpu_sums):7.3f} "
              f"{median(c / s for c, s in zip(cpus, cpu_sums)):6.2f} "
              f"{peak:8.1f} {single_peak:7.1f} {peak / single_peak:6.2f}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quantor")
    parser.add_argument("workdir")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="multiplies the number of procedures of every case but tiny")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--only", default="",
                        help="runs only the cases whose names begin with this text")
    args = parser.parse_args()
    quantor = os.path.abspath(args.quantor)

    print(f"{'case':<16} {'MB':>6} {'quantor s':>10} {'wc -l s':>8} {'cat s':>7} "
          f"{'ms/MB':>6} {'cpu ms/MB':>9} {'q/wc':>5} {'q/cat':>5} {'peak MB':>8}")
    for name, procedures, per_module, lines, top_include, modern in CASES:
        if not name.startswith(args.only):
            continue
        if name != "tiny":
            procedures = max(1, int(procedures * args.scale))
            per_module = min(per_module, procedures)
        directory = os.path.join(args.workdir, f"{name}-{procedures}")
        if not os.path.isdir(directory):
            subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), directory,
                            "--procedures", str(procedures), "--per-module", str(per_module),
                            "--lines", str(lines), "--top-include-lines", str(top_include)]
                           + (["--modern"] if modern else []),
                           check=True)
        files = sorted(f for f in os.listdir(directory))
        size = sum(os.path.getsize(os.path.join(directory, f)) for f in files) / 1e6
        command = [quantor, "APP"] + (["--modern"] if modern else [])
        q, w, c, cpu = [], [], [], []
        try:
            for _ in range(args.runs):
                t, _ = timed(["wc", "-l"] + files, directory, args.timeout)
                w.append(t)
                t, _ = timed(["sh", "-c", 'cat "$@" >/dev/null', "cat"] + files, directory,
                             args.timeout)
                c.append(t)
                t, processor = timed(command, directory, args.timeout)
                q.append(t)
                cpu.append(processor)
        except subprocess.TimeoutExpired:
            print(f"{name:<16} {size:6.1f} {'> ' + str(int(args.timeout)) + ' s':>10}")
            continue
        mq, mw, mc, mcpu = (statistics.median(x) for x in (q, w, c, cpu))
        peak = peak_kb(command, directory)
        print(f"{name:<16} {size:6.1f} {mq:10.3f} {mw:8.3f} {mc:7.3f} {1000 * mq / size:6.2f} "
              f"{1000 * mcpu / size:9.2f} {mq / mw:5.1f} {mq / mc:5.1f} {peak / 1024:8.1f}",
              flush=True)
    compare_cases(quantor, args.workdir, args)
    system_cases(quantor, args.workdir, args)


if __name__ == "__main__":
    main()
