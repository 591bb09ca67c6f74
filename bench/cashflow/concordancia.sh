#!/usr/bin/env bash
# Whether the engines agree on the analytic report's rows (ordered by document, overdue values and
# the four forecasts in) on demo data with years of history: for each of CURTO and LONGO years,
# every row of the query from the SQLite and the PostgreSQL database of bench/cashflow/historico.sh,
# compared line by line but for the last column, the user the report was made by (the connection's,
# which differs between the two). Prints the rows and whether they are the same; exit status 1
# when not.
#
# Usage: bench/cashflow/concordancia.sh [BUILD_DIR]   (targets kalmo-demodb, kalmo-bench-cashflow).
#        Environment: ESCALA (100), REFERENCIA (2025-03-14), PG_URL, CURTO (1), LONGO (8).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
ESCALA=${ESCALA:-100}
REFERENCIA=${REFERENCIA:-2025-03-14}
PG_URL=${PG_URL:-postgresql://kalmo@127.0.0.1:55432/postgres}
CURTO=${CURTO:-1}
LONGO=${LONGO:-8}
CACHE=$BUILD/bench-cashflow
export QT_QPA_PLATFORM=offscreen
[[ $ESCALA =~ ^[1-9][0-9]*$ && $CURTO =~ ^[0-9]+$ && $LONGO =~ ^[0-9]+$ ]] ||
    { echo "concordancia.sh: bad ESCALA, CURTO or LONGO" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "concordancia.sh: bad REFERENCIA" >&2; exit 2; }
mkdir -p "$CACHE"
. bench/lib.sh
. bench/cashflow/dbs.sh
bench_role_password "$CACHE"
bench_scratch
bench_period "$REFERENCIA"

status=0
for anos in "$CURTO" "$LONGO"; do
    ANOS=$anos
    for engine in sqlite postgresql; do
        if [ "$engine" = sqlite ]; then url=$(sqlite_db "$ESCALA"); else url=$(pg_db "$ESCALA"); fi
        "$BIN/kalmo-bench-cashflow" --database "$url" --inicio "$INICIO" --fim "$FIM" --data-base "$INICIO" \
            --consulta analitico --runs 0 --linhas "$OUT/$engine-$anos.all" > /dev/null
        sed 's/|[^|]*$//' "$OUT/$engine-$anos.all" > "$OUT/$engine-$anos.txt"
    done
    linhas=$(wc -l < "$OUT/sqlite-$anos.txt")
    if cmp -s "$OUT/sqlite-$anos.txt" "$OUT/postgresql-$anos.txt"; then
        printf 'escala %s, %2s years: %d analytic rows, the same on both engines\n' "$ESCALA" "$anos" "$linhas"
    else
        printf 'escala %s, %2s years: the engines differ (%d SQLite rows); first differences:\n' \
            "$ESCALA" "$anos" "$linhas"
        diff "$OUT/sqlite-$anos.txt" "$OUT/postgresql-$anos.txt" | head -20
        status=1
    fi
done
exit $status
