#!/usr/bin/env bash
# The balance chart of a long period against a 30-day one: peak memory (maximum resident set) and
# time of `kalmo-fluxo --grafico` to PDF, on a SQLite demo database of kalmo-demodb made once
# under BUILD_DIR/bench-cashflow. The long period is every day the program takes a date of
# (01/01/1900 to 31/12/9999); the chart groups its days so that its size does not grow with them:
# the target is a peak at most 1.2 times the 30-day one's.
#
#   bench/cashflow/grafico-longo.sh [BUILD_DIR]     (default build)
#   ESCALA (1), REFERENCIA (2025-03-14), RUNS (5)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
ESCALA=${ESCALA:-1}
REFERENCIA=${REFERENCIA:-2025-03-14}
RUNS=${RUNS:-5}
[[ $ESCALA =~ ^[1-9][0-9]*$ ]] || { echo "grafico-longo.sh: bad ESCALA" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "grafico-longo.sh: bad REFERENCIA" >&2; exit 2; }
[[ $RUNS =~ ^[1-9][0-9]*$ ]] || { echo "grafico-longo.sh: bad RUNS" >&2; exit 2; }
for prog in kalmo-demodb kalmo-fluxo; do
    [ -x "$BUILD/bin/$prog" ] || { echo "grafico-longo.sh: $BUILD/bin/$prog not built" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "grafico-longo.sh: /usr/bin/time missing (apt-get install time)" >&2; exit 1; }
. bench/lib.sh
mkdir -p "$BUILD/bench-cashflow"
bench_role_password "$BUILD/bench-cashflow"
db=$BUILD/bench-cashflow/saidas-$ESCALA-$REFERENCIA.db
if [ ! -f "$db" ]; then
    "$BUILD/bin/kalmo-demodb" --database "sqlite:$db.part" --escala "$ESCALA" \
        --data-referencia "$REFERENCIA" > /dev/null
    mv "$db.part" "$db"
fi
bench_scratch
bench_period "$REFERENCIA"

# run NAME INICIO FIM: RUNS runs; prints NAME, the median peak in MB and the median seconds.
run() {
    local name=$1 inicio=$2 fim=$3 peaks=() secs=()
    for ((i = 0; i < RUNS; i++)); do
        /usr/bin/time -f '%M %e' -o "$OUT/time" "$BUILD/bin/kalmo-fluxo" --database "sqlite:$db" \
            --inicio "$inicio" --fim "$fim" --data-base "$INICIO" --vencidos \
            --previsoes compras,gado,comissoes,fretes --grafico --saldo-minimo 1000000 \
            --saida "$OUT/$name.pdf" > /dev/null
        read -r kb s < "$OUT/time"
        peaks+=("$kb")
        secs+=("$s")
    done
    local peak time
    peak=$(printf '%s\n' "${peaks[@]}" | median)
    time=$(printf '%s\n' "${secs[@]}" | median)
    echo "$name peak_mb=$(awk -v k="$peak" 'BEGIN {printf "%.1f", k / 1024}') seconds=$time"
    eval "PEAK_$name=$peak"
}

run trinta_dias "$INICIO" "$FIM"
run longo 01/01/1900 31/12/9999
echo "ratio peak longo/trinta_dias=$(awk -v a="$PEAK_longo" -v b="$PEAK_trinta_dias" \
    'BEGIN {printf "%.3f", a / b}') (target <= 1.2)"
