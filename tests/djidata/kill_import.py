#!/usr/bin/env python3
"""Imports into one folder again and again, two histories in turn, and kills each import
(SIGKILL, which nothing can hold back) after a random part of its run time. After every kill
the seven names of the folder must show the one set or the other wholly, and `djidata check`
must pass it; an import left to finish must write its set. Some rounds start from a folder of
plain files, as a first run copies the sample, so the kills also land in the turning of plain
files into links.

usage: kill_import.py DJIDATA WORKDIR [ROUNDS]
"""

import datetime
import os
import random
import shutil
import signal
import subprocess
import sys
import time

NAMES = ["TRNDHIST.DAT"] + ["TRH00%d.DAT" % n for n in range(1, 7)]


def history_csv(path, first_day, days, start, seed):
    """A daily history of weekdays from first_day with high, low and close."""
    rng = random.Random(seed)
    lines = ["Date,High,Low,Close"]
    day = first_day
    close = start
    while len(lines) <= days:
        if day.weekday() < 5:
            close = max(1.0, close * (1 + rng.uniform(-0.02, 0.02)))
            lines.append("%s,%.2f,%.2f,%.2f" % (day.isoformat(), close * 1.01, close * 0.99, close))
        day += datetime.timedelta(days=1)
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def shown(folder):
    """What the seven names show: their bytes, None for a name that shows nothing."""
    files = []
    for name in NAMES:
        try:
            with open(os.path.join(folder, name), "rb") as f:
                files.append(f.read())
        except FileNotFoundError:
            files.append(None)
    return files


def run(args):
    return subprocess.run(args, capture_output=True, text=True)


def make_plain(folder):
    """The set in `folder` as seven plain files, without the links and set folders."""
    files = shown(folder)
    for entry in os.listdir(folder):
        path = os.path.join(folder, entry)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    for name, data in zip(NAMES, files):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    djidata, work = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    seed = int(os.environ.get("KILL_IMPORT_SEED", time.time_ns() % 1000000))
    rng = random.Random(seed)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    csvs = [os.path.join(work, "a.csv"), os.path.join(work, "b.csv")]
    history_csv(csvs[0], datetime.date(1990, 1, 2), 600, 100.0, 1)
    history_csv(csvs[1], datetime.date(2001, 3, 5), 800, 5000.0, 2)

    failures = []

    def fail(message):
        failures.append("%s (seed %d)" % (message, seed))

    # The two sets as imports left to finish write them.
    sets = []
    for n, csv in enumerate(csvs):
        folder = os.path.join(work, "whole%d" % n)
        imported = run([djidata, "import", csv, folder])
        checked = run([djidata, "check", folder])
        if imported.returncode != 0 or checked.returncode != 0:
            print("an import left to finish failed: %s%s%s" %
                  (imported.stderr, checked.stdout, checked.stderr))
            return 1
        sets.append(shown(folder))
    if sets[0] == sets[1]:
        print("the two histories give one set")
        return 1

    folder = os.path.join(work, "set")
    run([djidata, "import", csvs[0], folder])
    began = time.monotonic()
    run([djidata, "import", csvs[1], folder, "--replace"])
    run_time = time.monotonic() - began

    outcomes = {"old": 0, "new": 0}
    for n in range(rounds):
        # Each round imports the history that the folder does not show.
        old = sets.index(shown(folder))
        new = 1 - old
        if n % 5 == 4:
            make_plain(folder)
        process = subprocess.Popen([djidata, "import", csvs[new], folder, "--replace"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Half the kills land in the last part of the run, where the files are written.
        time.sleep(rng.uniform(0 if n % 2 else 0.6 * run_time, run_time))
        process.send_signal(signal.SIGKILL)
        process.wait()
        now = shown(folder)
        if now == sets[old]:
            outcomes["old"] += 1
            if process.returncode == 0:
                fail("round %d: the import finished, and the folder shows the old set" % n)
        elif now == sets[new]:
            outcomes["new"] += 1
        else:
            mixed = ["%s of %s" % (name, "a" if data == a else "b" if data == b else "neither")
                     for name, data, a, b in zip(NAMES, now, sets[0], sets[1])]
            fail("round %d: a mixed set after the kill: %s" % (n, ", ".join(mixed)))
            break
        checked = run([djidata, "check", folder])
        if checked.returncode != 0 or not checked.stdout.endswith("All 7 files are sound.\n"):
            fail("round %d: check did not pass the set: %s%s" % (n, checked.stdout, checked.stderr))
            break

    # One left to finish writes its set, and leaves nothing of the killed ones.
    final = run([djidata, "import", csvs[0], folder, "--replace"])
    if final.returncode != 0 or shown(folder) != sets[0]:
        fail("the import after the kills did not write its set: %s" % final.stderr)
    entries = sorted(os.listdir(folder))
    current = os.path.join(folder, "current")
    # The writers' lock stays: it is the folder's, not a write's.
    kept = ("current", os.readlink(current), "writers.lock") if os.path.islink(current) else ()
    left = [e for e in entries if e not in NAMES and e not in kept]
    if left:
        fail("left over after an import that finished: %s" % ", ".join(left))

    for failure in failures:
        print(failure)
    print("%d kills: %d left the old set, %d the new" %
          (outcomes["old"] + outcomes["new"], outcomes["old"], outcomes["new"]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
