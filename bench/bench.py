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


if __name__ == "__main__":
    main()
