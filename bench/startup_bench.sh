#!/usr/bin/env bash
# Times the start of the window to its first painted picture (`nuvo --screenshot`, offscreen)
# beside bench/minimal_window, the least Qt Widgets program that shows one window and saves it
# as PNG, and prints the ratio; beside it too the same program with the main window's menu bar,
# which shows what the toolkit's text alone costs; then `nuvo report --png` and the start with
# the cache folder (the decoded fonts, the log's index) beside the same without one (every
# font file decoded and the log read whole, as each start did before the cache); and the peak
# memory of `nuvo report`. Medians of runs taken
# in turns, so that a busy machine slows every program alike. Each run is timed from its start
# to its end, the program's exit included.
#
#   bash bench/startup_bench.sh [BUILD_DIR [LOG INI TODAY]...]     (default: build)
#
# The start opens a settings folder of its own with a log of three months (3,000 lines, every
# host registered, so that no dialog is asked), kept in $NUVO_BENCH_DIR/startup (default
# /tmp/nuvo-report-bench/startup). Each further LOG with its INI and the day taken as today
# adds the report's peak memory over that log (bench/report_bench.sh passes its long logs).
set -euo pipefail

build=${1:-build}
shift || true
nuvo="$build/nuvo"
minimal="$build/bench/minimal_window"
loggen="$build/tools/nuvo_loggen"
for program in "$nuvo" "$build/nuvo-window" "$minimal" "$loggen"; do
  [ -x "$program" ] || { echo "startup_bench: $program is missing; build first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "startup_bench: /usr/bin/time is missing (scripts/setup.sh)" >&2; exit 2; }

dir=${NUVO_BENCH_DIR:-/tmp/nuvo-report-bench}/startup
runs=${NUVO_STARTUP_RUNS:-21}
settings="$dir/settings"
mkdir -p "$settings"
if [ ! -s "$settings/phone.txt" ]; then
  "$loggen" --lines 3000 --hosts 12 --new-hosts 0 --start 1996-09-01 --days 80 \
            -o "$settings/phone.txt" --ini "$settings/NUVO.INI" --quiet
fi
today=1996-11-19

# Each program gets the folders it would have on a desktop: its own runtime folder and a cache
# folder that holds the decoded fonts and the log's index (made by a first start); "without
# cache" points the cache folder below a file, where nothing can be read or written.
work=$(mktemp -d /tmp/nuvo-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
: >"$work/no-folder"
export QT_QPA_PLATFORM=offscreen NUVO_CONFIG_DIR="$settings" NUVO_RUNTIME_DIR="$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
warm="$work/cache"
cold="$work/no-folder/cache"

# The cache folder is the first argument; set in the shell, so that no program but the one
# timed is started.
window() { NUVO_CACHE_DIR=$1 "$nuvo" --today "$today" --screenshot "$work/window.png"; }
yardstick() { "$minimal" "$work/minimal.png"; }
yardstick_menu() { "$minimal" --menu "$work/minimal.png"; }
report_png() {
  NUVO_CACHE_DIR=$1 "$nuvo" report --today "$today" --json "$work/report.json" --png "$work/report.png"
}

# Milliseconds of one run of "$@", its output thrown away.
elapsed_ms() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || { echo "startup_bench: $* failed" >&2; exit 1; }
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f\n", (e - s) * 1000 }'
}

median() { sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]}'; }

window "$warm" >/dev/null 2>&1  # the first start decodes the fonts into the cache
names="window_warm window_cold minimal minimal_menu png_warm png_cold"
for name in $names; do : >"$work/$name.ms"; done
for _ in $(seq "$runs"); do
  elapsed_ms yardstick >>"$work/minimal.ms"
  elapsed_ms yardstick_menu >>"$work/minimal_menu.ms"
  elapsed_ms window "$warm" >>"$work/window_warm.ms"
  elapsed_ms window "$cold" >>"$work/window_cold.ms"
  elapsed_ms report_png "$warm" >>"$work/png_warm.ms"
  elapsed_ms report_png "$cold" >>"$work/png_cold.ms"
done
for name in $names; do
  declare "$name=$(median <"$work/$name.ms")"
done

peak_mb() {  # report options...
  NUVO_CACHE_DIR=$warm /usr/bin/time -f %M "$nuvo" report "$@" 2>&1 >/dev/null |
    tail -1 | awk '{printf "%.1f", $1 / 1024}'
}

awk -v w="$window_warm" -v c="$window_cold" -v m="$minimal" -v mm="$minimal_menu" \
    -v pw="$png_warm" -v pc="$png_cold" -v runs="$runs" 'BEGIN {
  printf "start-up, medians of %d runs in turns, offscreen:\n", runs
  printf "  minimal Qt window shown and saved    %7.1f ms\n", m
  printf "  the same with the main menu bar      %7.1f ms   ratio %.2f\n", mm, mm / m
  printf "  nuvo --screenshot                    %7.1f ms   ratio %.2f (aim: at most 1.50); %.2f of the one with the menu bar\n", w, w / m, w / mm
  printf "  nuvo --screenshot without cache      %7.1f ms   ratio %.2f\n", c, c / m
  printf "  nuvo report --json --png             %7.1f ms   %.1f ms less than without cache (%7.1f ms)\n", pw, pc - pw, pc
}'
printf 'peak memory of nuvo report (aim: at most 10 MB):\n'
memory() {  # lines, report options...
  local lines=$1
  shift
  printf '  %9s lines  --json %5s MB   --json --png %5s MB\n' "$lines" \
    "$(peak_mb "$@" --json "$work/r.json")" "$(peak_mb "$@" --json "$work/r.json" --png "$work/r.png")"
}
memory 3000 --today "$today"
while [ $# -ge 3 ]; do
  memory "$(wc -l <"$1")" --log "$1" --ini "$2" --today "$3"
  shift 3
done
