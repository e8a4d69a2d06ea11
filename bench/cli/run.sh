#!/usr/bin/env bash
# counterctl's figures against floors measured in the same run:
#  1. the libraries it loads (no Widgets, no GUI, no X11);
#  2. process start to result of `counterctl counters` against countersim on a pseudo-terminal,
#     against a minimal termios client process doing the same exchange;
#  3. a scan of all 255 addresses of a bus with three devices against 252 x time-out + the wire
#     time of the three answers (ratio must be <= 1.1).
#   bench/cli/run.sh [COUNT]      (default 50 runs for 2; uses build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
COUNT=${1:-50}
cmake --build "$BUILD_DIR" --target bench_cli counterctl countersim >/dev/null
BIN="$BUILD_DIR/bin"
echo "command: bench/cli/run.sh $COUNT  ($(date -u +%F), $(nproc) cores)"

echo
echo "1. libraries of counterctl (ldd):"
LIBS=$(ldd "$BIN/counterctl" | awk '{print $1}' | grep -E 'Qt6|X11|xcb|GL|wayland' || true)
echo "$LIBS" | sed 's/^/   /'
if echo "$LIBS" | grep -qE 'Qt6Widgets|Qt6Gui|X11|xcb|wayland|GL'; then
  echo "   FAIL: counterctl loads GUI libraries" >&2
  exit 1
fi
echo "   no Widgets, Gui, X11, xcb, Wayland or GL library"

SIMS=()
cleanup() { for p in "${SIMS[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
start_sim() {  # LINK ARGS...
  local link=$1
  shift
  "$BIN/countersim" --link "$link" --max-seconds 600 "$@" >/dev/null &
  SIMS+=($!)
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
}

ONE=$(mktemp -u /tmp/counterctl-bench-one.XXXXXX)
start_sim "$ONE" --no-motion
echo
echo "2. process start to result ($COUNT runs each, interleaved):"
"$BIN/bench_cli" start "$ONE" "$BIN/counterctl" "$COUNT"

BUS=$(mktemp -u /tmp/counterctl-bench-bus.XXXXXX)
start_sim "$BUS" --no-motion --devices 05,11,2A
echo
echo "3. scan of a bus with three devices (default time-out at 19200 bit/s 8N2: 46 ms):"
"$BIN/bench_cli" scan "$BUS" "$BIN/counterctl" 46 19200 3
