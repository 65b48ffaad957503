#!/usr/bin/env python3
"""Starts writers of one data folder at once, round after round: imports, djichart's first
runs, an import beside a first run. After each round the folder must show one whole set that
`djidata check` passes, and it must be the set of a writer that said it wrote it: the import
that said success, or the sample that a first run said it wrote. Writers without --replace
find what another wrote first: of two first imports one refuses, and of first runs at once
one writes the sample.

usage: concurrent_writers.py DJIDATA DJICHART WORKDIR [ROUNDS]
"""

import collections
import datetime
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kill_import import history_csv, shown  # noqa: E402

WROTE_SAMPLE = "djichart: wrote the synthetic sample"
WAITED = "waiting for another writer of "
REFUSED = "holds a price set already; nothing was written"

# Each scenario: the writers started at once ("a"/"b": imports of those histories, "a!": with
# --replace, "run": a first run of djichart), whether the folder holds set "c" before, and
# what must come of it.
SCENARIOS = [
    ("two imports --replace over a set", ["a!", "b!"], True, "both"),
    ("two first imports", ["a", "b"], False, "one refused"),
    ("four first runs", ["run"] * 4, False, "one wrote the sample"),
    ("a first import beside a first run", ["a", "run"], False, "the import"),
    ("an import --replace beside a first run", ["a!", "run"], False, "the import"),
]


def main():
    djidata, djichart, work = sys.argv[1], sys.argv[2], sys.argv[3]
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 300
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # djichart outside the build tree (whose folder holds a set) with a sample where an
    # installed one finds it, so that it runs first runs into the user's data folder.
    os.makedirs(os.path.join(work, "bin"))
    program = os.path.join(work, "bin", "djichart")
    try:
        os.link(djichart, program)
    except OSError:
        shutil.copy2(djichart, program)
    sample = os.path.join(work, "share", "djichart", "sample")
    subprocess.run([djidata, "sample", sample], check=True, capture_output=True)
    keys = os.path.join(work, "no-keys")
    open(keys, "w").close()

    csvs = {}
    for name, first, days, start in [("a", datetime.date(1990, 1, 2), 300, 100.0),
                                     ("b", datetime.date(2001, 3, 5), 400, 5000.0),
                                     ("c", datetime.date(2010, 6, 1), 200, 900.0)]:
        csvs[name] = os.path.join(work, name + ".csv")
        history_csv(csvs[name], first, days, start, len(csvs))
    sets = {"sample": shown(sample)}
    for name, csv in csvs.items():
        folder = os.path.join(work, "whole-" + name)
        subprocess.run([djidata, "import", csv, folder], check=True, capture_output=True)
        sets[name] = shown(folder)

    failures = []
    outcomes = collections.Counter()
    waits = 0
    for n in range(rounds):
        what, writers, holdsSet, rule = SCENARIOS[n % len(SCENARIOS)]
        data_home = os.path.join(work, "round%d" % n)
        folder = os.path.join(data_home, "djichart")
        if holdsSet:
            subprocess.run([djidata, "import", csvs["c"], folder], check=True,
                           capture_output=True)
        env = dict(os.environ, XDG_DATA_HOME=data_home)
        processes = []
        for writer in writers:
            if writer == "run":
                args = [program, "--keys=" + keys]
            else:
                args = [djidata, "import", csvs[writer[0]], folder]
                if writer.endswith("!"):
                    args.append("--replace")
            processes.append(subprocess.Popen(args, env=env, stdout=subprocess.PIPE,
                                              stderr=subprocess.PIPE, text=True))
        results = []
        for writer, process in zip(writers, processes):
            _, err = process.communicate()
            results.append((writer, process.returncode, err))
            waits += err.count(WAITED)

        def fail(message):
            failures.append("round %d (%s): %s: %s" % (n, what, message, results))

        now = shown(folder)
        name = next((k for k, v in sets.items() if v == now), None)
        checked = subprocess.run([djidata, "check", folder], capture_output=True, text=True)
        if name is None or checked.returncode != 0:
            fail("no whole set: %s%s" % (checked.stdout, checked.stderr))
            continue
        said = {"sample" if w == "run" else w[0]
                for w, status, err in results
                if status == 0 and (w != "run" or WROTE_SAMPLE in err)}
        statuses = sorted(status for _, status, _ in results)
        if name not in said:
            fail("the folder shows %s, which no writer said it wrote" % name)
        elif rule == "both" and statuses != [0, 0]:
            fail("an import failed")
        elif rule == "one refused" and (statuses != [0, 1] or
                                        not any(REFUSED in err for _, _, err in results)):
            fail("not one import refused")
        elif rule == "one wrote the sample" and (
                statuses != [0] * len(writers) or
                sum(WROTE_SAMPLE in err for _, _, err in results) != 1):
            fail("not one first run wrote the sample")
        elif rule == "the import" and (statuses != [0, 0] or name != "a"):
            fail("the folder does not show the import")
        else:
            outcomes["%s: %s" % (what, name)] += 1
        shutil.rmtree(data_home, ignore_errors=True)

    for failure in failures:
        print(failure)
    print("%d rounds, %d writers waited for another:" % (rounds, waits))
    for outcome, count in sorted(outcomes.items()):
        print("  %s: %d" % (outcome, count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
