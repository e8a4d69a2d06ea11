#!/usr/bin/env bash
# Windows figures under Wine, each against a floor measured in the same run:
#  - start-up of configutil.exe against the one-label Qt window of bench/startup, both built with
#    the same Qt for MinGW and run from one folder with the same DLLs: from just before exec until the X server maps the window (the watcher
#    of bench/startup on an Xvfb of the script's own), and the peak resident set then (VmHWM of
#    the Wine process: wine64 becomes the preloader in the same process, which holds the Windows
#    program, so this is what GetProcessMemoryInfo's PeakWorkingSetSize reports under Wine,
#    read from outside without changing either program). Both are started COUNT times each,
#    interleaved, after one unmeasured start of each, in a prefix whose services already run;
#  - the round trip of a read-counters request over COM1 (countersim on a pseudo-terminal linked
#    as the prefix's COM port): configutil's port layer (TComPort, the answer taken in OnRxChar
#    from the event loop; bench_port_win) against a plain Win32 client (bench_client_win), the same
#    request bytes, ROUNDS runs of TRIPS round trips each, interleaved; beside them the client
#    reading as the port layer does (chunk) and reading on EV_RXCHAR (event).
# Prints the medians and the ratios.
#   bench/windows/run.sh [COUNT [TRIPS [ROUNDS]]]       (defaults 15, 200, 5)
# configutil.exe comes from a full Windows build (CONFIGUTIL_EXE, default
# build-windows/bin/configutil.exe); without it the start-up part is left out. The rest is built
# here: the port layer for Windows in build-winbench/ (CONFIGUTIL_PORT_ONLY), countersim and the
# watcher in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
COUNT=${1:-15}
TRIPS=${2:-200}
ROUNDS=${3:-5}
QT_PREFIX=$(scripts/build-qt-mingw --prefix)
[ -e "$QT_PREFIX/.complete" ] || { echo "Qt for MinGW is not built ($QT_PREFIX)" >&2; exit 1; }
LINUX_BUILD_DIR=${LINUX_BUILD_DIR:-build}
BUILD_DIR=${WINDOWS_BENCH_BUILD_DIR:-build-winbench}
CONFIGUTIL_EXE=${CONFIGUTIL_EXE:-build-windows/bin/configutil.exe}

if [ ! -f "$LINUX_BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$LINUX_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
fi
cmake --build "$LINUX_BUILD_DIR" --target countersim bench_startup_watch >/dev/null
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$QT_PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCONFIGUTIL_PORT_ONLY=ON -DCONFIGUTIL_BUILD_TESTS=OFF -DCONFIGUTIL_BUILD_BENCHMARKS=ON \
    -DCONFIGUTIL_BUILD_FUZZERS=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    >/dev/null
fi
cmake --build "$BUILD_DIR" --target bench_startup_reference_win bench_port_win bench_client_win \
  >/dev/null
LINUX_BIN="$(cd "$LINUX_BUILD_DIR/bin" && pwd)"
find_exe() { find "$(cd "$BUILD_DIR" && pwd)" -name "$1" -type f | head -n 1; }
REFERENCE_EXE=$(find_exe bench_startup_reference_win.exe)
PORT_EXE=$(find_exe bench_port_win.exe)
CLIENT_EXE=$(find_exe bench_client_win.exe)
have_configutil=0
[ -f "$CONFIGUTIL_EXE" ] && have_configutil=1

export WINEPREFIX=$PWD/$BUILD_DIR/wineprefix-bench
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64  # the loader itself: it becomes the Windows process (no wrapper script)
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=$(dirname "$WINE")/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver64 || command -v wineserver)
# The Qt and MinGW runtime DLLs, as drive Z: paths (a deployed configutil.exe has its own beside
# it, found first).
winepath=""
for dir in "$QT_PREFIX/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib; do
  winepath+="${winepath:+;}Z:${dir//\//\\}"
done
export WINEPATH=$winepath
zpath() { local p=$1; echo "Z:${p//\//\\}"; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/bench-windows.XXXXXX")
echo "command: bench/windows/run.sh $COUNT $TRIPS $ROUNDS  ($(date -u +%F), $(nproc) cores," \
  "$("$WINE" --version 2>/dev/null), RelWithDebInfo)"
PIDS=()
cleanup() {
  # Wine's processes first: they hold connections to the X server.
  "$WINESERVER" --kill >/dev/null 2>&1 || true
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$WORK/display" 2>/dev/null &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$WORK/display")"

mkdir -p "$WINEPREFIX"
"$WINESERVER" --kill 2>/dev/null || true
"$WINESERVER" --wait 2>/dev/null || true
"$WINESERVER" --persistent >/dev/null 2>&1
"$WINE" wineboot --init >/dev/null 2>&1

start_sim() {  # comN
  local link=$WINEPREFIX/dosdevices/$1
  rm -f "$link"
  "$LINUX_BIN/countersim" --link "$link" --no-motion --max-seconds 3600 >"$WORK/$1.out" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do [ -L "$link" ] && return 0; sleep 0.05; done
  echo "countersim did not link $link" >&2
  return 1
}
# Both programs from one folder: configutil.exe's Qt DLLs, plug-ins and qt.conf, both executables
# stripped as in the package: under Wine an unstripped program or DLL counts its debug sections as
# resident memory (configutil.exe unstripped measured 1.28x the reference, stripped 1.02x).
if [ "$have_configutil" = 1 ]; then
  APP_DIR=$WORK/app
  mkdir -p "$APP_DIR"
  src=$(dirname "$CONFIGUTIL_EXE")
  cp "$src"/*.dll "$APP_DIR"/
  for item in platforms styles translations qt.conf; do
    [ -e "$src/$item" ] && cp -r "$src/$item" "$APP_DIR"/
  done
  cp "$CONFIGUTIL_EXE" "$APP_DIR/configutil.exe"
  cp "$REFERENCE_EXE" "$APP_DIR/reference.exe"
  x86_64-w64-mingw32-strip "$APP_DIR/configutil.exe" "$APP_DIR/reference.exe"
  CONFIGUTIL_EXE=$APP_DIR/configutil.exe
  REFERENCE_EXE=$APP_DIR/reference.exe
fi

start_sim com1  # configutil's port at its start
start_sim com2  # the round trips

# --- round trip --------------------------------------------------------------------------------
read -r REQUEST ANSWER_LENGTH < <("$WINE" "$PORT_EXE" --request | tr -d '\r')
echo "read-counters request: $REQUEST, answer $ANSWER_LENGTH bytes"
: >"$WORK/trips"
trip() {  # name
  local out
  if [ "$1" = client ]; then
    out=$("$WINE" "$CLIENT_EXE" COM2 "$TRIPS" "$REQUEST" "$ANSWER_LENGTH" </dev/null | tr -d '\r')
  elif [ "$1" = chunk ] || [ "$1" = event ]; then
    out=$("$WINE" "$CLIENT_EXE" COM2 "$TRIPS" "$REQUEST" "$ANSWER_LENGTH" "$1" </dev/null |
      tr -d '\r')
  else
    out=$("$WINE" "$PORT_EXE" COM2 "$TRIPS" </dev/null | tr -d '\r')
  fi
  case "$out" in
    median_us=*) echo "$1 $(echo "$out" | sed -E 's/median_us=([0-9]+) p99_us=([0-9]+)/\1 \2/')" \
                   >>"$WORK/trips" ;;
    *) echo "$1: no figures: $out" >&2; exit 1 ;;
  esac
}
for i in $(seq "$ROUNDS"); do
  if [ $((i % 2)) = 1 ]; then
    trip client; trip chunk; trip event; trip port
  else
    trip port; trip event; trip chunk; trip client
  fi
done

# --- start-up ----------------------------------------------------------------------------------
: >"$WORK/starts"
if [ "$have_configutil" = 1 ]; then
  CONFIG="$WORK/config.ini"
  start() {  # name
    local out
    if [ "$1" = configutil ]; then
      # The same file every start: COM1 is countersim, so no connection-error box comes.
      printf '[PORT NAMES]\r\nCOM1=COM1\r\n' >"$CONFIG"
      out=$("$LINUX_BIN/bench_startup_watch" "$WINE" "$CONFIGUTIL_EXE" --config "$(zpath "$CONFIG")")
      case "$out" in
        *"title=Configuration Utility"*) ;;
        *) echo "configutil's first window is not the main window: $out" >&2; exit 1 ;;
      esac
    else
      out=$("$LINUX_BIN/bench_startup_watch" "$WINE" "$REFERENCE_EXE")
    fi
    echo "$1 $(echo "$out" |
      sed -E 's/.*start_us=([0-9]+) cpu_us=([0-9]+) hwm_kb=([0-9]+) rss_kb=([0-9]+).*/\1 \2 \3 \4/')" \
      >>"$WORK/starts"
    # The watcher ends the process with SIGTERM; Wine's own end of it settles before the next.
    sleep 0.3
  }
  start reference && start configutil && : >"$WORK/starts"  # unmeasured: caches warm
  for i in $(seq "$COUNT"); do
    if [ $((i % 2)) = 1 ]; then start reference; start configutil; else start configutil; start reference; fi
  done
else
  echo "no configutil.exe at $CONFIGUTIL_EXE (a full Windows build): start-up left out"
fi

python3 - "$WORK/trips" "$WORK/starts" "$ROUNDS" "$TRIPS" "$COUNT" <<'PY'
import statistics, sys
trips = [l.split() for l in open(sys.argv[1])]
starts = [l.split() for l in open(sys.argv[2])]
rounds, n_trips, count = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
def col(rows, name, i):
    return [int(r[i]) for r in rows if r[0] == name]
print("\nround trip, %d runs of %d each, interleaved: median of the runs' medians (their range), "
      "median of the p99s" % (rounds, n_trips))
med = {}
for name, label in (("client", "Win32 client"), ("chunk", "client, chunk"),
                    ("event", "client, event"), ("port", "TComPort")):
    m, p = col(trips, name, 1), col(trips, name, 2)
    med[name] = statistics.median(m)
    print("  %-13s %8.0f us (%d..%d)   p99 %8.0f us" % (label, med[name], min(m), max(m),
                                                      statistics.median(p)))
ratio = med["port"] / med["client"]
print("TComPort/client: %.2fx (target <= 2: %s)" % (ratio, "met" if ratio <= 2 else "NOT met"))
print("(client, chunk: the client reading as the port layer's waiting read does, 4096 bytes with "
      "the 1 ms pause; TComPort/that: %.2fx)" % (med["port"] / med["chunk"]))
print("(client, event: WaitCommEvent(EV_RXCHAR), then what waits; no answer length either: "
      "%.2fx the client)" % (med["event"] / med["client"]))
if starts:
    print("\nstart-up, %d starts each, interleaved: medians (min..max)" % count)
    print("  %-12s %24s %26s %10s" % ("", "exec to mapped, ms", "peak RSS (VmHWM), KB", "CPU, ms"))
    sm = {}
    for name in ("reference", "configutil"):
        t, c, h = col(starts, name, 1), col(starts, name, 2), col(starts, name, 3)
        sm[name] = (statistics.median(t) / 1000, statistics.median(h), statistics.median(c) / 1000)
        print("  %-12s %8.1f (%6.1f..%6.1f) %10d (%6d..%6d) %10.1f" % (
            name, sm[name][0], min(t) / 1000, max(t) / 1000, sm[name][1], min(h), max(h),
            sm[name][2]))
    st = sm["configutil"][0] / sm["reference"][0]
    mem = sm["configutil"][1] / sm["reference"][1]
    print("configutil.exe/reference: start-up %.2fx (target <= 1.2: %s), peak RSS %.2fx "
          "(target <= 1.2: %s)" % (st, "met" if st <= 1.2 else "NOT met",
                                   mem, "met" if mem <= 1.2 else "NOT met"))
PY
