#!/usr/bin/env bash
# Times kalmo-demodb at a scale on SQLite against a floor measured in the same run: SQLite itself
# copying the very rows the generator wrote into a new database with the same tables and
# indexes, in one transaction with the same settings. The ratio is what generating the data and
# passing it through the data-access layer costs on top of storing it.
#
#   bench/demodb_scale.sh [ESCALA]        (default 1000; BUILD_DIR defaults to ./build)
set -euo pipefail

escala=${1:-1000}
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
prog=$build/bin/kalmo-demodb
if [[ ! -x $prog ]]; then
    echo "demodb_scale: $prog not found; build the kalmo-demodb target (BUILD_DIR=...)" >&2
    exit 1
fi
command -v sqlite3 > /dev/null || { echo "demodb_scale: the sqlite3 shell is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

t0=$(now)
"$prog" --database "sqlite:$work/demo.db" --escala "$escala" --data-referencia 2025-03-14 \
    > "$work/counts.txt" 2> "$work/progress.txt"
t1=$(now)

{
    echo "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;"
    sqlite3 "$work/demo.db" .schema
    echo "ATTACH '$work/demo.db' AS src; BEGIN;"
    sqlite3 "$work/demo.db" "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid" |
        while read -r table; do echo "INSERT INTO main.$table SELECT * FROM src.$table;"; done
    echo "COMMIT;"
} > "$work/copy.sql"
t2=$(now)
sqlite3 "$work/floor.db" < "$work/copy.sql" > /dev/null
t3=$(now)

rows=$(sed -n 's/.*: \([0-9]*\) rows, .*/\1/p' "$work/counts.txt")
titles=$(sed -n 's/.*rows, \([0-9]*\) titles.*/\1/p' "$work/counts.txt")
size=$(du -m "$work/demo.db" | cut -f1)
awk -v e="$escala" -v r="$rows" -v t="$titles" -v s="$size" \
    -v t0="$t0" -v t1="$t1" -v t2="$t2" -v t3="$t3" 'BEGIN {
    gen = t1 - t0; floor = t3 - t2
    printf "escala %d: %d rows, %d titles, %d MB\n", e, r, t, s
    printf "kalmo-demodb    %8.1f s  %9.0f rows/s\n", gen, r / gen
    printf "floor (sqlite3) %8.1f s  %9.0f rows/s\n", floor, r / floor
    printf "ratio           %8.2f\n", gen / floor
}'
