#!/usr/bin/env bash
# The README's run command on a machine without a display: it writes the start-up window as
# PNG and says so in one line. Uses the build folder given, which is already built.
#   run_script_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$(cd "$2" && pwd)
shot="$build_dir/run/nuvo-startup.png"
rm -f "$shot"
# Without XDG_RUNTIME_DIR (root on a bare machine) Qt makes a runtime folder in the temporary
# folder and leaves it there: one of the test's own instead, removed when it ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  export XDG_RUNTIME_DIR
fi

out=$(env -u DISPLAY -u WAYLAND_DISPLAY NUVO_BUILD_DIR="$build_dir" bash "$source_dir/scripts/run.sh")
expected="run: no display found; wrote the start-up window to $shot"
if [ "$out" != "$expected" ]; then
  printf 'run.sh said:\n%s\nexpected the one line:\n%s\n' "$out" "$expected" >&2
  exit 1
fi
[ -s "$shot" ] || { echo "no PNG at $shot" >&2; exit 1; }
magic=$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')
[ "$magic" = "89504e470d0a1a0a" ] || { echo "$shot is not a PNG ($magic)" >&2; exit 1; }
# The window: 540 pixels wide (the client area), taller than the client's 340 (the menu bar).
width=$((16#$(od -An -tx1 -j16 -N4 "$shot" | tr -d ' \n')))
height=$((16#$(od -An -tx1 -j20 -N4 "$shot" | tr -d ' \n')))
[ "$width" -eq 540 ] && [ "$height" -gt 340 ] || { echo "PNG is ${width}x${height}" >&2; exit 1; }
echo "ok: $out"
