#!/usr/bin/env python3
"""Times commands in alternating rounds, optionally on a cold page cache, for scripts/bench.

Usage: rounds.py OUT_JSON --rounds N [--cold] [--warmup N] -n NAME CMD [-n NAME CMD ...]

Each round runs every command once, in turn (A B C, A B C, ...), so that a change in the machine's
load falls on all of them alike. With --cold, before every single run the page cache is dropped
(`sync; echo 3 > /proc/sys/vm/drop_caches`, root only), so that each run reads the disk. A command
is a shell-free word list; an environment setting may lead it (`ZELVO_WALK_THREADS=1 zelvo-cli ...`).
Standard output and error of the commands are discarded; a command that fails ends the script.

OUT_JSON gets what hyperfine's --export-json gives (results: command, mean, stddev, median, min,
max, times), so that table.py reads either.
"""

import json
import os
import shlex
import statistics
import subprocess
import sys
import time


def drop_caches():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def run_once(words, cold):
    env = dict(os.environ)
    while words and "=" in words[0] and not words[0].startswith("/"):
        key, value = words[0].split("=", 1)
        env[key] = value
        words = words[1:]
    if cold:
        drop_caches()
    start = time.perf_counter()
    done = subprocess.run(words, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("rounds.py: '%s' failed with exit code %d" % (" ".join(words), done.returncode))
    return elapsed


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    out = args.pop(0)
    rounds, warmup, cold, commands = 3, 0, False, []
    while args:
        a = args.pop(0)
        if a == "--rounds":
            rounds = int(args.pop(0))
        elif a == "--warmup":
            warmup = int(args.pop(0))
        elif a == "--cold":
            cold = True
        elif a == "-n":
            name = args.pop(0)
            commands.append((name, shlex.split(args.pop(0))))
        else:
            sys.exit("rounds.py: unknown argument " + a)
    if rounds < 3:
        sys.exit("rounds.py: at least 3 rounds")
    for _ in range(warmup):
        for _, words in commands:
            run_once(words, False)
    times = {name: [] for name, _ in commands}
    for r in range(rounds):
        line = []
        for name, words in commands:
            t = run_once(words, cold)
            times[name].append(t)
            line.append("%s %.3f s" % (name, t))
        print("   round %d: %s" % (r + 1, ", ".join(line)), flush=True)
    results = []
    for name, words in commands:
        t = times[name]
        results.append({
            "command": name,
            "mean": statistics.mean(t),
            "stddev": statistics.stdev(t) if len(t) > 1 else 0.0,
            "median": statistics.median(t),
            "min": min(t),
            "max": max(t),
            "times": t,
        })
    with open(out, "w") as f:
        json.dump({"results": results, "cold": cold}, f, indent=1)


if __name__ == "__main__":
    main()
