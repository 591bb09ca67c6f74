#!/usr/bin/env bash
# Search dialog benchmark: the fifth-generation look-up over the receivable titles of demo data
# (kalmo-demodb), on SQLite and PostgreSQL, against floors measured in the same run on the same
# data through the data-access layer:
#   dialog shows its first rows / the bare statement reading as many rows     target <= 2, <= 0.5 s
#   peak memory with the large table / with the small one                      target <= 1.3
#   a search for a word / the bare statement with the filter written in       target <= 1.5
# One measurement per process (kalmo-bench-search), so each peak is its own.
#
# Usage: bench/search/run.sh [BUILD_DIR]   (default build; build kalmo-demodb and
#        kalmo-bench-search). The demo databases are made once and kept: SQLite files under
#        BUILD_DIR/bench-search, PostgreSQL databases on the server (CLEAN=1 remakes them).
# Environment: SMALL (10: about 20,000 titles), LARGE (1000: about 2 million), ENGINES
# ("sqlite postgresql"), PG_URL (postgresql://kalmo@127.0.0.1:55432/postgres), RUNS (3),
# WORD (a word of customers' names to search for; default FRIGO).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
SMALL=${SMALL:-10}
LARGE=${LARGE:-1000}
ENGINES=${ENGINES:-sqlite postgresql}
PG_URL=${PG_URL:-postgresql://kalmo@127.0.0.1:55432/postgres}
RUNS=${RUNS:-3}
WORD=${WORD:-FRIGO}
CACHE=$BUILD/bench-search
export QT_QPA_PLATFORM=offscreen
[[ $SMALL =~ ^[1-9][0-9]*$ && $LARGE =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: bad SMALL/LARGE" >&2; exit 2; }
[[ $WORD =~ ^[A-Za-z0-9\ ]*$ ]] || { echo "run.sh: WORD: letters and digits only" >&2; exit 2; }
for prog in kalmo-demodb kalmo-bench-search; do
    [ -x "$BIN/$prog" ] || { echo "run.sh: $BIN/$prog not built" >&2; exit 1; }
done
mkdir -p "$CACHE"
. bench/lib.sh

# url ENGINE SCALE: the demo database of that scale, made when missing.
url() {
    local engine=$1 scale=$2
    if [ "$engine" = sqlite ]; then
        local file=$CACHE/demo-$scale.sqlite
        [ "${CLEAN:-}" = 1 ] && rm -f "$file"
        if [ ! -s "$file" ]; then
            echo "making $file (escala $scale)..." >&2
            "$BIN/kalmo-demodb" --database "sqlite:$file.part" --escala "$scale" \
                --data-referencia 2025-03-14 > "$CACHE/demodb-sqlite-$scale.log" 2>&1
            mv "$file.part" "$file"
        fi
        echo "sqlite:$file"
    else
        local name=kalmo_bench_search_$scale base=${PG_URL%/*}
        local exists
        exists=$(psql "$PG_URL" -Atc "SELECT 1 FROM pg_database WHERE datname = '$name'")
        if [ "${CLEAN:-}" = 1 ] && [ -n "$exists" ]; then
            psql "$PG_URL" -qc "DROP DATABASE $name" && exists=
        fi
        if [ -z "$exists" ]; then
            echo "making $name (escala $scale)..." >&2
            psql "$PG_URL" -qc "CREATE DATABASE $name"
            "$BIN/kalmo-demodb" --database "$base/$name" --escala "$scale" \
                --data-referencia 2025-03-14 > "$CACHE/demodb-pg-$scale.log" 2>&1 ||
                { psql "$PG_URL" -qc "DROP DATABASE $name"; exit 1; }
            psql "$base/$name" -qc "ANALYZE"
        fi
        echo "$base/$name"
    fi
}

declare -A SECS PEAK
measure() { # engine scale mode [word]; floor and dialog alternate so both see the same machine
    local engine=$1 scale=$2 mode=$3 word=${4:-} lines=()
    local db
    db=$(url "$engine" "$scale")
    "$BIN/kalmo-bench-search" "$mode" "$db" "$word" > /dev/null 2>&1 || true # warm-up
    for ((i = 0; i < RUNS; i++)); do
        lines+=("$("$BIN/kalmo-bench-search" "$mode" "$db" "$word" 2>/dev/null | grep '^mode=')")
    done
    local key=$engine/$scale/$mode
    SECS[$key]=$(for l in "${lines[@]}"; do field seconds "$l"; done | median)
    PEAK[$key]=$(for l in "${lines[@]}"; do field peak_kb "$l"; done | median)
    printf '%-10s escala %-5s %-12s median %8.3f s  peak %8.0f KB  (%s rows shown)\n' "$engine" \
        "$scale" "$mode" "${SECS[$key]}" "${PEAK[$key]}" "$(field rows "${lines[0]}")"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

for engine in $ENGINES; do
    for scale in "$SMALL" "$LARGE"; do
        for mode in floor dialog; do measure "$engine" "$scale" "$mode"; done
    done
    for mode in search-floor search; do measure "$engine" "$LARGE" "$mode" "$WORD"; done
    L=$engine/$LARGE S=$engine/$SMALL
    echo "$engine: dialog / floor, escala $LARGE: $(ratio "${SECS[$L/dialog]}" "${SECS[$L/floor]}") (target <= 2; the dialog ${SECS[$L/dialog]} s, target <= 0.5 s)"
    echo "$engine: dialog peak, escala $LARGE / escala $SMALL: $(ratio "${PEAK[$L/dialog]}" "${PEAK[$S/dialog]}") (target <= 1.3)"
    echo "$engine: search / filtered floor, escala $LARGE: $(ratio "${SECS[$L/search]}" "${SECS[$L/search-floor]}") (target <= 1.5)"
done
