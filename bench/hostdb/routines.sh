#!/usr/bin/env bash
# Cost per call of the host routines that the cash-flow report calls once per row, on a PostgreSQL
# database made by kalmo-demodb (--escala 100 gives 80,000 payables and 120,000 receivables).
#
# Each routine runs over the rows of a real table, as the report calls it; the floor is the same
# scan with the call replaced by its arguments, so (query - floor) / calls is what one call costs.
# Times are the server process's CPU time (utime + stime from /proc, so the server must run on this
# machine): other work on the machine counts far less than in wall time. Each query runs once to
# warm the session's plans, then RUNS times (default 7), taking turns with the other queries of
# its routine; the figures are medians.
#
#   bench/hostdb/routines.sh URL [--before FILE]
#
# --before FILE installs the routines of FILE (an earlier hostdb/routines_pg.sql) beside the
# current ones, each name prefixed with "antes_", and measures both in the same turns.
set -euo pipefail

url=${1:?usage: routines.sh postgresql://user@host:port/db [--before FILE]}
shift
before=""
if [[ ${1:-} == --before ]]; then
    before=${2:?--before needs a file}
    sed -E 's/\b(kalmo[a-z_]*)\.([a-z_]+)\(/\1.antes_\2(/g' "$before" |
        psql "$url" -X -q -v ON_ERROR_STOP=1 > /dev/null
fi
runs=${RUNS:-7}
base=${DATA_BASE:-$(psql "$url" -XAtc "SELECT CAST(max(data_vencimento) - 60 AS TEXT) FROM kalmo_fin.titulo_pagar")}
tick_ms=$(awk -v t="$(getconf CLK_TCK)" 'BEGIN {print 1000 / t}')

# Median CPU ms of each query given, in that order, one per line.
medians_ms() {
    local n=$#
    {
        echo 'SELECT pg_backend_pid() AS pid \gset'
        echo '\setenv KALMO_BENCH_PID :pid'
        echo 'SET max_parallel_workers_per_gather = 0;'
        for sql in "$@"; do echo "$sql;"; done
        for ((i = 0; i < runs; i++)); do
            for sql in "$@"; do
                echo "\\! awk '{print \$14 + \$15}' /proc/\$KALMO_BENCH_PID/stat"
                echo "$sql;"
                echo "\\! awk '{print \$14 + \$15}' /proc/\$KALMO_BENCH_PID/stat"
            done
        done
    } | psql "$url" -X -q -At -v ON_ERROR_STOP=1 -o /dev/null |
        awk -v ms="$tick_ms" -v n="$n" '
            NR % 2 == 1 {start = $1; next}
            {k = int((NR / 2 - 1) % n); t[k, ++c[k]] = ($1 - start) * ms}
            END {
                for (k = 0; k < n; k++) {
                    m = c[k]
                    for (i = 1; i <= m; i++) v[i] = t[k, i]
                    for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) {
                        x = v[j]; v[j] = v[j - 1]; v[j - 1] = x
                    }
                    print v[int((m + 1) / 2)]
                }
            }'
}

# name | FROM clause | call | the call's arguments (the floor)
cases=(
"titulo_pagar.valor_atualizado|kalmo_fin.titulo_pagar t|kalmo_fin.pkg_titulo_pagar__valor_atualizado(t.sequencial_titulo_pagar, DATE '$base')|t.sequencial_titulo_pagar"
"titulo_receber.valor_aberto|kalmo_fin.titulo_receber t|kalmo_fin.pkg_titulo_receber__valor_aberto(t.sequencial_titulo_receber, DATE '$base')|t.sequencial_titulo_receber"
"vencimento_prorrogado|kalmo_fin.titulo_receber t|kalmo_fin.pkg_financeiro__vencimento_prorrogado(t.codigo_empresa, t.data_vencimento) - DATE '2000-01-01'|t.data_vencimento - DATE '2000-01-01' + t.codigo_empresa"
"valor_indice|kalmo_fin.titulo_pagar t|kalmo_fin.valor_indice(t.codigo_indice, t.data_vencimento)|t.codigo_indice + (t.data_vencimento - DATE '2000-01-01')"
"cheque_pre.valor_aberto|kalmo_fin.cheque_pre c|kalmo_fin.pkg_cheque_pre__valor_aberto(c.sequencial_cheque_pre, DATE '$base')|c.sequencial_cheque_pre"
"valor_aberto (pagar)|kalmo_fin.titulo_pagar t|kalmo_fin.valor_aberto(t.sequencial_titulo_pagar)|t.sequencial_titulo_pagar"
"saldo_anterior (conta)|kalmo_fin.movimento_bancario m|kalmo_fin.saldo_anterior(m.sequencial_conta_corrente, m.data_vencimento)|m.sequencial_conta_corrente + (m.data_vencimento - DATE '2000-01-01')"
"saldo_entidade.saldo_anterior|kalmo_ven.entidade e CROSS JOIN kalmo_fis.empresa p|kalmo_ven.pkg_saldo_entidade__saldo_anterior(e.id_entidade, DATE '$base', p.codigo_empresa, 'FG')|e.id_entidade + p.codigo_empresa"
"saldo_representante.saldo_anterior|kalmo_fin.representante r CROSS JOIN kalmo_fis.empresa p|kalmo_fin.pkg_saldo_representante__saldo_anterior(r.codigo_representante, DATE '$base', p.codigo_empresa)|r.codigo_representante + p.codigo_empresa"
"retorna_data_fechamento|kalmo_ven.entidade e CROSS JOIN kalmo_fis.empresa p|kalmo_fin.pkg_fechamento_comissao_frete__retorna_data_fechamento(p.codigo_empresa, e.id_entidade, 'FC', DATE '$base', 'DATA') - DATE '2000-01-01'|e.id_entidade + p.codigo_empresa"
)

per_call() { awk -v q="$1" -v f="$2" -v n="$3" 'BEGIN {printf "%.2f", (q - f) * 1000 / n}'; }

echo "base date $base, $runs runs, medians of server CPU time"
if [[ -n $before ]]; then
    printf '%-36s %7s %9s %9s %9s %11s %11s\n' routine calls 'floor ms' 'before ms' 'after ms' \
        'before µs' 'after µs'
else
    printf '%-36s %7s %9s %9s %9s\n' routine calls 'floor ms' 'query ms' 'µs/call'
fi
for c in "${cases[@]}"; do
    IFS='|' read -r name from call floor <<< "$c"
    calls=$(psql "$url" -XAtc "SELECT count(*) FROM $from")
    if [[ -n $before ]]; then
        old_call=$(sed -E 's/\b(kalmo[a-z_]*)\.([a-z_]+)\(/\1.antes_\2(/g' <<< "$call")
        mapfile -t m < <(medians_ms "SELECT sum($floor) FROM $from" \
            "SELECT sum($old_call) FROM $from" "SELECT sum($call) FROM $from")
        printf '%-36s %7d %9.0f %9.0f %9.0f %11s %11s\n' "$name" "$calls" "${m[0]}" "${m[1]}" \
            "${m[2]}" "$(per_call "${m[1]}" "${m[0]}" "$calls")" \
            "$(per_call "${m[2]}" "${m[0]}" "$calls")"
    else
        mapfile -t m < <(medians_ms "SELECT sum($floor) FROM $from" "SELECT sum($call) FROM $from")
        printf '%-36s %7d %9.0f %9.0f %9s\n' "$name" "$calls" "${m[0]}" "${m[1]}" \
            "$(per_call "${m[1]}" "${m[0]}" "$calls")"
    fi
done
