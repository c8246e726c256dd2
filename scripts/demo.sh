#!/usr/bin/env bash
# The main job on the embedded demo database: set up and build, create the demo database,
# export the report's data (CSV) and the report itself (PDF), trace a carcass, then load the module the way
# the management system does and open the report window.
#   scripts/demo.sh [DIR]     DIR: where the demo database goes (default build/demo)
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the demo runs: the command line, the module and its host (the tests build the rest).
bash scripts/setup.sh debug r20 r20_module r20-host
bin=build/debug/bin
dir=${1:-build/demo}
export R20_SETTINGS="$PWD/$dir/r20.ini"   # the role password of this demo database
if [ ! -f "$dir/connection.txt" ]; then
  rm -rf "$dir"
  "$bin/r20" demo-db create "$dir" --settings "$R20_SETTINGS"
fi
# The last 30 days of production, all lines, all orders.
"$bin/r20" export --connection-file "$dir/connection.txt" \
  --production "$(date -d '-30 days' +%F),$(date +%F)" --csv "$dir/csv" --pdf "$dir/r20.pdf" \
  --xlsx "$dir/r20.xlsx"
echo "CSV written to $dir/csv, the report to $dir/r20.pdf and $dir/r20.xlsx"
# A recall drill: where did yesterday's first carcass go, and what else went into those boxes?
"$bin/r20" trace --connection-file "$dir/connection.txt" --carcass "$(date -d yesterday +%F),1" \
  --csv "$dir/rastreio" --pdf "$dir/rastreio.pdf" --xlsx "$dir/rastreio.xlsx"
echo "The trace written to $dir/rastreio (CSV), $dir/rastreio.pdf and $dir/rastreio.xlsx"
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
"$bin/r20-host" --connection-file "$dir/connection.txt" --show modal --auto-close 3000
echo "The module loaded, connected, showed the report window and unloaded."
