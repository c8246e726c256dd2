#!/bin/sh
# A program's help as help2man reads it, for its man page: the synopsis on the one "Usage:" line
# help2man looks for, and for a program with commands (r20) every command's help after its own,
# so that the page lists each command's options. The program is $R20_PROGRAM.
#   R20_PROGRAM=build/debug/bin/r20 help2man cmake/help_for_man.sh
set -eu
[ "${1:-}" = --version ] && exec "$R20_PROGRAM" --version
help=$("$R20_PROGRAM" --help)
# r20-host writes "usage:" and continues its synopsis on an indented second line.
printf '%s\n' "$help" | sed '1{N; s/^usage:/Usage:/; s/\n  */ /}'
# The commands are the words opening the lines of the "Commands:" list.
for command in $(printf '%s\n' "$help" | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p'); do
  echo
  # A command's help reads: usage line, summary, blank line, "Options:", the options. The usage
  # becomes a subsection heading (help2man makes "text:" one); the summary is indented so it
  # stays its paragraph; "Options:" is dropped, or help2man would open its OPTIONS section there.
  "$R20_PROGRAM" "$command" --help | sed '1s/^[^ ]* \(.*\)$/\1:/; 2s/^/  /; 4d'
done
