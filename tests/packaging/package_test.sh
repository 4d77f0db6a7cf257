#!/usr/bin/env bash
# The Debian package of a build tree, which is built already: CPack makes it in a scratch
# folder, scripts/check_package.sh checks it.
#   package_test.sh SOURCE_DIR BUILD_DIR CPACK
set -euo pipefail
source_dir=$1
build_dir=$2
cpack=$3
scratch=$(mktemp -d /tmp/nuvo-package-test-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  exit 1
fi
# The tools the check runs (lintian, the toolkit of the window program) leave files in the
# temporary folder: the scratch folder's own, removed with it.
mkdir "$scratch/tmp"
TMPDIR="$scratch/tmp" bash "$source_dir/scripts/check_package.sh" "$scratch"/nuvo_*.deb
