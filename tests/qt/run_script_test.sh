#!/usr/bin/env bash
# The README's run command on a machine without a display, in a run folder of the test's own:
# it writes the start-up window as PNG and says so in one line; a second run keeps the sample
# settings the user changed and says how to start over; an old log of the user's opens at the
# day after its newest line and says so, a current one at today.
#   run_script_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
# Without XDG_RUNTIME_DIR (root on a bare machine) Qt makes a runtime folder in the temporary
# folder and leaves it there: one of the test's own instead.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/xdg"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
fi
run="$work/run"
shot="$run/nuvo-startup.png"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

run_script() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u NUVO_TODAY NUVO_BUILD_DIR="$build_dir" NUVO_RUN_DIR="$run" \
    bash "$source_dir/scripts/run.sh" "$@"
}
expect_said() { # what run.sh said, what it must have said
  [ "$1" = "$2" ] || fail "run.sh said:
$1
expected:
$2"
}
is_window_png() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
  # The window: 540 pixels wide (the client area), taller than the client's 340 (the menu bar).
  local width height
  width=$((16#$(od -An -tx1 -j16 -N4 "$1" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$1" | tr -d ' \n')))
  [ "$width" -eq 540 ] && [ "$height" -gt 340 ]
}
wrote="run: no display found; wrote the start-up window to $shot"

# The sample, first run: its settings are written.
said=$(run_script)
expect_said "$said" "$wrote"
is_window_png "$shot" || fail "no picture of the window at $shot"
ini="$run/settings/NUVO.INI"
grep -q $'^StartDay=1\r$' "$ini" || fail "the sample NUVO.INI was not written"

# The user changes the sample; a second run keeps it and says how to start over.
sed -i 's/^StartDay=1\r$/StartDay=5\r/; s/^NetArea00=2\r$/NetArea00=3\r/' "$ini"
rm "$shot"
said=$(run_script)
expect_said "$said" "run: the sample settings in $run/settings are kept as they are; remove that folder to start over
$wrote"
grep -q $'^StartDay=5\r$' "$ini" || fail "the changed start day was not kept"
grep -q $'^NetArea00=3\r$' "$ini" || fail "the changed band was not kept"
is_window_png "$shot" || fail "no picture of the window on the second run"

# A log of 1991, its newest line not its last: it opens at the day after that line.
line() { printf '%-29s %s     %s  %s\r\n' "$@"; }
log="$work/old phone.txt"
{
  line HOST-A 1991/04/30 21:00:00 21:10:00
  line HOST-A 1991/05/06 22:00:00 22:30:00
  line HOST-A 1991/05/02 20:00:00 20:05:00
} >"$log"
said=$(run_script "$log")
expect_said "$said" "run: the log's newest line is of 1991-05-06, so NUVO starts as on 1991-05-07 (--today 1991-05-07)
$wrote"
grep -qF "PhoneTxt=$log"$'\r' "$run/own-settings/NUVO.INI" || fail "NUVO.INI does not name the log"
# The same picture as the program's own with that day, another than with today's.
picture() { # the day, the picture
  env NUVO_CONFIG_DIR="$run/own-settings" NUVO_RUNTIME_DIR="$run/runtime" QT_QPA_PLATFORM=offscreen \
    "$build_dir/nuvo" --today "$1" --screenshot "$2" 2>/dev/null
}
picture 1991-05-07 "$work/may.png"
picture "$(date +%F)" "$work/today.png"
cmp -s "$shot" "$work/may.png" || fail "the old log did not open as on 1991-05-07"
cmp -s "$shot" "$work/today.png" && fail "the pictures of 1991 and of today do not differ"

# A log that goes up to today opens at today, without a word about the day.
today_log="$work/phone.txt"
line HOST-A "$(date +%Y/%m/%d)" 00:00:01 00:00:02 >"$today_log"
said=$(run_script "$today_log")
expect_said "$said" "$wrote"
grep -qF "PhoneTxt=$today_log"$'\r' "$run/own-settings/NUVO.INI" ||
  fail "NUVO.INI does not name the second log"

[ "$failures" -eq 0 ] || exit 1
echo "ok: run.sh writes the sample once, keeps the user's changes and opens an old log at its end"
