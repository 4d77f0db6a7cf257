#!/usr/bin/env bash
# The speed aims of reading the log, measured in one run so that every ratio compares figures
# taken side by side on the same machine at the same time:
#
#   - `nuvo report --json` of the current period beside `wc -l` of the same file, on logs of
#     seven years (1990 to 1996; 1,000,000 and 30,000,000 lines: a period holds one line in 84)
#     and of three dense months (February to April 1996; 1,000,000 and 10,000,000 lines: a
#     third of them in the period), each a run after the first (the index of the log in the
#     cache file), with its first run (no cache file yet), a run whose cache folder cannot be
#     written (the whole log read at every start), and its peak memory;
#   - in process, on 1,000,000 lines of each kind (the benchmark programs of the build): the
#     first reading, which builds the index, beside the reading from the first line without
#     one; the recalculation pass beside counting the file's lines and the lines it reads; one
#     step of 前月 and 次月 in the window, key to repaint;
#   - the start-up figures of bench/startup_bench.sh.
#
#   bash bench/report_bench.sh [BUILD_DIR]      (default: build)
#
# With NUVO_BENCH_BEFORE naming another `nuvo` (an older build), the first run is also set
# beside that program's report of the same log, for the cost of building the index.
#
# Medians of $NUVO_BENCH_RUNS runs (default 7), page cache warm. The logs are generated once
# into $NUVO_BENCH_DIR (default /tmp/nuvo-report-bench, about 3 GB) and kept for the next run;
# remove the folder to generate them anew. The index goes to a cache folder inside it.
set -euo pipefail

build=${1:-build}
nuvo="$build/nuvo"
loggen="$build/tools/nuvo_loggen"
for program in "$nuvo" "$loggen" "$build/bench/log_reader_bench" \
    "$build/bench/recalculate_bench" "$build/bench/navigation_bench"; do
  [ -x "$program" ] || { echo "report_bench: $program is missing; build first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "report_bench: /usr/bin/time is missing (scripts/setup.sh)" >&2; exit 2; }

dir=${NUVO_BENCH_DIR:-/tmp/nuvo-report-bench}
mkdir -p "$dir"
runs=${NUVO_BENCH_RUNS:-7}
cache="$dir/cache"
export NUVO_CACHE_DIR="$cache"

# lines name start days: the log and the settings that register its hosts.
generate() {
  local log="$dir/$2.txt"
  if [ ! -s "$log" ]; then
    "$loggen" --lines "$1" --hosts 40 --new-hosts 2 --damaged 0.1 --start "$3" --days "$4" \
              -o "$log" --ini "$dir/$2.ini" --quiet
  fi
}

# Median wall time in milliseconds of running "$@" $runs times, output thrown away; with
# FRESH=1 the cache folder is removed before each run.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    [ "${FRESH:-0}" = 1 ] && rm -rf "$cache"
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

report() {  # name today
  "$nuvo" report --ini "$dir/$1.ini" --log "$dir/$1.txt" --today "$2" --json
}

# One kind and length of log: wc -l, the report after the first, the first, without a cache
# folder, the peak memory; printed as one line with the ratio and its aim.
measure() {  # name today label aim
  local log="$dir/$1.txt"
  cat "$log" >/dev/null
  report "$1" "$2" >/dev/null  # the index, into the cache file
  local wc_ms report_ms first_ms plain_ms peak_kb
  wc_ms=$(median_ms wc -l "$log")
  report_ms=$(median_ms report "$1" "$2")
  first_ms=$(FRESH=1 median_ms report "$1" "$2")
  plain_ms=$(NUVO_CACHE_DIR=/dev/null/no-cache median_ms report "$1" "$2")
  peak_kb=$(/usr/bin/time -f %M "$nuvo" report --ini "$dir/$1.ini" --log "$log" --today "$2" \
              --json 2>&1 >/dev/null | tail -1)
  awk -v label="$3" -v aim="$4" -v w="$wc_ms" -v r="$report_ms" -v f="$first_ms" \
      -v n="$plain_ms" -v p="$peak_kb" 'BEGIN {
    printf "%-38s wc -l %8.1f ms  report %8.1f ms  ratio %5.2f (aim <= %.2f)  first run %8.1f ms  no cache folder %8.1f ms  peak %4.1f MB (aim <= 10)\n",
           label, w, r, r / w, aim, f, n, p / 1024
  }'
  if [ -n "${NUVO_BENCH_BEFORE:-}" ]; then
    local before_ms
    before_ms=$(NUVO_CACHE_DIR=/dev/null/no-cache median_ms "$NUVO_BENCH_BEFORE" report \
                  --ini "$dir/$1.ini" --log "$log" --today "$2" --json)
    first_ms=$(FRESH=1 median_ms report "$1" "$2")
    awk -v f="$first_ms" -v b="$before_ms" 'BEGIN {
      printf "%-38s first run %8.1f ms  %s %8.1f ms  ratio %.2f (aim <= 1.10)\n", "", f, "NUVO_BENCH_BEFORE", b, f / b
    }'
  fi
}

# The median real time in milliseconds of a benchmark of one of the benchmark programs.
bench_ms() {  # program benchmark [flags...]
  local program=$1 name=$2
  shift 2
  "$build/bench/$program" "$@" --benchmark_filter="^$name\$" --benchmark_repetitions="$runs" \
      --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, -v want="\"${name}_median\"" '$1 == want || $1 == want "" {
      t = $3; u = $5
      if (u == "us") t /= 1000; else if (u == "ns") t /= 1e6; else if (u == "s") t *= 1000
      printf "%.3f", t }'
}

in_process() {  # kind label
  local build_ms plain_ms recalc_ms count_ms period_ms step_ms
  build_ms=$(bench_ms log_reader_bench BM_ReadCallLogBuildingTheIndex --log_kind="$1")
  plain_ms=$(bench_ms log_reader_bench BM_ReadLogFileFromTheFirstLine --log_kind="$1")
  recalc_ms=$(bench_ms recalculate_bench BM_Recalculate --log_kind="$1")
  count_ms=$(bench_ms recalculate_bench BM_CountLinesLikeWc --log_kind="$1")
  period_ms=$(bench_ms recalculate_bench BM_CountPeriodLinesLikeWc --log_kind="$1")
  step_ms=$(bench_ms navigation_bench BM_NavigationStep/manual_time --log_kind="$1")
  awk -v label="$2" -v b="$build_ms" -v p="$plain_ms" -v r="$recalc_ms" -v c="$count_ms" \
      -v l="$period_ms" -v s="$step_ms" 'BEGIN {
    printf "%s, 1,000,000 lines, in process:\n", label
    printf "  first reading, building the index %8.2f ms  from the first line without one %8.2f ms  ratio %.2f (aim <= 1.10)\n", b, p, b / p
    printf "  recalculation pass %8.2f ms  counting the file %8.2f ms (ratio %.2f)  counting the lines it reads %8.2f ms (ratio %.2f)  (aim <= 1.50)\n", r, c, r / c, l, r / l
    printf "  one step between periods in the window, key to repaint %6.2f ms (aim <= 2 ms on seven years)\n", s
  }'
}

generate 1000000 years1m 1990-01-01 2557
generate 30000000 years30m 1990-01-01 2557
generate 1000000 dense1m 1996-02-01 90
generate 10000000 dense10m 1996-02-01 90

echo "medians of $runs runs, page cache warm; the report after the first run unless said"
measure years30m 1996-12-31 "seven years, 30,000,000 lines:" 0.20
measure years1m 1996-12-31 "seven years, 1,000,000 lines:" 0.80
measure dense1m 1996-04-30 "three dense months, 1,000,000 lines:" 2.00
measure dense10m 1996-04-30 "three dense months, 10,000,000 lines:" 2.00
in_process years "seven years"
in_process dense "three dense months"

# The window's start beside the least Qt window, the report's picture with and without the
# cache folder, and the report's peak memory, also over the long logs above:
# bench/startup_bench.sh.
echo
bash "$(dirname "$0")/startup_bench.sh" "$build" \
  "$dir/dense10m.txt" "$dir/dense10m.ini" 1996-04-30 \
  "$dir/years30m.txt" "$dir/years30m.ini" 1996-12-31
