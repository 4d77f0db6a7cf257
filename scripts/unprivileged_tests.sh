#!/usr/bin/env bash
# Runs, as an ordinary user, the tests that only such a user can pass: those that skip as root
# with a message naming root ("permission bits do not stop root"), since a write-protected file
# or a read-only folder does not stop root. Run as root, it finds them by running each test
# program of the build tree, then runs them again as the unprivileged user nobody (setpriv),
# where they must pass and skip nothing. Run as an ordinary user, the whole suite already runs
# them, and there is nothing to do.
#
#     bash scripts/unprivileged_tests.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ "$(id -u)" -ne 0 ]; then
  echo "unprivileged: already an ordinary user; the test suite runs these tests itself"
  exit 0
fi

work=$(mktemp -d /tmp/nuvo-unprivileged-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir -m 1777 "$work/tmp"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

# The names of the tests whose run as root skipped them, or a case of them, for want of an
# ordinary user.
skipped_as_root() {
  awk '
    /^\[ RUN      \] / { test = $4; message = 0; next }
    /: Skipped$/ { message = 1; next }
    /^\[  SKIPPED \]/ {
      if ($0 ~ /root/ || message_root) found[test] = 1
      message = 0; message_root = 0; next
    }
    message && /root/ { message_root = 1 }
    END { for (t in found) print t }
  ' "$1" | sort
}

total=0
while IFS= read -r program; do
  name=$(basename "$program")
  "$program" >"$work/$name.root.log" 2>&1 || true  # failures are the normal run's to report
  mapfile -t tests < <(skipped_as_root "$work/$name.root.log")
  [ ${#tests[@]} -gt 0 ] || continue
  filter=$(IFS=:; echo "${tests[*]}")

  # In place when nobody can reach the program (its tests may read the source tree); else a
  # copy, for a build tree in a folder closed to other users.
  run="$program"
  if ! "${as_nobody[@]}" test -x "$program"; then
    run="$work/$name"
    install -m 0755 "$program" "$run"
  fi
  log="$work/$name.log"
  if ! env TMPDIR="$work/tmp" HOME="$work/tmp" XDG_RUNTIME_DIR= "${as_nobody[@]}" "$run" \
      --gtest_filter="$filter" >"$log" 2>&1; then
    cat "$log"
    echo "unprivileged: $name failed as nobody" >&2
    exit 1
  fi
  if grep -q '^\[  SKIPPED \]' "$log"; then
    cat "$log"
    echo "unprivileged: $name still skipped tests as nobody" >&2
    exit 1
  fi
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
  if [ "${passed:-0}" -ne ${#tests[@]} ]; then
    cat "$log"
    echo "unprivileged: $name passed ${passed:-0} of ${#tests[@]} as nobody" >&2
    exit 1
  fi
  echo "unprivileged: $name: ${tests[*]}"
  total=$((total + ${#tests[@]}))
done < <(find "$build/tests" -type f -perm -u+x -name 'nuvo_*_tests' | sort)

if [ "$total" -eq 0 ]; then
  echo "unprivileged: no test in $build skips for want of an ordinary user" >&2
  exit 1
fi
echo "unprivileged: $total tests passed as nobody"
