#!/usr/bin/env bash
# Builds and runs the large-file benchmark; prints the times and the ratios. The tree is made in
# /tmp and removed afterwards. Arguments go to the program (--runs R, --dir PATH, --keep).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${ZELVO_BENCH_BUILD:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target bench_finder
"$build/bench/finder/bench_finder" "$@"
