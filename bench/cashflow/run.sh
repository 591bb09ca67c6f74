#!/usr/bin/env bash
# Cash-flow report benchmark: the daily (synthetic) report of a 30-day period with the overdue
# option and the four forecasts on, on demo data of kalmo-demodb, on SQLite and on PostgreSQL,
# against a floor measured in the same run on the same data: the report's own SQL with each host
# routine call replaced by the column it reads (kalmo-bench-cashflow prints both texts).
#
#   report query / floor              the query alone, as the form opens it
#   kalmo-fluxo / floor               the batch command end to end (query and PDF)   target <= 2
#
# With ANALITICO=1 it also times the analytic report to PDF (ordering by document) with and
# without the financial-group lists, with its pages, pages per second and peak memory, against the
# floors of the queries each run opens (the analytic query, and the summary query for the lists,
# with the routine calls replaced likewise):
#   analytic to PDF / its queries' floors                                          target <= 3
#   with lists / without              what the lists add                           target <= 1.5
# (the daily floor is printed beside it; a PDF of thousands of pages is far more than a query)
#
# Usage: bench/cashflow/run.sh [BUILD_DIR]   (default build; build it with a Release preset:
#        the targets kalmo-demodb, kalmo-bench-cashflow and kalmo-fluxo)
# The demo databases are made once and kept: the SQLite file under BUILD_DIR/bench-cashflow,
# the PostgreSQL database on the server (named after scale and reference date; CLEAN=1 drops and
# remakes both), with this tree's PostgreSQL routines installed in it. Environment:
#   ESCALA (1000), ESCALA_PG (ESCALA)      demo data scale per engine
#   REFERENCIA (2025-03-14)                the demo data's reference date; the period is the 30
#                                          days from it, the base date is that day
#   ANOS (0)                               years of settled history before the demo data's
#                                          window (kalmo-demodb --anos-historico)
#   PG_URL (postgresql://kalmo@127.0.0.1:55432/postgres)   server to make the database on
#   ENGINES ("sqlite postgresql")          the engines to measure
#   PGOPTIONS                              passed on to the server by both programs, e.g.
#                                          "-c jit=off" to measure without JIT compilation
#   EMPRESA_LOCAL (0)                      local company of the report (0: the whole group)
#   RUNS (5)                               timed runs per figure, after one warm-up
#   PREPARE_ONLY=1                         make the databases and stop
#   SOURCES=1, EXPLAIN=1                   also time each CTE of the sources alone / print the
#                                          plans, into BUILD_DIR/bench-cashflow/*.txt
#   ANALITICO=1                            also the analytic report (see above)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
ESCALA=${ESCALA:-1000}
ESCALA_PG=${ESCALA_PG:-$ESCALA}
REFERENCIA=${REFERENCIA:-2025-03-14}
PG_URL=${PG_URL:-postgresql://kalmo@127.0.0.1:55432/postgres}
RUNS=${RUNS:-5}
EMPRESA_LOCAL=${EMPRESA_LOCAL:-0}
ENGINES=${ENGINES:-sqlite postgresql}
CACHE=$BUILD/bench-cashflow
export QT_QPA_PLATFORM=offscreen
# The scales and the date name the cached databases: digits and a calendar day only.
[[ $EMPRESA_LOCAL =~ ^[0-9]+$ ]] || { echo "run.sh: bad EMPRESA_LOCAL" >&2; exit 2; }
[[ $ESCALA =~ ^[1-9][0-9]*$ && $ESCALA_PG =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: bad ESCALA" >&2; exit 2; }
[[ ${ANOS:-0} =~ ^[0-9]+$ ]] || { echo "run.sh: bad ANOS" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && date -d "$REFERENCIA" > /dev/null 2>&1 ||
    { echo "run.sh: REFERENCIA is not a date YYYY-MM-DD" >&2; exit 2; }

for prog in kalmo-demodb kalmo-bench-cashflow kalmo-fluxo; do
    [ -x "$BIN/$prog" ] || { echo "run.sh: $BIN/$prog not built" >&2; exit 1; }
done
mkdir -p "$CACHE"
. bench/lib.sh
. bench/cashflow/dbs.sh
# The demo databases' application role gets a password made here once and kept beside them.
bench_role_password "$CACHE"
bench_scratch
bench_period "$REFERENCIA"
DATA_BASE=$INICIO
now() { date +%s.%N; }

# The batch command's wall seconds, median of RUNS after one warm-up.
fluxo_median() {
    local url=$1 tag=$2 times=()
    for ((i = 0; i <= RUNS; i++)); do
        local t0 t1
        t0=$(now)
        "$BIN/kalmo-fluxo" --database "$url" --inicio "$INICIO" --fim "$FIM" --data-base "$DATA_BASE" \
            --empresa-local "$EMPRESA_LOCAL" --vencidos --previsoes compras,gado,comissoes,fretes \
            --saida "$OUT/fluxo-$tag.pdf" \
            > "$OUT/fluxo-$tag.log" 2>&1 || { cat "$OUT/fluxo-$tag.log" >&2; exit 1; }
        t1=$(now)
        ((i > 0)) && times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
    done
    local sorted
    sorted=$(printf '%s\n' "${times[@]}" | sort -g)
    echo "$(median <<<"$sorted") $(head -1 <<<"$sorted") $(tail -1 <<<"$sorted")"
}

# The analytic report to PDF: "wall-median wall-min wall-max peak-RSS-median-MB pages", over RUNS
# runs after one warm-up. Extra arguments go to kalmo-fluxo.
analitico_median() {
    local url=$1 tag=$2 times=() rss=()
    shift 2
    for ((i = 0; i <= RUNS; i++)); do
        local t0 t1
        t0=$(now)
        /usr/bin/time -f '%M' -o "$OUT/rss-$tag" \
            "$BIN/kalmo-fluxo" --database "$url" --inicio "$INICIO" --fim "$FIM" --data-base "$DATA_BASE" \
            --empresa-local "$EMPRESA_LOCAL" --vencidos --previsoes compras,gado,comissoes,fretes \
            --formato analitico --ordenacao documento "$@" --saida "$OUT/analitico-$tag.pdf" \
            > "$OUT/analitico-$tag.log" 2>&1 || { cat "$OUT/analitico-$tag.log" >&2; exit 1; }
        t1=$(now)
        if ((i > 0)); then
            times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
            rss+=("$(awk '{print $1 / 1024}' "$OUT/rss-$tag")")
        fi
    done
    local sorted pages
    sorted=$(printf '%s\n' "${times[@]}" | sort -g)
    pages=$(pdfinfo "$OUT/analitico-$tag.pdf" | awk '/^Pages:/ {print $2}')
    echo "$(median <<<"$sorted") $(head -1 <<<"$sorted") $(tail -1 <<<"$sorted")" \
        "$(printf '%s\n' "${rss[@]}" | median) $pages"
}

# A report query of the analytic run against its floor: "real-median rows floor-median floor-rows".
consulta_floor() { # engine url consulta
    local lines real floor
    "$BIN/kalmo-bench-cashflow" --database "$2" --inicio "$INICIO" --fim "$FIM" --data-base "$DATA_BASE" \
        --empresa-local "$EMPRESA_LOCAL" --runs "$RUNS" --consulta "$3" > "$CACHE/$3-$1.txt" ||
        { cat "$CACHE/$3-$1.txt" >&2; exit 1; }
    lines=$(grep '^engine=' "$CACHE/$3-$1.txt")
    real=$(grep ' query=real ' <<<"$lines")
    floor=$(grep ' query=floor ' <<<"$lines")
    echo "$(field median_s "$real") $(field rows "$real") $(field median_s "$floor") $(field rows "$floor")"
}

analitico() { # engine url scale floor
    local engine=$1 url=$2 scale=$3 floor=$4 realA rowsA floorA floorRowsA realR rowsR floorR floorRowsR
    local semT semMin semMax semRss semPages comT comMin comMax comRss comPages
    read -r realA rowsA floorA floorRowsA <<<"$(consulta_floor "$engine" "$url" analitico)"
    printf '%-10s escala %-5s analytic query median %8.3f s  (%s rows); its floor %.3f s (%s rows)\n' \
        "$engine" "$scale" "$realA" "$rowsA" "$floorA" "$floorRowsA"
    read -r realR rowsR floorR floorRowsR <<<"$(consulta_floor "$engine" "$url" resumo)"
    printf '%-10s escala %-5s summary query  median %8.3f s  (%s rows); its floor %.3f s (%s rows)\n' \
        "$engine" "$scale" "$realR" "$rowsR" "$floorR" "$floorRowsR"
    floorR=$(awk -v a="$floorA" -v b="$floorR" 'BEGIN {print a + b}')
    read -r semT semMin semMax semRss semPages <<<"$(analitico_median "$url" "$engine-sem")"
    read -r comT comMin comMax comRss comPages <<<"$(analitico_median "$url" "$engine-com" --resumo-grupo)"
    printf '%-10s escala %-5s analytic       median %8.3f s  (%.3f to %.3f; %s pages, %.0f pages/s, peak %.0f MB)\n' \
        "$engine" "$scale" "$semT" "$semMin" "$semMax" "$semPages" "$(ratio "$semPages" "$semT")" "$semRss"
    printf '%-10s escala %-5s with lists     median %8.3f s  (%.3f to %.3f; %s pages, %.0f pages/s, peak %.0f MB)\n' \
        "$engine" "$scale" "$comT" "$comMin" "$comMax" "$comPages" "$(ratio "$comPages" "$comT")" "$comRss"
    printf '%-10s escala %-5s without lists / analytic floor: %s; with lists / analytic and summary floors: %s   (target <= 3)\n' \
        "$engine" "$scale" "$(ratio "$semT" "$floorA")" "$(ratio "$comT" "$floorR")"
    printf '%-10s escala %-5s with lists / daily floor: %s\n' "$engine" "$scale" "$(ratio "$comT" "$floor")"
    printf '%-10s escala %-5s with lists / without: %s   (target <= 1.5)\n' "$engine" "$scale" \
        "$(ratio "$comT" "$semT")"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

measure() { # engine url scale
    local engine=$1 url=$2 scale=$3 lines
    local extra=()
    [ -n "${SOURCES:-}" ] && extra+=(--sources)
    [ -n "${EXPLAIN:-}" ] && extra+=(--explain)
    "$BIN/kalmo-bench-cashflow" --database "$url" --inicio "$INICIO" --fim "$FIM" --data-base "$DATA_BASE" \
        --empresa-local "$EMPRESA_LOCAL" --runs "$RUNS" "${extra[@]}" > "$CACHE/floor-$engine.txt" ||
        { cat "$CACHE/floor-$engine.txt" >&2; exit 1; }
    lines=$(grep '^engine=' "$CACHE/floor-$engine.txt")
    local realLine floorLine real floor timed fluxo fluxoMin fluxoMax
    realLine=$(grep ' query=real ' <<<"$lines")
    floorLine=$(grep ' query=floor ' <<<"$lines")
    real=$(field median_s "$realLine")
    floor=$(field median_s "$floorLine")
    timed=$(fluxo_median "$url" "$engine")
    read -r fluxo fluxoMin fluxoMax <<<"$timed"
    printf '%-10s escala %-5s report query   median %8.3f s  (%.3f to %.3f; %s rows)\n' "$engine" "$scale" \
        "$real" "$(field min_s "$realLine")" "$(field max_s "$realLine")" "$(field rows "$realLine")"
    printf '%-10s escala %-5s floor query    median %8.3f s  (%.3f to %.3f)\n' "$engine" "$scale" \
        "$floor" "$(field min_s "$floorLine")" "$(field max_s "$floorLine")"
    printf '%-10s escala %-5s kalmo-fluxo    median %8.3f s  (%.3f to %.3f; query and PDF, whole process)\n' \
        "$engine" "$scale" "$fluxo" "$fluxoMin" "$fluxoMax"
    printf '%-10s escala %-5s report query / floor: %s\n' "$engine" "$scale" "$(ratio "$real" "$floor")"
    printf '%-10s escala %-5s kalmo-fluxo / floor:  %s   (target <= 2)\n' "$engine" "$scale" "$(ratio "$fluxo" "$floor")"
    [ -z "${ANALITICO:-}" ] || analitico "$engine" "$url" "$scale" "$floor"
    if [ -n "${SOURCES:-}${EXPLAIN:-}" ]; then
        echo "           (sources and plans: $CACHE/floor-$engine.txt)"
    fi
}

if [ -n "${PREPARE_ONLY:-}" ]; then
    [[ " $ENGINES " != *" sqlite "* ]] || sqlite_db "$ESCALA"
    [[ " $ENGINES " != *" postgresql "* ]] || pg_db "$ESCALA_PG"
    exit 0
fi

echo "period $INICIO to $FIM, base date $DATA_BASE, local company $EMPRESA_LOCAL, overdue on, all four forecasts;" \
    "$RUNS runs, medians${PGOPTIONS:+; PGOPTIONS=$PGOPTIONS}"
if [[ " $ENGINES " == *" sqlite "* ]]; then
    url=$(sqlite_db "$ESCALA")
    measure sqlite "$url" "$ESCALA"
fi
if [[ " $ENGINES " == *" postgresql "* ]]; then
    url=$(pg_db "$ESCALA_PG")
    measure postgresql "$url" "$ESCALA_PG"
fi
