#!/usr/bin/env bash
# How the cash-flow sources pick their candidate documents on demo data with years of history:
# for each engine, the plan of the daily report query (PostgreSQL: EXPLAIN (ANALYZE, BUFFERS),
# each node's rows; SQLite: EXPLAIN QUERY PLAN, the index each table is searched by) and, per
# table of candidates (titles, cheques, cattle orders, the accounts' entries of the period), its
# rows, the rows the candidate index condition reads at the base date and the rows the candidate
# CTE returns. Written to bench/cashflow/explain/ANOS-ENGINE.txt.
#
# Usage: bench/cashflow/candidatos.sh [BUILD_DIR]   (targets kalmo-demodb, kalmo-bench-cashflow;
#        the databases of bench/cashflow/historico.sh). Environment: ESCALA (100), ANOS (8),
#        REFERENCIA (2025-03-14), PG_URL, ENGINES ("sqlite postgresql").
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
BIN=$BUILD/bin
ESCALA=${ESCALA:-100}
ANOS=${ANOS:-8}
REFERENCIA=${REFERENCIA:-2025-03-14}
PG_URL=${PG_URL:-postgresql://kalmo@127.0.0.1:55432/postgres}
ENGINES=${ENGINES:-sqlite postgresql}
CACHE=$BUILD/bench-cashflow
export QT_QPA_PLATFORM=offscreen
[[ $ESCALA =~ ^[1-9][0-9]*$ && $ANOS =~ ^[0-9]+$ ]] || { echo "candidatos.sh: bad ESCALA or ANOS" >&2; exit 2; }
[[ $REFERENCIA =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "candidatos.sh: bad REFERENCIA" >&2; exit 2; }
mkdir -p "$CACHE" bench/cashflow/explain
. bench/lib.sh
. bench/cashflow/dbs.sh
bench_role_password "$CACHE"
bench_period "$REFERENCIA"
BASE=$REFERENCIA
FINAL=$(date -d "$REFERENCIA + 29 days" +%F)

# schema.table | the candidate condition at the base date (the sources' own, company filters aside)
CANDIDATOS=(
    "kalmo_fin.titulo_receber|data_quitacao IS NULL OR data_quitacao > '$BASE' OR id_cupom_recebimento IS NOT NULL"
    "kalmo_fin.titulo_pagar|data_quitacao IS NULL OR data_quitacao > '$BASE'"
    "kalmo_fin.cheque_pre|data_quitacao IS NULL OR data_quitacao > '$BASE'"
    "kalmo_fin.movimento_bancario|data_vencimento BETWEEN '$BASE' AND '$FINAL'"
    "kalmo_pec.ordem_compra_gado|situacao <> 'CA' AND (data_acerto IS NULL OR data_acerto > '$BASE')"
    "kalmo_ven.conta_corrente_entidade|data BETWEEN '$BASE' AND '$FINAL'"
    "kalmo_fin.conta_corrente_agente|data BETWEEN '$BASE' AND '$FINAL'"
)

contagens() { # engine url
    local sql
    for c in "${CANDIDATOS[@]}"; do
        local tabela=${c%%|*} cond=${c#*|} nome
        if [ "$1" = sqlite ]; then nome=${tabela/./__}; else nome=$tabela; fi
        tabela=${tabela#*.}
        sql="SELECT '$tabela', (SELECT COUNT(*) FROM $nome), (SELECT COUNT(*) FROM $nome WHERE $cond)"
        if [ "$1" = sqlite ]; then
            sqlite3 -separator ' ' "${2#sqlite:}" "$sql;"
        else
            psql "$2" -XAtF ' ' -c "$sql"
        fi
    done | awk '{printf "%-24s rows %9d   read at the base date (index condition) %8d\n", $1, $2, $3}'
}

for engine in $ENGINES; do
    if [ "$engine" = sqlite ]; then url=$(sqlite_db "$ESCALA"); else url=$(pg_db "$ESCALA"); fi
    out=bench/cashflow/explain/$ANOS-$engine.txt
    {
        echo "# $engine, escala $ESCALA, $ANOS years of history, period $INICIO to $FIM, base date $INICIO,"
        echo "# overdue on, all four forecasts, local company 0 (bench/cashflow/candidatos.sh)"
        contagens "$engine" "$url"
        echo "# rows each CTE of the sources returns, then the plan of the daily report query"
        "$BIN/kalmo-bench-cashflow" --database "$url" --inicio "$INICIO" --fim "$FIM" --data-base "$INICIO" \
            --runs 0 --contar --explain | sed -n '/^---- plan: floor/q;p'
    } > "$out"
    echo "$out"
done
