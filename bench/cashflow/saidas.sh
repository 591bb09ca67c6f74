#!/usr/bin/env bash
# The balance chart's share of the synthetic report's time (the alert included) and the
# report-shaped workbook of the analytic report against the row dump (kalmo-bench-cashflow-saidas),
# on a SQLite demo database of kalmo-demodb made once under BUILD_DIR/bench-cashflow; a 30-day
# period from the reference date.
#
#   bench/cashflow/saidas.sh [BUILD_DIR]     (default build)
#   ESCALA (1000), REFERENCIA (2025-03-14), RUNS (5)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
ESCALA=${ESCALA:-1000}
REFERENCIA=${REFERENCIA:-2025-03-14}
RUNS=${RUNS:-5}
[[ $ESCALA =~ ^[1-9][0-9]*$ ]] || { echo "saidas.sh: bad ESCALA" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "saidas.sh: bad REFERENCIA" >&2; exit 2; }
for prog in kalmo-demodb kalmo-bench-cashflow-saidas; do
    [ -x "$BUILD/bin/$prog" ] || { echo "saidas.sh: $BUILD/bin/$prog not built" >&2; exit 1; }
done
mkdir -p "$BUILD/bench-cashflow"
db=$BUILD/bench-cashflow/saidas-$ESCALA-$REFERENCIA.db
if [ ! -f "$db" ]; then
    "$BUILD/bin/kalmo-demodb" --database "sqlite:$db.part" --escala "$ESCALA" \
        --data-referencia "$REFERENCIA" > /dev/null
    mv "$db.part" "$db"
fi
. bench/lib.sh
bench_period "$REFERENCIA"
QT_QPA_PLATFORM=offscreen "$BUILD/bin/kalmo-bench-cashflow-saidas" --database "sqlite:$db" \
    --inicio "$INICIO" --fim "$FIM" --data-base "$INICIO" --runs "$RUNS"
