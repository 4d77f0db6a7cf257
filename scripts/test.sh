#!/usr/bin/env bash
# Sets up the machine, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi

cmake -S . -B build -G Ninja -DNUVO_WERROR="$werror" >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
