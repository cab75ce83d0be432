#!/usr/bin/env python3
"""Turns the hyperfine JSON files of scripts/bench into one table of ratios.

Usage: table.py JSON_DIR MARKDOWN_OUT NOTE

Each comparison row names its JSON file, the zelvo-cli command name and the peer command name
inside it (hyperfine --command-name), and the goal as the highest zelvo/peer ratio that meets it
(None: shown for reference, no goal).
"""

import json
import os
import sys

ROWS = [
    # (comparison, json file, zelvo name, peer name, goal ratio, goal text)
    ("folder listing", "scan", "zelvo-cli scan", "find -maxdepth 1", 1.0, "≤ 1.0× find"),
    ("folder listing", "scan", "zelvo-cli scan", "ls -lAU", None, "(reference)"),
    ("large files", "large", "zelvo-cli large", "find -size", 0.85, "≤ 0.85× find"),
    ("large files", "large", "zelvo-cli large", "fdfind -S", None, "(reference)"),
    ("picture types", "types", "zelvo-cli types", "file --mime-type", 1 / 30, "≥ 30× faster than file"),
    ("paste, small files", "copy-small", "zelvo-cli copy", "cp -a", 1.0, "≤ 1.0× cp -a"),
    ("paste, large files", "copy-big", "zelvo-cli copy", "cp -a", 1.0, "≤ 1.0× cp -a"),
    ("delete", "delete", "zelvo-cli delete", "rm -rf", 1.0, "≤ 1.0× rm -rf"),
]


def seconds(mean, stddev):
    """Mean ± standard deviation, both in the unit that suits the mean."""
    if mean >= 1:
        return "%.2f s ± %.2f s" % (mean, stddev)
    return "%.1f ms ± %.1f ms" % (mean * 1000, stddev * 1000)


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
        results = {r["command"]: r for r in json.load(open(path))["results"]}
        z, p = results[zelvo], results[peer]
        ratio = z["mean"] / p["mean"]
        shown = "%.3f×" % ratio
        if ratio < 0.5:
            shown += " (%.1f× faster)" % (1 / ratio)
        met = "–" if goal is None else ("yes" if ratio <= goal else "no")
        lines.append(
            "| %s | %s | %s | %s | %s | %s | %s |"
            % (comparison, seconds(z["mean"], z["stddev"] or 0), peer,
               seconds(p["mean"], p["stddev"] or 0), shown, goal_text, met))
    text = "\n".join(lines) + "\n\n" + note + "\n"
    with open(out_path, "w") as out:
        out.write(text)
    print(text, end="")


if __name__ == "__main__":
    main()
