#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for the given number of seconds (default 60), starting from its seed corpus in
# tests/fuzz/corpus. A failing input is saved under build/fuzz/crashes/<target>/; keep it as a
# regression in tests/fuzz/regressions/<target>/ once the fault is fixed.
#   scripts/fuzz.sh [seconds per target] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(connection_text statement_adapter oracle_functions num_edit logo cli_options)

R20_EXTRA_PACKAGES="clang libclang-rt-14-dev" bash scripts/setup.sh packages

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/r20_fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  work=build/fuzz/work/$t crashes=build/fuzz/crashes/$t
  mkdir -p "$work" "$crashes"
  echo "== $t: ${seconds}s"
  if ! build/fuzz/fuzz/r20_fuzz_$t "$work" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
       -print_final_stats=1 -artifact_prefix="$crashes/" -timeout=10 -rss_limit_mb=2048 \
       2>"build/fuzz/$t.log"; then
    status=1
    echo "   FAILED: see build/fuzz/$t.log and $crashes/"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$t.log" | sed 's/^/   /'
done
exit $status
