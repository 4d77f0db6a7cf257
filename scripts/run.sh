#!/usr/bin/env bash
# Sets up the machine if needed, builds NUVO and runs it on the sample log in a settings folder
# of its own, so that the user's own NUVO.INI is never touched. Without a display it writes the
# start-up window as a PNG instead.
#
#   bash scripts/run.sh                  the sample (examples/), as of 20 November 1996
#   bash scripts/run.sh /path/phone.txt  your own log, as of today, or of the day after its
#                                        newest line when that is older
#
# The sample's settings are written only when its folder has none, so that what the user
# changed in them stays; removing the folder starts over. NUVO_BUILD_DIR names the build folder
# (default build/; one already configured is only brought up to date), NUVO_RUN_DIR the folder
# of the settings and the picture (default: run/ in the build folder).
set -euo pipefail
cd "$(dirname "$0")/.."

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

run_dir=${NUVO_RUN_DIR:-$build/run}
mkdir -p "$run_dir"
run_dir=$(cd "$run_dir" && pwd)
export NUVO_CONFIG_DIR="$run_dir/settings"
export NUVO_RUNTIME_DIR="$run_dir/runtime"
mkdir -p "$NUVO_CONFIG_DIR" "$NUVO_RUNTIME_DIR"
chmod 700 "$NUVO_RUNTIME_DIR"

# The newest date of the log's lines as YYYY-MM-DD (the date stands in bytes 31 to 40 of a
# line); fails when no line has one.
newest_day() {
  LC_ALL=C awk '
    { day = substr($0, 31, 10) }
    day ~ /^[0-9][0-9][0-9][0-9]\/[01][0-9]\/[0-3][0-9]$/ && day > newest { newest = day }
    END { if (newest == "") exit 1; gsub("/", "-", newest); print newest }' "$1"
}

today_option=()
if [ $# -ge 1 ]; then
  log=$(realpath "$1")
  [ -f "$log" ] || { echo "run: $1 is not a file" >&2; exit 1; }
  # A settings folder of its own for the user's logs; NUVO asks for the band and type of each
  # host. Its NUVO.INI is the program's from the first start on: only the log's path is set.
  export NUVO_CONFIG_DIR="$run_dir/own-settings"
  mkdir -p "$NUVO_CONFIG_DIR"
  python3 - "$NUVO_CONFIG_DIR/NUVO.INI" "$log" <<'EOF'
import sys
from pathlib import Path

ini, log = Path(sys.argv[1]), sys.argv[2]
try:
    value = log.encode("cp932")  # NUVO.INI is Shift-JIS
except UnicodeEncodeError:
    sys.exit(f"run: the path {log} has characters that Shift-JIS does not hold")
if len(value) > 127:
    sys.exit(f"run: the path {log} is longer than the 127 bytes NUVO takes")
line = b"PhoneTxt=" + value + b"\r\n"
if not ini.exists():
    ini.write_bytes(b"[NUVO Env]\r\n" + line)
    sys.exit(0)
# Only the PhoneTxt line of [NUVO Env] changes, or is added when there is none.
lines = ini.read_bytes().splitlines(keepends=True)
section, at = None, None
for i, text in enumerate(lines):
    stripped = text.strip()
    if stripped.startswith(b"["):
        if section == b"nuvo env" and at is None:
            at = i  # the end of [NUVO Env]: the key goes here
            break
        section = stripped.strip(b"[]").strip().lower()
    elif section == b"nuvo env" and stripped.split(b"=", 1)[0].strip().lower() == b"phonetxt":
        if text == line:
            sys.exit(0)
        lines[i] = line
        at = -1
        break
if at is None:
    if lines and not lines[-1].endswith(b"\n"):
        lines[-1] += b"\r\n"
    if section != b"nuvo env":
        lines.append(b"[NUVO Env]\r\n")
    lines.append(line)
elif at >= 0:
    lines.insert(at, line)
ini.write_bytes(b"".join(lines))
EOF
  # An old log opens at the day after its newest line, not at an empty month of today.
  if [ -z "${NUVO_TODAY+set}" ] && newest=$(newest_day "$log") &&
      next=$(date -d "$newest + 1 day" +%F 2>/dev/null) && [[ $next < $(date +%F) ]]; then
    today_option=(--today "$next")
    echo "run: the log's newest line is of $newest, so NUVO starts as on $next (--today $next)"
  fi
else
  if [ -f "$NUVO_CONFIG_DIR/NUVO.INI" ]; then
    echo "run: the sample settings in $NUVO_CONFIG_DIR are kept as they are;" \
      "remove that folder to start over"
    if [ ! -f "$NUVO_CONFIG_DIR/phone.txt" ]; then
      fresh=$(mktemp -d)
      python3 examples/make_sample.py "$fresh" "$NUVO_CONFIG_DIR/phone.txt" >/dev/null
      mv "$fresh/phone.txt" "$NUVO_CONFIG_DIR/phone.txt"
      rm -rf "$fresh"
    fi
  else
    python3 examples/make_sample.py "$NUVO_CONFIG_DIR" "$NUVO_CONFIG_DIR/phone.txt" >/dev/null
  fi
  today_option=(--today 1996-11-20)
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$run_dir/nuvo-startup.png"
  QT_QPA_PLATFORM=offscreen "$program" "${today_option[@]}" --screenshot "$shot" 2>/dev/null
  echo "run: no display found; wrote the start-up window to $shot"
else
  exec "$program" "${today_option[@]}"
fi
