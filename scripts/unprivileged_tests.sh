#!/usr/bin/env bash
# Runs the tests that only an ordinary user can pass (permission bits do not stop root): every
# test of a fixture named *AsUser in the test programs of a build tree. Run as root, it drops to
# the unprivileged user nobody with setpriv; the programs are copied to a folder that user can
# reach, since the build tree may not be. Fails when any of those tests fails or is skipped.
#
#     bash scripts/unprivileged_tests.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
filter='*AsUser.*'

work=$(mktemp -d /tmp/nuvo-unprivileged-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir -m 1777 "$work/tmp"

run=()
if [ "$(id -u)" -eq 0 ]; then
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi

total=0
while IFS= read -r program; do
  listed=$("$program" --gtest_list_tests --gtest_filter="$filter" | grep -c '^  ' || true)
  [ "$listed" -gt 0 ] || continue
  copy="$work/$(basename "$program")"
  install -m 0755 "$program" "$copy"
  log="$work/$(basename "$program").log"
  if ! env TMPDIR="$work/tmp" HOME="$work/tmp" "${run[@]}" "$copy" --gtest_filter="$filter" \
      >"$log" 2>&1; then
    cat "$log"
    echo "unprivileged: $(basename "$program") failed" >&2
    exit 1
  fi
  if grep -q '^\[  SKIPPED \]' "$log"; then
    cat "$log"
    echo "unprivileged: $(basename "$program") skipped tests that must run" >&2
    exit 1
  fi
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
  if [ "${passed:-0}" -ne "$listed" ]; then
    cat "$log"
    echo "unprivileged: $(basename "$program") passed ${passed:-0} of $listed" >&2
    exit 1
  fi
  total=$((total + listed))
done < <(find "$build/tests" -type f -perm -u+x -name 'nuvo_*_tests' | sort)

if [ "$total" -eq 0 ]; then
  echo "unprivileged: no tests found in $build" >&2
  exit 1
fi
echo "unprivileged: $total tests passed as $("${run[@]}" id -un 2>/dev/null || id -un)"
