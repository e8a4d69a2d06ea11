#!/usr/bin/env bash
# The traffic log under load: append cost, event-loop stalls with the log window shown at
# 10 000 entries/s, resident size with 100 000 entries.
#   bench/trafficlog/run.sh [SECONDS]      (default 10; uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
SECONDS_OF_LOAD=${1:-10}
cmake --build "$BUILD_DIR" --target bench_trafficlog -j"$(nproc)" >/dev/null
echo "command: bench/trafficlog/run.sh $SECONDS_OF_LOAD  ($(date -u +%F), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_trafficlog" "$SECONDS_OF_LOAD" 2>/dev/null
