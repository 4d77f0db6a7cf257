#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the build writes them: both validate
# without a warning, the metadata's launchable is the desktop entry that is installed, and its
# screenshot is the one kept beside it, with the size it states.
#   metadata_test.sh SOURCE_DIR METAINFO
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source_dir=$1
metainfo=$2

entry="$source_dir/desktop/nuvo.desktop"
if ! said=$(desktop-file-validate "$entry" 2>&1) || [ -n "$said" ]; then
  fail "desktop-file-validate $entry: $said"
fi
if ! said=$(appstreamcli validate --no-net --strict --explain "$metainfo" 2>&1); then
  fail "appstreamcli validate $metainfo: $said"
fi

id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file is not named after its id $id"
launchable=$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable>$|\1|p' "$metainfo")
[ "$launchable" = "nuvo.desktop" ] || fail "the launchable is \"$launchable\", not nuvo.desktop"

image='s|^ *<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>$|\1 \2 \3|p'
read -r width height url <<<"$(sed -n "$image" "$metainfo")"
shot="$source_dir/desktop/screenshots/$(basename "${url:-none}")"
if [ ! -f "$shot" ]; then
  fail "no screenshot $shot for $url"
else
  # The PNG header: the width and the height as big-endian words at bytes 16 and 20.
  png_width=$((16#$(od -An -tx1 -j16 -N4 "$shot" | tr -d ' \n')))
  png_height=$((16#$(od -An -tx1 -j20 -N4 "$shot" | tr -d ' \n')))
  [ "$png_width $png_height" = "$width $height" ] ||
    fail "$shot is ${png_width}x$png_height, the metadata says ${width}x$height"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok: the desktop entry and $id validate"
