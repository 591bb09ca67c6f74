#!/usr/bin/env bash
# Find and page thumbnails in the preview of the analytic cash-flow report (with the
# financial-group lists, overdue values and the four forecasts) of a 30-day period, on a SQLite
# demo database of kalmo-demodb:
#   find_complete_ms   Ctrl+F on the whole report to the match of a text of the last page (found
#                      on no page before it) highlighted there
#   find_running_ms    the same find started with the run, while the pages are made; lag_ms is
#                      the part after the viewer took the last page              target <= 1000
#   peak with / without the thumbnail strip scrolled over every page           target <= 1.1
#
# Usage: bench/cashflow/localizar.sh [BUILD_DIR]   (default build; the targets kalmo-demodb and
#        kalmo-bench-preview). The demo database is made once and kept under
#        BUILD_DIR/bench-cashflow, as run.sh keeps its own. Environment: ESCALA (100),
#        REFERENCIA (2025-03-14), RUNS (5).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
ESCALA=${ESCALA:-100}
REFERENCIA=${REFERENCIA:-2025-03-14}
RUNS=${RUNS:-5}
CACHE=$BUILD/bench-cashflow
export QT_QPA_PLATFORM=offscreen
[[ $ESCALA =~ ^[1-9][0-9]*$ ]] || { echo "localizar.sh: bad ESCALA" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && date -d "$REFERENCIA" > /dev/null 2>&1 ||
    { echo "localizar.sh: REFERENCIA is not a date YYYY-MM-DD" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "localizar.sh: /usr/bin/time is needed (package time)" >&2; exit 1; }
for prog in kalmo-demodb kalmo-bench-preview; do
    [ -x "$BIN/$prog" ] || { echo "localizar.sh: $BIN/$prog not built" >&2; exit 1; }
done
mkdir -p "$CACHE"
. bench/lib.sh
bench_role_password "$CACHE"
bench_scratch
bench_period "$REFERENCIA"

file=$CACHE/demo-$ESCALA-$REFERENCIA.db
if [ ! -f "$file" ] || [ "$file" -ot "$CACHE/role-password" ]; then
    rm -f "$file" "$file.part"
    echo "making $file (escala $ESCALA)..." >&2
    start=$(date +%s)
    "$BIN/kalmo-demodb" --database "sqlite:$file.part" --escala "$ESCALA" \
        --data-referencia "$REFERENCIA" > "$CACHE/demodb-sqlite-$ESCALA.log" 2>&1
    mv "$file.part" "$file"
    echo "made in $(( $(date +%s) - start )) s" >&2
fi
bench=("$BIN/kalmo-bench-preview" --database "sqlite:$file" --inicio "$INICIO" --fim "$FIM")

for ((i = 0; i < RUNS; i++)); do
    line=$("${bench[@]}" --modo localizar)
    echo "$line" >&2
    field find_complete_ms "$line" >> "$OUT/complete"
    field find_running_ms "$line" >> "$OUT/running"
    field lag_ms "$line" >> "$OUT/lag"
    pages=$(field pages "$line")
    for modo in sem-miniaturas miniaturas; do
        /usr/bin/time -f '%M' -o "$OUT/rss" "${bench[@]}" --modo "$modo" >&2
        cat "$OUT/rss" >> "$OUT/$modo"
    done
done

printf 'escala %s, %s pages, %s runs\n' "$ESCALA" "$pages" "$RUNS"
printf 'find on the whole report:      median %s ms\n' "$(median < "$OUT/complete")"
printf 'find while the pages are made: median %s ms, after the last page was taken %s ms   (target <= 1000)\n' \
    "$(median < "$OUT/running")" "$(median < "$OUT/lag")"
with=$(median < "$OUT/miniaturas")
without=$(median < "$OUT/sem-miniaturas")
printf 'peak memory: with thumbnails %s kB, without %s kB, ratio %s   (target <= 1.1)\n' \
    "$with" "$without" "$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", a / b }')"
