#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and package NUVO, the fuzzers
# (clang with libFuzzer) included. Run as root; quick and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  googletest
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libfreetype-dev
  libpng-dev
  libxxhash-dev
  xfonts-shinonome
  fonts-ipafont-gothic
  fonts-ipafont-mincho
  qt6-base-dev
  libfontconfig-dev
  nlohmann-json3-dev
  time
  qt6-qpa-plugins
  libqt6svg6
  qt6-translations-l10n
  libcanberra-dev
  libasound2-dev
  sound-theme-freedesktop
  clang
  libclang-rt-dev
  scdoc
  man-db
  appstream
  desktop-file-utils
  bash-completion
  lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: must run as root to install ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
