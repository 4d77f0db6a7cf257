# Sourced by the check scripts: a count of the failures, each told on standard error under
# the script's name, and the readers of the --help texts of nuvo and nuvo report that the
# manual page and the completion are held to.

failures=0
fail() {
  printf '%s: %s\n' "$(basename "$0" .sh)" "$*" >&2
  failures=$((failures + 1))
}

# The options of an --help text on standard input, one a line: the option, then after a tab
# what it takes as the text writes it (FILE, [FILE], calls|access, YYYY-MM), or nothing.
# An option line begins with two blanks and "--"; "--help, --version" names two options.
help_options() {
  awk '
    /^  --/ {
      for (i = 1; i <= NF && $i ~ /^--/; i++) {
        name = $i
        if (sub(/,$/, "", name)) { print name "\t"; continue }
        takes = ""
        if (i < NF && $(i + 1) ~ /^(\[?[A-Z][A-Z0-9-]*\]?|[A-Za-z0-9-]+(\|[A-Za-z0-9-]+)+)$/)
          takes = $(i + 1)
        print name "\t" takes
        break
      }
    }'
}

# The environment variables of an --help text on standard input, one a line.
help_environment() {
  awk '/^[A-Z][a-z]*:$/ { section = $1; next }
       section == "Environment:" && /^  [A-Z][A-Z_]+ / { print $1 }'
}

# The exit codes of an --help text on standard input, one a line: the code, a tab and its
# words.
help_exit_codes() {
  awk '/^[A-Z][a-z ]*:$/ { section = $0; next }
       section == "Exit codes:" && /^  [0-9]+  / {
         code = $1; sub(/^  [0-9]+  /, ""); print code "\t" $0 }'
}
