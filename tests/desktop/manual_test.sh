#!/usr/bin/env bash
# The manual page nuvo(1) as the build writes it: man renders it without a warning, in a UTF-8
# locale and in the C locale; whatis finds its NAME line; it has an entry for every option of
# `nuvo --help` under OPTIONS and of `nuvo report --help` under REPORT OPTIONS, written as
# --help writes it, and for nothing else; every exit code of `nuvo report --help` in its
# words, and every environment variable of `nuvo --help`.
#   manual_test.sh PROGRAM MANUAL
set -euo pipefail
source "$(dirname "$0")/checks.sh"
program=$1
manual=$2

for locale in C.UTF-8 C; do
  warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns in the locale $locale: $warnings"
done
whatis=$(lexgrog "$manual" || true)
[[ $whatis == *'"nuvo - '* ]] || fail "whatis does not find the NAME line: $whatis"

# Wide enough that no entry wraps, in ASCII, without formatting.
text=$(LC_ALL=C MANWIDTH=200 man -l "$manual" 2>/dev/null)
section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on' <<<"$text"; }
option_entries() { section "$1" | sed -n 's/^       \(--[a-z].*\)$/\1/p' | sort; }
help_entries() { help_options <<<"$1" | sed 's/\t$//; s/\t/ /' | sort; }

window_help=$("$program" --help)
report_help=$("$program" report --help)
for part in "OPTIONS:$window_help" "REPORT OPTIONS:$report_help"; do
  name=${part%%:*}
  help=${part#*:}
  if ! differences=$(diff <(option_entries "$name") <(help_entries "$help")); then
    fail "$name has other entries than --help (< the manual page, > --help):
$differences"
  fi
done

# An exit code's entry: the code alone on a line, its words on the lines below. Only the
# report's, which follow the line that names it.
report_exit_codes=$(section "EXIT STATUS" | awk '
  /^       nuvo report/ { on = 1; next }
  !on { next }
  /^       [0-9]+$/ { if (code != "") print code "\t" words; code = $1; words = ""; next }
  code != "" && NF { line = $0; sub(/^ +/, "", line); words = words (words == "" ? "" : " ") line }
  END { if (code != "") print code "\t" words }')
while IFS=$'\t' read -r code words; do
  entry=$(awk -F'\t' -v code="$code" '$1 == code { print $2 }' <<<"$report_exit_codes")
  entry=${entry%.}
  [ "${entry,,}" = "${words,,}" ] ||
    fail "exit code $code: the manual page says \"$entry\", --help \"$words\""
done < <(help_exit_codes <<<"$report_help")
[ "$(wc -l <<<"$report_exit_codes")" -eq "$(help_exit_codes <<<"$report_help" | wc -l)" ] ||
  fail "the manual page lists other exit codes of the report than --help:
$report_exit_codes"

environment=$(section ENVIRONMENT | sed -n 's/^       \([A-Z][A-Z_]*\)$/\1/p')
while read -r variable; do
  grep -qx "$variable" <<<"$environment" ||
    fail "$variable of nuvo --help is not under ENVIRONMENT"
done < <(help_environment <<<"$window_help")

[ "$failures" -eq 0 ] || exit 1
echo "ok: $manual renders without warnings and holds every option of --help"
