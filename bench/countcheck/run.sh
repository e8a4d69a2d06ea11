#!/usr/bin/env bash
# The counting check over 8 hours (96 000 answers at 300 ms): resident growth, and one redraw
# of the chart against an empty widget's in the same run.
#   bench/countcheck/run.sh [ROUNDS]      (default 51; uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
ROUNDS=${1:-51}
cmake --build "$BUILD_DIR" --target bench_countcheck -j"$(nproc)" >/dev/null
echo "command: bench/countcheck/run.sh $ROUNDS  ($(date -u +%F), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_countcheck" "$ROUNDS" 2>/dev/null
