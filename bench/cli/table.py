#!/usr/bin/env python3
"""Turns the hyperfine JSON files of scripts/bench into one table of ratios.

Usage: table.py JSON_DIR MARKDOWN_OUT NOTE

Each comparison row names its JSON file, the zelvo-cli command name and the peer command name
inside it (hyperfine --command-name), and the goal as the highest zelvo/peer ratio that meets it
(None: shown for reference, no goal). Rows from bench/cli/rounds.py (alternating rounds, cold
cache) compare medians; hyperfine's rows compare means. Where the cold rows were run, the lines
that machines read follow the table:
    cold large ratio-find=N.NN ratio-fd=N.NN
    warm large ratio-find=N.NN ratio-fd=N.NN
    cold types ratio-sequential=N.NN
"""

import json
import os
import sys

ROWS = [
    # (comparison, json file, zelvo name, peer name, goal ratio, goal text)
    ("folder listing", "scan", "zelvo-cli scan", "find -maxdepth 1", 1.0, "≤ 1.0× find"),
    ("folder listing", "scan", "zelvo-cli scan", "ls -lAU", None, "(reference)"),
    ("large files", "large", "zelvo-cli large", "find -size", 0.70, "≤ 0.70× find"),
    ("large files", "large", "zelvo-cli large", "fdfind -S", None, "(reference)"),
    ("picture types", "types", "zelvo-cli types", "file --mime-type", 1 / 30, "≥ 30× faster than file"),
    # Alternating rounds (bench/cli/rounds.py, scripts/bench --cold): medians.
    ("large files, warm, alternating", "large-warm", "zelvo-cli large", "find -size", 0.70, "≤ 0.70× find"),
    ("large files, warm, alternating", "large-warm", "zelvo-cli large", "fdfind -S", None, "(reference)"),
    ("large files, cold", "large-cold", "zelvo-cli large", "find -size", 0.50, "≤ 0.50× find"),
    ("large files, cold", "large-cold", "zelvo-cli large", "fdfind -S", 0.80, "≤ 0.80× fdfind"),
    ("picture types, cold", "types-cold", "zelvo-cli types", "zelvo-cli types, one thread", 0.60,
     "≤ 0.60× one thread"),
    ("paste, small files", "copy-small", "zelvo-cli copy", "cp -a", 1.0, "≤ 1.0× cp -a"),
    ("paste, large files", "copy-big", "zelvo-cli copy", "cp -a", 1.0, "≤ 1.0× cp -a"),
    ("delete", "delete", "zelvo-cli delete", "rm -rf", 1.0, "≤ 1.0× rm -rf"),
]


def seconds(mean, stddev):
    """Mean ± standard deviation, both in the unit that suits the mean."""
    if mean >= 1:
        return "%.2f s ± %.2f s" % (mean, stddev)
    return "%.1f ms ± %.1f ms" % (mean * 1000, stddev * 1000)


def median_ratio(json_dir, name, zelvo, peer):
    path = os.path.join(json_dir, name + ".json")
    if not os.path.exists(path):
        return None
    results = {r["command"]: r for r in json.load(open(path))["results"]}
    return results[zelvo]["median"] / results[peer]["median"]


def machine_lines(json_dir):
    """The three lines of the cold run, "" where it did not run."""
    cold_find = median_ratio(json_dir, "large-cold", "zelvo-cli large", "find -size")
    if cold_find is None:
        return ""
    cold_fd = median_ratio(json_dir, "large-cold", "zelvo-cli large", "fdfind -S")
    warm_find = median_ratio(json_dir, "large-warm", "zelvo-cli large", "find -size")
    warm_fd = median_ratio(json_dir, "large-warm", "zelvo-cli large", "fdfind -S")
    types = median_ratio(json_dir, "types-cold", "zelvo-cli types", "zelvo-cli types, one thread")
    return ("cold large ratio-find=%.2f ratio-fd=%.2f\n" % (cold_find, cold_fd) +
            "warm large ratio-find=%.2f ratio-fd=%.2f\n" % (warm_find, warm_fd) +
            "cold types ratio-sequential=%.2f\n" % types)


def main():
    json_dir, out_path, note = sys.argv[1], sys.argv[2], sys.argv[3]
    lines = [
        "| comparison | zelvo-cli | peer | peer time | ratio | goal | met |",
        "|---|---|---|---|---|---|---|",
    ]
    for comparison, name, zelvo, peer, goal, goal_text in ROWS:
        path = os.path.join(json_dir, name + ".json")
        if not os.path.exists(path):
            lines.append("| %s | – | %s | – | – | %s | not run |" % (comparison, peer, goal_text))
            continue
        data = json.load(open(path))
        results = {r["command"]: r for r in data["results"]}
        z, p = results[zelvo], results[peer]
        key = "median" if "cold" in data else "mean"
        ratio = z[key] / p[key]
        shown = "%.3f×" % ratio
        if ratio < 0.5:
            shown += " (%.1f× faster)" % (1 / ratio)
        met = "–" if goal is None else ("yes" if ratio <= goal else "no")
        lines.append(
            "| %s | %s | %s | %s | %s | %s | %s |"
            % (comparison, seconds(z["mean"], z["stddev"] or 0), peer,
               seconds(p["mean"], p["stddev"] or 0), shown, goal_text, met))
    text = "\n".join(lines) + "\n\n" + note + "\n"
    machine = machine_lines(json_dir)
    if machine:
        text += "\n" + machine
    with open(out_path, "w") as out:
        out.write(text)
    print(text, end="")


if __name__ == "__main__":
    main()
