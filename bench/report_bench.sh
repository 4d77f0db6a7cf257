#!/usr/bin/env bash
# Times `nuvo report --json` of the current period on a generated 1,000,000-line log beside
# `wc -l` on the same file (medians of several runs), prints the ratio and the report's peak
# memory, then times the same report on 10,000,000 lines to show that the cost grows linearly.
#
#   bash bench/report_bench.sh [BUILD_DIR]      (default: build)
#
# The logs are generated once into $NUVO_BENCH_DIR (default /tmp/nuvo-report-bench) and kept
# for the next run; remove the folder to generate them anew.
set -euo pipefail

build=${1:-build}
nuvo="$build/nuvo"
loggen="$build/tools/nuvo_loggen"
for program in "$nuvo" "$loggen"; do
  [ -x "$program" ] || { echo "report_bench: $program is missing; build first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "report_bench: /usr/bin/time is missing (scripts/setup.sh)" >&2; exit 2; }

dir=${NUVO_BENCH_DIR:-/tmp/nuvo-report-bench}
mkdir -p "$dir"
runs=${NUVO_BENCH_RUNS:-7}

# February to April 1996; the report of 30 April reads every line of the file, the months
# before the period included.
generate() {  # lines name
  local log="$dir/$2.txt"
  if [ ! -s "$log" ]; then
    "$loggen" --lines "$1" --hosts 40 --new-hosts 2 --damaged 0.1 --start 1996-02-01 --days 90 \
              -o "$log" --ini "$dir/NUVO.INI" --quiet
  fi
}

# Median wall time in milliseconds of running "$@" $runs times, output thrown away.
median_ms() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

report() {  # log
  "$nuvo" report --ini "$dir/NUVO.INI" --log "$1" --today 1996-04-30 --json
}

generate 1000000 log1m
generate 10000000 log10m
log1m="$dir/log1m.txt"
log10m="$dir/log10m.txt"

# Warm the page cache, so that both commands read from memory.
cat "$log1m" "$log10m" >/dev/null

wc_ms=$(median_ms wc -l "$log1m")
report_ms=$(median_ms report "$log1m")
peak_kb=$(/usr/bin/time -f %M "$nuvo" report --ini "$dir/NUVO.INI" --log "$log1m" \
            --today 1996-04-30 --json 2>&1 >/dev/null | tail -1)
wc10_ms=$(median_ms wc -l "$log10m")
report10_ms=$(median_ms report "$log10m")
peak10_kb=$(/usr/bin/time -f %M "$nuvo" report --ini "$dir/NUVO.INI" --log "$log10m" \
              --today 1996-04-30 --json 2>&1 >/dev/null | tail -1)

awk -v w="$wc_ms" -v r="$report_ms" -v p="$peak_kb" -v w10="$wc10_ms" -v r10="$report10_ms" \
    -v p10="$peak10_kb" -v runs="$runs" 'BEGIN {
  printf "medians of %d runs, page cache warm\n", runs
  printf "1,000,000 lines:  wc -l %8.1f ms   nuvo report --json %8.1f ms   ratio %.2f   peak %.1f MB\n", w, r, r / w, p / 1024
  printf "10,000,000 lines: wc -l %8.1f ms   nuvo report --json %8.1f ms   ratio %.2f   peak %.1f MB\n", w10, r10, r10 / w10, p10 / 1024
  printf "report growth from 1M to 10M lines: x%.2f (linear: x10)\n", r10 / r
}'

# The window's start beside the least Qt window, the report's picture with and without the
# cache folder, and the report's peak memory, also over the two logs above:
# bench/startup_bench.sh.
echo
bash "$(dirname "$0")/startup_bench.sh" "$build" \
  "$log1m" "$dir/NUVO.INI" 1996-04-30 "$log10m" "$dir/NUVO.INI" 1996-04-30
