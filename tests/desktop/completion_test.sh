#!/usr/bin/env bash
# The bash completion of nuvo, driven as bash drives it, held to the --help texts: it offers
# every option that `nuvo --help` and `nuvo report --help` list and no other, and after each
# option what --help says it takes: file names for FILE (and for [FILE], or the options),
# the words of calls|access, nothing for a placeholder such as YYYY-MM, the options again
# after an option that takes nothing. Also the --option=value form and the word report.
#   completion_test.sh PROGRAM COMPLETION
set -euo pipefail
source "$(dirname "$0")/checks.sh"
program=$1
completion=$(realpath "$2")

window_help=$("$program" --help)
report_help=$("$program" report --help)

scratch=$(mktemp -d /tmp/nuvo-completion-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/a-folder"
touch "$scratch/a-file.txt"
cd "$scratch"

source /usr/share/bash-completion/bash_completion
source "$completion"

# What the completion offers for the command line, sorted and on one line. bash splits the
# words at blanks and makes "=" a word of its own; the last word is the one completed.
offered() {
  local line=$1 word
  COMP_WORDS=()
  for word in $line; do
    while [[ $word == *=* ]]; do
      COMP_WORDS+=("${word%%=*}" "=")
      word=${word#*=}
    done
    [ -z "$word" ] || COMP_WORDS+=("$word")
  done
  [[ $line != *' ' && $line != *= ]] || COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _nuvo nuvo "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() { # command line, what it must offer
  local got
  got=$(offered "$1")
  [ "$got" = "$2" ] || fail "\"$1\" offers \"$got\", not \"$2\""
}

files="a-file.txt a-folder"
# Lines to one sorted line.
joined() { sort | tr '\n' ' ' | sed 's/ $//'; }
# The words of calls|access|time|count that are completed: not the placeholders in capitals.
words() { tr '|' '\n' <<<"$1" | grep -v '[[:upper:]]' | joined; }

for command in "nuvo " "nuvo report "; do
  help=$window_help
  [ "$command" = "nuvo " ] || help=$report_help
  options=$(help_options <<<"$help" | cut -f1 | joined)
  expect "${command}--" "$options"
  while IFS=$'\t' read -r option takes; do
    case $takes in
      "")
        expect "$command$option " "$options"
        ;;
      FILE)
        expect "$command$option " "$files"
        expect "$command$option=a-fi" "a-file.txt"
        ;;
      "[FILE]")
        expect "$command$option " "$files"
        expect "$command$option --" "$options"
        ;;
      *"|"*)
        expect "$command$option " "$(words "$takes")"
        first=$(words "$takes" | cut -d' ' -f1)
        expect "$command$option=$first" "$first"
        ;;
      *)
        expect "$command$option " ""
        ;;
    esac
  done < <(help_options <<<"$help")
done
window_options=$(help_options <<<"$window_help" | cut -f1)
expect "nuvo " "$( (echo report; echo "$window_options") | joined)"
expect "nuvo re" "report"
expect "nuvo --screenshot a-file.txt --" "$(joined <<<"$window_options")"

[ "$failures" -eq 0 ] || exit 1
echo "ok: the completion offers every option of --help and what each takes"
