#!/usr/bin/env python3
"""Paired whole-process timings of two commands, run A B A B ..., with the medians of each.

    bench/paired.py [--runs N] [--stdin FILE] [--remove FILE]... -- A ARGS... -- B ARGS...

Prints one line of six numbers: A's median wall time and CPU time (user + system, in
microseconds) and peak resident memory (KiB), then the same for B. Each command runs under
GNU time (Debian's `time`), which reads the peak: a child forked by this script would count
this script's own memory as its peak. Runs in pairs so that a
machine busy for a moment slows both alike; the first pair warms the caches and is not counted.
Each command's output goes to /dev/null; a command that fails ends the benchmark with its
exit status and standard error. Each FILE given with --remove is removed before every run,
outside the time: a printer file, which djichart appends to, starts empty each time.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(command, stdin_path, peak_file):
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file, *command],
                                 stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # wait4 gives this child's own rusage, not that of every child so far.
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        error = child.stderr.read()
        child.stderr.close()
    finally:
        if stdin_path:
            stdin.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.stderr.write(f"paired: {' '.join(command)} exited {code}\n")
        sys.stderr.buffer.write(error)
        sys.exit(1)
    with open(peak_file) as peak:
        peak_kib = int(peak.read().split()[-1])
    return wall * 1e6, (usage.ru_utime + usage.ru_stime) * 1e6, peak_kib


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--stdin")
    parser.add_argument("--remove", action="append", default=[])
    parser.add_argument("commands", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    words = args.commands
    if words[:1] == ["--"]:
        words = words[1:]
    if "--" not in words:
        parser.error("two commands, each after --")
    split = words.index("--")
    pair = (words[:split], words[split + 1:])
    if not pair[0] or not pair[1]:
        parser.error("two commands, each after --")

    samples = ([], [])
    peak_file = tempfile.NamedTemporaryFile(prefix="paired-peak-")
    for round_number in range(args.runs + 1):
        for side, command in enumerate(pair):
            for path in args.remove:
                if os.path.exists(path):
                    os.remove(path)
            sample = run_once(command, args.stdin, peak_file.name)
            if round_number > 0:
                samples[side].append(sample)
    figures = []
    for side in samples:
        for column in range(3):
            figures.append(round(statistics.median(s[column] for s in side)))
    print(*figures)


if __name__ == "__main__":
    main()
