#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format; lists the files that do not and exits 1.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    reformat those files in place
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$format" ] || { echo "clang-format (Debian package clang-format) is not installed" >&2; exit 2; }

# One run over every file; each place it would change is reported as "FILE:LINE:COL: error: ...".
mapfile -t files < <(git ls-files '*.cpp' '*.h')
mapfile -t unformatted < <("$format" --style=file --dry-run "${files[@]}" 2>&1 \
                            | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' \
                            | sort -u)

[ ${#unformatted[@]} -gt 0 ] || exit 0
if [ "${1:-}" = --fix ]; then
  "$format" --style=file -i "${unformatted[@]}"
  exit 0
fi
echo "Not formatted as .clang-format says (scripts/check-format.sh --fix reformats them):" >&2
printf '  %s\n' "${unformatted[@]}" >&2
exit 1
