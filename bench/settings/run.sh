#!/usr/bin/env bash
# The settings file at scale, over 1 KB, 1 MB and 50 MB files (a log with the settings at its end):
#  1. time of reading the keys and of one key written, each beside its floor from the same run
#     (plain read of the bytes; plain atomic write of as many bytes), as a ratio;
#  2. peak memory (maximum resident set) of a process doing only one of them on the 50 MB file,
#     less that of the same process on the 1 KB file, against the file's size;
#  3. the main window's start (until shown) and close (five keys written) with a 50 MB config.ini
#     against a small one, with the peak memory of each run.
#   bench/settings/run.sh            (uses build/; TMPDIR decides where the files go)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target bench_settings bench_startup >/dev/null
BIN="$BUILD_DIR/bin"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-settings.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
echo "command: bench/settings/run.sh  ($(date -u +%F), $(nproc) cores, files in ${TMPDIR:-/tmp})"

echo
echo "== 1. time (Google Benchmark, wall and CPU per operation)"
TMPDIR=$WORK "$BIN/bench_settings" --benchmark_out="$WORK/out.json" --benchmark_out_format=json
python3 - "$WORK/out.json" <<'PY'
import json, sys
rows = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
print("\n%-10s %-14s %12s %12s %8s %10s" % ("size", "operation", "real ms", "floor ms", "ratio",
                                            "CPU ratio"))
for size, label in ((1024, "1 KB"), (1048576, "1 MB"), (52428800, "50 MB")):
    for op, floor in (("ReadSettings", "FloorRead"), ("WriteOneKey", "FloorWrite")):
        b, f = rows["BM_%s/%d" % (op, size)], rows["BM_%s/%d" % (floor, size)]
        print("%-10s %-14s %12.3f %12.3f %8.2f %10.2f" % (label, op, b["real_time"], f["real_time"],
              b["real_time"] / f["real_time"], b["cpu_time"] / f["cpu_time"]))
PY

echo
echo "== 2. peak memory, 50 MB file (maximum resident set less the same run on 1 KB)"
peak() {  # benchmark name, size -> peak RSS in KB
  TMPDIR=$WORK /usr/bin/time -f %M "$BIN/bench_settings" --benchmark_filter="^BM_$1/$2\$" \
      --benchmark_min_time=0.01 2>&1 >/dev/null | tail -n 1
}
SIZE=52428800
printf "%-14s %14s %14s %16s\n" operation "peak KB" "1 KB run KB" "growth / size"
for op in FloorRead ReadSettings FloorWrite WriteOneKey; do
  big=$(peak "$op" "$SIZE"); small=$(peak "$op" 1024)
  printf "%-14s %14s %14s %16s\n" "$op" "$big" "$small" \
    "$(python3 -c "print('%.2f x' % (($big - $small) * 1024 / $SIZE))")"
done

echo
echo "== 3. main window with its config.ini: start until shown, close (five keys written)"
make_config() {  # path, log bytes before the settings
  python3 - "$1" "$2" "$WORK/no-such-device" <<'PY'
import sys
path, size, device = sys.argv[1], int(sys.argv[2]), sys.argv[3]
line = b"2026-12-16 05:00:00.000 rx 1E FF 01 00 05 00 10 01 C3 answer in 12 ms, polling on COM1\n"
with open(path, "wb") as f:
    f.write(line * (size // len(line)))
    f.write(b"[PORT NAMES]\nCOM1=" + device.encode() + b"\n\n[MAIN PARAMETERS]\nComPort=0\n"
            b"ComBaudRate=8\nComBits=3\nComParity=0\nComStopbits=2\n")
PY
}
for size in 0 $SIZE; do
  mkdir -p "$WORK/start-$size"
  make_config "$WORK/start-$size/config.ini" "$size"
  bytes=$(stat -c %s "$WORK/start-$size/config.ini")
  printf "config.ini %10s bytes: " "$bytes"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_startup" "$WORK/start-$size/config.ini" 2>/dev/null
done
