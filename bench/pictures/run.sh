#!/usr/bin/env bash
# Builds and runs the picture-type benchmark; prints the times and the ratios. The folder is
# made in /tmp and removed afterwards. Arguments go to the program (--runs R, --files N,
# --dir PATH, --keep).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${ZELVO_BENCH_BUILD:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target bench_pictures
"$build/bench/pictures/bench_pictures" "$@"
