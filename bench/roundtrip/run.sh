#!/usr/bin/env bash
# Round-trip latency of a read-counters exchange with countersim on a pseudo-terminal:
# the program's path against a raw termios client, same frames, same device, same run.
#   bench/roundtrip/run.sh [COUNT]      (default 1000; uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
COUNT=${1:-1000}
cmake --build "$BUILD_DIR" --target bench_roundtrip countersim -j"$(nproc)" >/dev/null
LINK=$(mktemp -u /tmp/countersim-bench.XXXXXX)
"$BUILD_DIR/bin/countersim" --no-motion --counters 1280,4096 --link "$LINK" --max-seconds 600 >/dev/null &
SIM=$!
trap 'kill $SIM 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$LINK" ] && break; sleep 0.1; done
echo "command: bench/roundtrip/run.sh $COUNT  ($(date -u +%F), $(nproc) cores)"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_roundtrip" "$LINK" "$COUNT"
