#!/usr/bin/env bash
# The commissioning records at fleet size (bench_records: see its first lines): opening the list
# and a search on SQLite and a local PostgreSQL, records push of 1,000 vehicles against one COPY,
# the SQLite file's size per vehicle.
#   bench/records/run.sh [VEHICLES]     (default 10000; uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target bench_records >/dev/null
echo "($(date -u +%F), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
"$BUILD_DIR/bin/bench_records" "${1:-10000}"
