#!/usr/bin/env bash
# Sets up the machine, builds NUVO with Debian's hardening flags in a folder of its own
# (build-package/, without the tests and the benchmarks; optimised as the tested build is),
# makes the Debian package with CPack and checks it (scripts/check_package.sh). Prints the
# package's path last.
#
#     bash scripts/package.sh        then: apt-get install ./build-package/nuvo_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build-package
# As Debian builds its own packages: its flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DNUVO_BUILD_TESTS=OFF -DNUVO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" >"$build/build.log" || { tail -50 "$build/build.log"; exit 1; }
rm -f "$build"/nuvo_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { tail -50 "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/nuvo_*.deb)
bash scripts/check_package.sh "$deb"
echo "$(pwd)/$deb"
