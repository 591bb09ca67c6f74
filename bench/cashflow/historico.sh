#!/usr/bin/env bash
# What years of settled history cost the cash-flow report. On demo data of kalmo-demodb with
# CURTO (1) and LONGO (8) years of history before the usual window, on SQLite and PostgreSQL:
# the synthetic report (overdue on, all four forecasts) and the analytic report with the
# financial-group lists, each to PDF through kalmo-fluxo, as the median wall time of RUNS runs
# after one warm-up; then time with LONGO years / time with CURTO years     target <= 1.3
#
# Usage: bench/cashflow/historico.sh [BUILD_DIR]   (default build; targets kalmo-demodb and
#        kalmo-fluxo). The databases are made once and kept as bench/cashflow/run.sh keeps its
#        own (bench/cashflow/dbs.sh). Environment:
#   ESCALA (100), REFERENCIA (2025-03-14), PG_URL, ENGINES ("sqlite postgresql"), RUNS (5)
#   CURTO (1), LONGO (8)          the years of history compared
#   FLUXO                         another kalmo-fluxo to time on the same databases (an earlier
#                                 build's), instead of BUILD_DIR's
#   PREPARE_ONLY=1                make the databases and stop
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
ESCALA=${ESCALA:-100}
REFERENCIA=${REFERENCIA:-2025-03-14}
PG_URL=${PG_URL:-postgresql://kalmo@127.0.0.1:55432/postgres}
RUNS=${RUNS:-5}
ENGINES=${ENGINES:-sqlite postgresql}
CURTO=${CURTO:-1}
LONGO=${LONGO:-8}
FLUXO=${FLUXO:-$BIN/kalmo-fluxo}
CACHE=$BUILD/bench-cashflow
export QT_QPA_PLATFORM=offscreen
[[ $ESCALA =~ ^[1-9][0-9]*$ && $CURTO =~ ^[0-9]+$ && $LONGO =~ ^[0-9]+$ ]] ||
    { echo "historico.sh: bad ESCALA, CURTO or LONGO" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && date -d "$REFERENCIA" > /dev/null 2>&1 ||
    { echo "historico.sh: REFERENCIA is not a date YYYY-MM-DD" >&2; exit 2; }
for prog in "$BIN/kalmo-demodb" "$FLUXO"; do
    [ -x "$prog" ] || { echo "historico.sh: $prog not built" >&2; exit 1; }
done
mkdir -p "$CACHE"
. bench/lib.sh
. bench/cashflow/dbs.sh
bench_role_password "$CACHE"
bench_scratch
bench_period "$REFERENCIA"

# Median wall seconds of RUNS runs of kalmo-fluxo after one warm-up: url tag [arguments...]
fluxo_mediana() {
    local url=$1 tag=$2 times=()
    shift 2
    for ((i = 0; i <= RUNS; i++)); do
        local t0 t1
        t0=$(date +%s.%N)
        "$FLUXO" --database "$url" --inicio "$INICIO" --fim "$FIM" --data-base "$INICIO" \
            --empresa-local 0 --vencidos --previsoes compras,gado,comissoes,fretes "$@" \
            --saida "$OUT/$tag.pdf" > "$OUT/$tag.log" 2>&1 || { cat "$OUT/$tag.log" >&2; exit 1; }
        t1=$(date +%s.%N)
        ((i > 0)) && times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
    done
    printf '%s\n' "${times[@]}" | median
}

for engine in $ENGINES; do
    declare -A sint=() anal=()
    for anos in "$CURTO" "$LONGO"; do
        ANOS=$anos
        if [ "$engine" = sqlite ]; then url=$(sqlite_db "$ESCALA"); else url=$(pg_db "$ESCALA"); fi
        [ -z "${PREPARE_ONLY:-}" ] || continue
        sint[$anos]=$(fluxo_mediana "$url" "$engine-$anos-sintetico")
        anal[$anos]=$(fluxo_mediana "$url" "$engine-$anos-analitico" --formato analitico \
            --ordenacao documento --resumo-grupo)
        printf '%-10s escala %s, %2s years: synthetic median %8.3f s   analytic with lists median %8.3f s\n' \
            "$engine" "$ESCALA" "$anos" "${sint[$anos]}" "${anal[$anos]}"
    done
    [ -z "${PREPARE_ONLY:-}" ] || continue
    printf '%-10s escala %s, %s years / %s years: synthetic %.2f   analytic with lists %.2f   (target <= 1.3)\n' \
        "$engine" "$ESCALA" "$LONGO" "$CURTO" \
        "$(awk -v a="${sint[$LONGO]}" -v b="${sint[$CURTO]}" 'BEGIN {print a / b}')" \
        "$(awk -v a="${anal[$LONGO]}" -v b="${anal[$CURTO]}" 'BEGIN {print a / b}')"
done
