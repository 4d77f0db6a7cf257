#!/usr/bin/env bash
# Sets up the machine if needed, builds NUVO and runs it on the sample log in a settings folder
# of its own, so that the user's own NUVO.INI is never touched. Without a display it writes the
# start-up window as a PNG instead.
#
#   bash scripts/run.sh                 the sample (examples/), as of 20 November 1996
#   bash scripts/run.sh /path/phone.txt  your own log, with today's date
#
# NUVO_BUILD_DIR names the build folder (default build/); one already configured is only
# brought up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "$(id -u)" -eq 0 ]; then
  bash scripts/setup.sh
elif ! command -v cmake >/dev/null || ! dpkg-query -W qt6-base-dev >/dev/null 2>&1; then
  sudo bash scripts/setup.sh
fi

build=${NUVO_BUILD_DIR:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target nuvo >/dev/null
build=$(cd "$build" && pwd)
program="$build/nuvo"
[ -x "$program" ] || { echo "run: $program was not built" >&2; exit 1; }

run_dir="$build/run"
mkdir -p "$run_dir"
export NUVO_CONFIG_DIR="$run_dir/settings"
export NUVO_RUNTIME_DIR="$run_dir/runtime"
mkdir -p "$NUVO_CONFIG_DIR" "$NUVO_RUNTIME_DIR"
chmod 700 "$NUVO_RUNTIME_DIR"

if [ $# -ge 1 ]; then
  log=$(realpath "$1")
  # A settings folder of its own for this log; NUVO asks for the band and type of each host.
  export NUVO_CONFIG_DIR="$run_dir/own-settings"
  mkdir -p "$NUVO_CONFIG_DIR"
  [ -f "$NUVO_CONFIG_DIR/NUVO.INI" ] || printf '[NUVO Env]\r\nPhoneTxt=%s\r\n' "$log" >"$NUVO_CONFIG_DIR/NUVO.INI"
else
  python3 examples/make_sample.py "$NUVO_CONFIG_DIR" "$NUVO_CONFIG_DIR/phone.txt" >/dev/null
  export NUVO_TODAY=1996-11-20
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$run_dir/nuvo-startup.png"
  QT_QPA_PLATFORM=offscreen "$program" --screenshot "$shot" 2>/dev/null
  echo "run: no display found; wrote the start-up window to $shot"
else
  exec "$program"
fi
