#!/usr/bin/env bash
# SIGINT to kalmo-fluxo while a statement of the analytic report is still running (at escala 1000
# the financial-group lists' statement alone runs for seconds before its first row): milliseconds from the signal to the process's end, its exit status (130) and that no
# file was left. On PostgreSQL also the milliseconds until the server no longer runs the
# statement (pg_stat_activity), which is what the cancel request must achieve.
#
#   bench/cashflow/cancel.sh SQLITE_URL|POSTGRES_URL [BUILD_DIR]
# Environment: DELAY (1.0 s after the start), RUNS (5), REFERENCIA (2025-03-14);
#   KALMO_ROLE_PASSWORD as for kalmo-fluxo.
set -euo pipefail
cd "$(dirname "$0")/../.."
URL=$1
BUILD=$(cd "${2:-build}" && pwd)
DELAY=${DELAY:-1.0}
RUNS=${RUNS:-5}
REFERENCIA=${REFERENCIA:-2025-03-14}
export QT_QPA_PLATFORM=offscreen
. bench/lib.sh
bench_scratch
bench_period "$REFERENCIA"
now_ms() { date +%s%3N; }
running() { # a statement of the report still active on the server (the database is the bench's own)
    psql "$URL" -Atc "SELECT count(*) FROM pg_stat_activity WHERE state = 'active'
                      AND datname = current_database() AND backend_type = 'client backend'
                      AND pid <> pg_backend_pid()"
}
exits=()
stops=()
for ((i = 0; i < RUNS; i++)); do
    "$BUILD/bin/kalmo-fluxo" --database "$URL" --inicio "$INICIO" --fim "$FIM" \
        --data-base "$INICIO" \
        --empresa-local 0 --vencidos --previsoes compras,gado,comissoes,fretes \
        --formato analitico --resumo-grupo --saida "$OUT/a.pdf" > /dev/null 2>&1 &
    pid=$!
    sleep "$DELAY"
    if [[ $URL == postgresql* ]] && [ "$(running)" = 0 ]; then
        kill "$pid"
        echo "cancel.sh: no statement is running $DELAY s after the start" >&2
        exit 1
    fi
    t0=$(now_ms)
    kill -INT "$pid"
    if [[ $URL == postgresql* ]]; then
        while [ "$(running)" != 0 ]; do :; done
        stops+=("$(($(now_ms) - t0))")
    fi
    status=0
    wait "$pid" || status=$?
    exits+=("$(($(now_ms) - t0))")
    [ "$status" = 130 ] || { echo "cancel.sh: exit status $status, not 130" >&2; exit 1; }
    [ -z "$(ls -A "$OUT")" ] || { echo "cancel.sh: a file was left: $(ls "$OUT")" >&2; exit 1; }
done
printf 'SIGINT %s s after the start, %s runs: process ended after %s ms (median; status 130, no file)' \
    "$DELAY" "$RUNS" "$(printf '%s\n' "${exits[@]}" | median)"
[ ${#stops[@]} -gt 0 ] && printf ', statement stopped on the server after %s ms' \
    "$(printf '%s\n' "${stops[@]}" | median)"
echo " (target <= 1000 ms)"
