#!/usr/bin/env bash
# Rows streamed end to end: peak memory and time of kalmo-fluxo on the demo data of
# bench/cashflow/run.sh (same cache, same period and options), per engine and scale.
#
#   analytic --resumo-grupo to PDF at each scale of SCALES: wall seconds and peak RSS;
#     peak(escala N) / peak(escala N/10)                                       target <= 1.5
#     peak at escala 1000                                                     target <= 300 MB
#   with BASELINE_BIN (a build of the tree before streaming): the same run with it at the last
#     scale, and new / baseline time                                          target <= 1.05
#   the analytic query's rows to XLSX and to CSV at the last scale: seconds and peak RSS
#                                                                             target <= 150 MB
#     against their floor (kalmo-bench-cashflow --bare-xlsx/--bare-csv: the same query streamed
#     into a bare libxlsxwriter workbook / write loop, a whole process too)   target <= 1.3
#
# Usage: bench/cashflow/streaming.sh [BUILD_DIR]   (the demo databases are made by
#        PREPARE_ONLY=1 bench/cashflow/run.sh BUILD_DIR for each scale; ESCALA=... per scale)
# Environment: SCALES ("10 100 1000"), ENGINES ("sqlite postgresql"), RUNS (1; medians when more),
#   PG_URL (postgresql://kalmo@127.0.0.1:55432/postgres), REFERENCIA (2025-03-14), BASELINE_BIN.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
CACHE=$BUILD/bench-cashflow
SCALES=${SCALES:-10 100 1000}
ENGINES=${ENGINES:-sqlite postgresql}
RUNS=${RUNS:-1}
REFERENCIA=${REFERENCIA:-2025-03-14}
PG_URL=${PG_URL:-postgresql://kalmo@127.0.0.1:55432/postgres}
export QT_QPA_PLATFORM=offscreen
. bench/lib.sh
bench_role_password "$CACHE"
bench_scratch
bench_period "$REFERENCIA"

url_of() { # engine scale
    if [ "$1" = sqlite ]; then
        echo "sqlite:$CACHE/demo-$2-$REFERENCIA.db"
    else
        echo "${PG_URL%/*}/kalmo_bench_cashflow_$2_${REFERENCIA//-/}"
    fi
}

# "median-seconds median-peak-MB" of RUNS runs of a kalmo-fluxo binary folder with arguments.
measure() { # bin-folder output args...
    local bin=$1 out=$2 times=() peaks=()
    shift 2
    for ((i = 0; i < RUNS; i++)); do
        LD_LIBRARY_PATH=$bin /usr/bin/time -f '%e %M' -o "$OUT/time" "$bin/kalmo-fluxo" \
            --inicio "$INICIO" --fim "$FIM" --data-base "$INICIO" --empresa-local 0 --vencidos \
            --previsoes compras,gado,comissoes,fretes --formato analitico --saida "$out" "$@" \
            > "$OUT/log" 2>&1 || { cat "$OUT/log" >&2; exit 1; }
        times+=("$(awk '{print $1}' "$OUT/time")")
        peaks+=("$(awk '{print $2 / 1024}' "$OUT/time")")
    done
    echo "$(printf '%s\n' "${times[@]}" | median) $(printf '%s\n' "${peaks[@]}" | median)"
}

# The same for the export floor of a kind (xlsx or csv).
measure_floor() { # kind url output
    local times=()
    for ((i = 0; i < RUNS; i++)); do
        /usr/bin/time -f '%e %M' -o "$OUT/time" "$BIN/kalmo-bench-cashflow" --database "$2" \
            --inicio "$INICIO" --fim "$FIM" --data-base "$INICIO" --empresa-local 0 --runs 0 \
            --consulta analitico "--bare-$1" "$3" > "$OUT/log" 2>&1 || { cat "$OUT/log" >&2; exit 1; }
        times+=("$(awk '{print $1}' "$OUT/time")")
    done
    printf '%s\n' "${times[@]}" | median
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "period $INICIO to $FIM, overdue on, all forecasts, ordering by document; $RUNS run(s), medians"
for engine in $ENGINES; do
    previous=""
    last=""
    for scale in $SCALES; do
        url=$(url_of "$engine" "$scale")
        read -r t peak <<<"$(measure "$BIN" "$OUT/a.pdf" --database "$url" --ordenacao documento --resumo-grupo)"
        pages=$(pdfinfo "$OUT/a.pdf" | awk '/^Pages:/ {print $2}')
        printf '%-10s escala %-5s analytic --resumo-grupo PDF  %8.2f s  peak %6.0f MB  (%s pages)' \
            "$engine" "$scale" "$t" "$peak" "$pages"
        [ -n "$previous" ] && printf '  peak / previous scale %s (target <= 1.5)' "$(ratio "$peak" "$previous")"
        echo
        previous=$peak
        last=$scale
        lastT=$t
    done
    url=$(url_of "$engine" "$last")
    if [ -n "${BASELINE_BIN:-}" ]; then
        read -r bt bpeak <<<"$(measure "$BASELINE_BIN" "$OUT/b.pdf" --database "$url" --ordenacao documento --resumo-grupo)"
        printf '%-10s escala %-5s baseline                     %8.2f s  peak %6.0f MB  new / baseline time %s (target <= 1.05)\n' \
            "$engine" "$last" "$bt" "$bpeak" "$(ratio "$lastT" "$bt")"
    fi
    for kind in xlsx csv; do
        read -r t peak <<<"$(measure "$BIN" "$OUT/rows.$kind" --database "$url" --ordenacao documento)"
        ft=$(measure_floor "$kind" "$url" "$OUT/floor.$kind")
        printf '%-10s escala %-5s analytic rows to %-4s         %8.2f s  peak %6.0f MB  (target <= 150 MB)  floor %.2f s, / floor %s (target <= 1.3)\n' \
            "$engine" "$last" "$kind" "$t" "$peak" "$ft" "$(ratio "$t" "$ft")"
    done
done
