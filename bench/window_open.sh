#!/usr/bin/env bash
# Opening a large result set (.twf): the window, offscreen, against `trawler-cli convert` of
# the same file to CSV. Wall time and peak resident memory of each, three runs; the window
# ends by --startup-report once the set is loaded and the loop is idle, so its time holds
# the program's start-up (about a second) as well.
#   bench/window_open.sh [RESULTS] [BUILD_DIR]      (default: 1000000 results, build)
set -euo pipefail
cd "$(dirname "$0")/.."
RESULTS=${1:-1000000}
BUILD_DIR=${2:-build}
CLI="$BUILD_DIR/src/trawler-cli"
WINDOW="$BUILD_DIR/src/trawler"
[ -x "$CLI" ] && [ -x "$WINDOW" ] || { echo "build first: $CLI or $WINDOW is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The set as the program writes it: every result with one source, a score and a text.
python3 - "$RESULTS" "$work/set.twf" <<'PY'
import sys
n, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w", newline="") as f:
    f.write('<?xml version="1.0" encoding="utf-8"?>\r\n<twr>\r\n<twr_version>1.1</twr_version>\r\n'
            '<twr_encoding>utf-8</twr_encoding>\r\n<twr_date>13 Dec 2026</twr_date>\r\n<params>\r\n'
            '<param_cat>0</param_cat><param_words>fox</param_words><param_mode>0</param_mode>\r\n'
            '</params>\r\n<results>\r\n')
    for i in range(n):
        f.write('<result>\r\n<result_title>Page about fox number %d</result_title>\r\n'
                '<result_main_url>http://www.d%d.example/q/%d.html</result_main_url>\r\n'
                '<result_check>1</result_check>\r\n<result_sources>\r\n'
                '<result_source>sitesim:s01</result_source>\r\n</result_sources>\r\n'
                '<result_created>0</result_created>\r\n<result_new>true</result_new>\r\n'
                '<result_hit>2</result_hit>\r\n<result_score>0.02</result_score>\r\n'
                '<result_text>Only Sim Romeo lists this page about fox %d.</result_text>\r\n'
                '</result>\r\n' % (i, i % 997, i, i))
    f.write('</results>\r\n</twr>\r\n')
PY
printf '%s results, %s bytes\n' "$RESULTS" "$(stat -c %s "$work/set.twf")"
for run in 1 2 3; do
  rm -rf "$work/p"
  /usr/bin/time -f "cli    run $run: %e s wall, %M KB peak" \
    "$CLI" --profile "$work/p" convert "$work/set.twf" "$work/set.csv"
  rm -rf "$work/p"
  QT_QPA_PLATFORM=offscreen /usr/bin/time -f "window run $run: %e s wall, %M KB peak" \
    "$WINDOW" --profile "$work/p" --startup-report "$work/report.txt" "$work/set.twf" \
    2> >(grep -v XDG_RUNTIME_DIR >&2)
done
