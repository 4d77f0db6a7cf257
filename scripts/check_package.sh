#!/usr/bin/env bash
# Checks a Debian package of NUVO against the source tree it was built from: its fields (the
# project's version, this machine's architecture, the libraries that dpkg-shlibdeps found
# and the packages needed at run time), its file list (exactly the files below, the help
# pages and the sample as they are in the source, owned by root with the usual modes, nothing
# outside /usr), its changelog, lintian; then, unpacked into a scratch folder, the manual
# page, the completion, the desktop entry and the metadata as the tests check them in the
# build, and the programs run from there: --version, a report of the sample, the window as
# PNG (offscreen). Installing it on a fresh system is scripts/fresh_install.sh.
#
#     bash scripts/check_package.sh nuvo_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
source tests/desktop/checks.sh

version=$(sed -n 's/^project(nuvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
app_id=$(sed -n 's/^set(NUVO_APP_ID \([^ ]*\) .*/\1/p' desktop/CMakeLists.txt)
arch=$(dpkg --print-architecture)
if [ -z "$version" ] || [ -z "$app_id" ]; then
  echo "package: no version or no component id in the source" >&2
  exit 1
fi

# The fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nuvo ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] ||
  fail "Version is \"$(field Version)\", the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is \"$(field Architecture)\", not $arch"
for name in Maintainer Section Priority Homepage Description Installed-Size; do
  [ -n "$(field "$name")" ] || fail "no $name"
done
[ "$(field Description | wc -l)" -gt 2 ] || fail "the Description has no long text"
# The libraries are dpkg-shlibdeps' (with versions), the rest are named by the build.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libfreetype6 \
    libpng16-16 xfonts-shinonome fonts-ipafont-gothic fonts-ipafont-mincho libqt6svg6 \
    libcanberra0 libasound2 sound-theme-freedesktop; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
field Depends | grep -q 'libqt6widgets6 (>= ' || fail "the libraries' versions are missing"

# The file list: every entry under ./usr, root's, directories 0755, programs 0755, the rest
# 0644.
listing=$(dpkg-deb -c "$deb")
while read -r mode owner _ _ _ path _; do
  case $path in
    ./ | ./usr/ | ./usr/*) ;;
    *) fail "$path is outside /usr" ;;
  esac
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  case $mode:$path in
    d*) want=drwxr-xr-x ;;
    *:./usr/bin/nuvo | *:./usr/libexec/nuvo/nuvo-window) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
  esac
  [ "$mode" = "$want" ] || fail "$path is $mode, not $want"
done <<<"$listing"

expected=$(
  cat <<EOF
usr/bin/nuvo
usr/libexec/nuvo/nuvo-report.so
usr/libexec/nuvo/nuvo-window
usr/share/applications/nuvo.desktop
usr/share/bash-completion/completions/nuvo
usr/share/doc/nuvo/changelog.gz
usr/share/doc/nuvo/copyright
usr/share/icons/hicolor/scalable/apps/nuvo.svg
usr/share/lintian/overrides/nuvo
usr/share/man/man1/nuvo.1.gz
usr/share/metainfo/$app_id.metainfo.xml
usr/share/nuvo/examples/NUVO.INI
usr/share/nuvo/examples/phone.txt
EOF
  for page in help/ja/*; do echo "usr/share/nuvo/help/${page#help/ja/}"; done
)
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
if ! differences=$(diff <(sort <<<"$expected") <(echo "$files")); then
  fail "the files differ from the expected ones (< expected, > in the package):
$differences"
fi

work=$(mktemp -d /tmp/nuvo-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

for page in help/ja/*; do
  cmp -s "$page" "$root/usr/share/nuvo/help/${page#help/ja/}" || fail "the help page $page differs"
done
for sample in NUVO.INI phone.txt; do
  cmp -s "examples/$sample" "$root/usr/share/nuvo/examples/$sample" ||
    fail "the sample $sample differs"
done
changelog_version=$(zcat "$root/usr/share/doc/nuvo/changelog.gz" |
  sed -n '1s/^nuvo (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
  fail "the changelog's last entry is for \"$changelog_version\", not $version"

if command -v lintian >/dev/null; then
  # Root is warned against, not refused; the package is only read.
  status=0
  said=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
  said=$(grep -v '^running with root privileges' <<<"$said" || true)
  [ "$status" -eq 0 ] && [ -z "$said" ] || fail "lintian: $said"
else
  fail "lintian is not installed (scripts/setup.sh installs it)"
fi

# What is installed, checked as the tests check it in the build.
program="$root/usr/bin/nuvo"
bash tests/desktop/manual_test.sh "$program" "$root/usr/share/man/man1/nuvo.1.gz" >/dev/null ||
  fail "the installed manual page"
completion="$root/usr/share/bash-completion/completions/nuvo"
bash tests/desktop/completion_test.sh "$program" "$completion" >/dev/null ||
  fail "the installed completion"
entry="$root/usr/share/applications/nuvo.desktop"
if ! said=$(desktop-file-validate "$entry" 2>&1) || [ -n "$said" ]; then
  fail "desktop-file-validate: $said"
fi
said=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1) ||
  fail "appstreamcli validate-tree: $said"

# The programs, from the unpacked tree: the window program is found beside the launcher's
# place, the help pages above it.
[ "$("$program" --version)" = "nuvo $version" ] ||
  fail "nuvo --version: $("$program" --version 2>&1)"
[ "$("$program" report --version)" = "nuvo $version" ] || fail "nuvo report --version"
samples="$root/usr/share/nuvo/examples"
settings="$work/settings"
runtime="$work/runtime"
mkdir -p "$settings"
mkdir -m 0700 "$runtime"
if ! json=$(env NUVO_CONFIG_DIR="$settings" NUVO_CACHE_DIR="$work/cache" "$program" report \
    --ini "$samples/NUVO.INI" --log "$samples/phone.txt" --today 1996-11-20 2>&1) ||
    ! grep -q '"countTotal"' <<<"$json"; then
  fail "nuvo report on the sample: $json"
fi
cp "$samples/NUVO.INI" "$samples/phone.txt" "$settings/"
shot="$work/window.png"
if ! said=$(cd "$settings" && env NUVO_CONFIG_DIR="$settings" NUVO_CACHE_DIR="$work/cache" \
    NUVO_RUNTIME_DIR="$runtime" NUVO_TODAY=1996-11-20 QT_QPA_PLATFORM=offscreen \
    "$program" --screenshot "$shot" 2>&1); then
  fail "the window program: $said"
elif [ "$(od -An -tx1 -N8 "$shot" | tr -d ' \n')" != 89504e470d0a1a0a ]; then
  fail "the window program wrote no PNG"
elif [ $((16#$(od -An -tx1 -j16 -N4 "$shot" | tr -d ' \n'))) -ne 540 ]; then
  fail "the window's picture is not 540 pixels wide"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package: $(basename "$deb") holds $(wc -l <<<"$files") files and passes every check"
