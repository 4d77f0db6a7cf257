#!/usr/bin/env bash
# The temporary folder every test of the suite runs with (its TMPDIR), so that what a test
# leaves behind is seen:
#   temp_folder.sh clear FOLDER [CACHE]   before the tests: FOLDER empty, open to its user
#                                         only; the suite's cache folder CACHE removed
#   temp_folder.sh check FOLDER [CACHE]   after them: fails naming each file or folder left
#                                         in FOLDER, and removes FOLDER (and CACHE, which
#                                         holds what the program keeps) either way
set -euo pipefail
action=$1
folder=$2
cache=${3:-}

[ -z "$cache" ] || rm -rf "$cache"
case "$action" in
  clear)
    rm -rf "$folder"
    mkdir -m 0700 -p "$folder"
    ;;
  check)
    [ -d "$folder" ] || { echo "temp folder: $folder is missing" >&2; exit 1; }
    left=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '  %f\n' | sort)
    chmod -R u+rwx "$folder"  # a folder a test closed and left
    rm -rf "$folder"
    if [ -n "$left" ]; then
      printf 'temp folder: the tests left these in %s:\n%s\n' "$folder" "$left" >&2
      exit 1
    fi
    echo "temp folder: the tests left nothing in $folder"
    ;;
  *)
    echo "usage: temp_folder.sh clear|check FOLDER" >&2
    exit 2
    ;;
esac
