#!/usr/bin/env bash
# The bus window's full scan of 00..FE in the real main window against countersim with a device at
# 05 and two devices at 11: time against 253 x time-out + the answers' wire time (ratio must be
# <= 1.1), and the longest event-loop stall meanwhile (must be under 50 ms).
#   bench/bus/run.sh      (uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target bench_bus countersim >/dev/null
BIN="$BUILD_DIR/bin"
echo "command: bench/bus/run.sh  ($(date -u +%F), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
LINK=$(mktemp -u /tmp/bus-bench.XXXXXX)
"$BIN/countersim" --link "$LINK" --max-seconds 120 --no-motion --devices 05,11,11 >/dev/null &
SIM=$!
trap 'kill $SIM 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$LINK" ] && break; sleep 0.1; done
QT_QPA_PLATFORM=offscreen "$BIN/bench_bus" "$LINK" 2>/dev/null
