# The cash-flow benchmarks' demo databases (sourced, not run): made once per scale, reference
# date and years of history, and kept. Uses BIN, CACHE, REFERENCIA, PG_URL, ANOS (0) and CLEAN.

# anos_suffix SEP: what the years of history add to a database's name ("" without history).
anos_suffix() { [ "${ANOS:-0}" = 0 ] || echo "${1}h$ANOS"; }

# The SQLite demo database of a scale, made once.
sqlite_db() {
    local file=$CACHE/demo-$1-$REFERENCIA$(anos_suffix -).db
    if [ -n "${CLEAN:-}" ] || [ ! -f "$file" ] || [ "$file" -ot "$CACHE/role-password" ]; then
        rm -f "$file" "$file.part"
        echo "making $file (escala $1)..." >&2
        "$BIN/kalmo-demodb" --database "sqlite:$file.part" --escala "$1" --data-referencia "$REFERENCIA" \
            --anos-historico "${ANOS:-0}" > "$CACHE/demodb-sqlite-$1$(anos_suffix -).log" 2>&1
        mv "$file.part" "$file"
    fi
    echo "sqlite:$file"
}

# The PostgreSQL demo database of a scale, made once on the server (vacuumed and analysed, as a
# live database is); a marker file beside the SQLite cache says it is complete. The routines
# measured are this tree's hostdb/routines_pg.sql: when the database holds others (made by an
# earlier build, or the script changed since), the script is run on it again, which also brings
# what it keeps beside the routines up to date, and the database is vacuumed and analysed again.
pg_db() {
    local name=kalmo_bench_cashflow_$1_${REFERENCIA//-/}$(anos_suffix _)
    local url=${PG_URL%/*}/$name
    local marker=$CACHE/$name.done
    local routines
    routines=$(md5sum < hostdb/routines_pg.sql | cut -d' ' -f1)
    if [ -n "${CLEAN:-}" ] || [ ! -f "$marker" ] || [ "$marker" -ot "$CACHE/role-password" ] ||
        ! psql "$url" -XAtqc "SELECT 1 FROM kalmo_fin.titulo_receber LIMIT 1" > /dev/null 2>&1; then
        rm -f "$marker"
        echo "making $name (escala $1)..." >&2
        psql "$PG_URL" -Xq -v ON_ERROR_STOP=1 -c "SET client_min_messages = warning" \
            -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
        "$BIN/kalmo-demodb" --database "$url" --escala "$1" --data-referencia "$REFERENCIA" \
            --anos-historico "${ANOS:-0}" > "$CACHE/demodb-pg-$1$(anos_suffix _).log" 2>&1
        echo "$url" > "$marker"
    fi
    if [ "$(sed -n 2p "$marker")" != "$routines" ]; then
        echo "installing hostdb/routines_pg.sql in $name..." >&2
        psql "$url" -Xq -v ON_ERROR_STOP=1 -c "SET client_min_messages = warning" \
            -f hostdb/routines_pg.sql -c "VACUUM ANALYZE"
        printf '%s\n%s\n' "$url" "$routines" > "$marker"
    fi
    echo "$url"
}

