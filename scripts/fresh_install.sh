#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian system, as the README's install section says,
# and uses it there as a new user would: a Debian base system made by debootstrap in a
# scratch folder, entered with chroot; `apt-get install ./nuvo_VERSION_ARCH.deb`; then, as an
# ordinary user and outside the source tree, `nuvo --version`, `nuvo report --help`, a
# report of the sample, `man nuvo`, the Tab completion and the window as PNG (offscreen);
# last `apt-get remove nuvo`, after which no file of the package may be left. Needs root and
# Debian's package mirrors; takes a few minutes, most of them downloading.
#
#     bash scripts/fresh_install.sh [nuvo_VERSION_ARCH.deb]   (default: the one in build-package/)
#
# The window's picture is copied to build-package/fresh-install.png; the log of the installs
# is kept beside the system's folder when something failed. NUVO_FRESH_SUITE names the Debian
# release (default bookworm); NUVO_FRESH_KEEP=1 keeps the system for a look.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-install: must run as root (debootstrap and chroot)" >&2
  exit 1
fi
deb=${1:-$(ls build-package/nuvo_*.deb 2>/dev/null | head -1)}
if [ ! -f "$deb" ]; then
  echo "fresh-install: no package; make it with bash scripts/package.sh" >&2
  exit 1
fi
deb=$(realpath "$deb")
suite=${NUVO_FRESH_SUITE:-bookworm}

if ! command -v debootstrap >/dev/null; then
  echo "fresh-install: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap \
    >/dev/null
fi

system=$(mktemp -d /var/tmp/nuvo-fresh-XXXXXX)
chmod 0755 "$system"  # the root folder of the new system, which its users must enter
log="$system.log"
mounted=()
cleanup() {
  local status=$? point
  for point in "${mounted[@]}"; do umount -l "$point" 2>/dev/null || true; done
  # The log is kept when something failed.
  [ "$status" -ne 0 ] || rm -f "$log"
  if [ "${NUVO_FRESH_KEEP:-}" = 1 ]; then
    echo "fresh-install: the system stays in $system"
  else
    rm -rf --one-file-system "$system"
  fi
}
trap cleanup EXIT
step() { printf 'fresh-install: %s\n' "$*"; }
in_system() {
  chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# As the new user, in a login shell: the user's own environment, the package's files only.
as_user() { in_system runuser --login tester --command "$1"; }

step "debootstrap $suite into $system (log: $log)"
started=$SECONDS
debootstrap "$suite" "$system" >"$log" 2>&1 || { tail -20 "$log"; exit 1; }
step "base system in $((SECONDS - started)) s"
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
mount --bind /dev/pts "$system/dev/pts" && mounted+=("$system/dev/pts")
cp /etc/resolv.conf "$system/etc/resolv.conf"

# A desktop system has the manual and the completion; the base system lacks both.
in_system apt-get update -qq >>"$log" 2>&1
in_system apt-get install -y -qq man-db bash-completion >>"$log" 2>&1
in_system useradd --create-home --shell /bin/bash tester

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$system/tmp/"
started=$SECONDS
before=$(in_system dpkg-query -W -f '${Package}\n' | sort)
in_system sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")" \
  >>"$log" 2>&1 || { tail -30 "$log"; exit 1; }
pulled=$(comm -13 <(echo "$before") <(in_system dpkg-query -W -f '${Package}\n' | sort) | wc -l)
step "installed with $((pulled - 1)) packages it needs, in $((SECONDS - started)) s"
rm "$system/tmp/$(basename "$deb")"
files=$(in_system dpkg-query -L nuvo)

failures=0
fail() {
  printf 'fresh-install: FAILED: %s\n' "$*" >&2
  failures=$((failures + 1))
}
check() { # what, command as the user
  local said
  if said=$(as_user "$2" 2>&1); then
    step "ok: $1"
  else
    fail "$1: $said"
  fi
}

check "nuvo --version" 'test "$(nuvo --version)" = "$(nuvo report --version)" && nuvo --version'
check "nuvo report --help" 'nuvo report --help | grep -q "^Exit codes:"'
check "nuvo --help" 'nuvo --help | grep -q "man nuvo"'
check "nuvo report on the sample" '
  examples=/usr/share/nuvo/examples
  nuvo report --ini $examples/NUVO.INI --log $examples/phone.txt --today 1996-11-20 \
    --period 1996-11 --json november.json --csv november.csv --png november.png &&
  grep -q "\"countTotal\"" november.json && test -s november.csv && test -s november.png'
check "man nuvo" 'test "$(MANWIDTH=80 man --warnings nuvo 2>&1 >/dev/null)" = "" &&
  man -P cat nuvo | grep -q "REPORT OPTIONS" && whatis nuvo | grep -q "^nuvo (1)"'
check "Tab completion of nuvo report --mode" '
  source /usr/share/bash-completion/bash_completion && __load_completion nuvo &&
  COMP_WORDS=(nuvo report --mode "") COMP_CWORD=3 COMP_LINE="nuvo report --mode " COMP_POINT=19 &&
  _nuvo nuvo "" --mode && test "${COMPREPLY[*]}" = "calls access time count"'
check "the window as PNG, offscreen" '
  mkdir -p nuvo-sample && cp /usr/share/nuvo/examples/* nuvo-sample/ && cd nuvo-sample &&
  NUVO_CONFIG_DIR=$PWD NUVO_TODAY=1996-11-20 QT_QPA_PLATFORM=offscreen \
    nuvo --screenshot ~/nuvo.png 2>/dev/null && test -s ~/nuvo.png'
if [ -s "$system/home/tester/nuvo.png" ]; then
  mkdir -p build-package
  cp "$system/home/tester/nuvo.png" build-package/fresh-install.png
  step "the window's picture: build-package/fresh-install.png"
fi

step "apt-get remove nuvo"
in_system apt-get remove -y nuvo >>"$log" 2>&1 || { tail -30 "$log"; exit 1; }
# What is still there belongs to another package too (/usr, /usr/share/man/man1, ...).
left=()
while IFS= read -r path; do
  [ -e "$system$path" ] || continue
  in_system dpkg-query -S "$path" >/dev/null 2>&1 || left+=("$path")
done <<<"$files"
if [ ${#left[@]} -gt 0 ]; then
  fail "left behind after removal: ${left[*]}"
elif in_system dpkg-query -W -f '${Status}' nuvo 2>/dev/null | grep -q ' installed'; then
  fail "dpkg still lists nuvo as installed"
else
  step "ok: removed; of its $(wc -l <<<"$files") paths only folders of other packages are left"
fi

[ "$failures" -eq 0 ] || exit 1
step "passed"
