#!/usr/bin/env bash
# Sixteen reports at once (synthetic PDF, analytic CSV and report-shaped XLSX mixed) on a
# PostgreSQL demo database, first against the primary alone, then through a URL that prefers a
# streaming hot standby of it and falls back to the primary. For each set-up: every report's wall
# time and peak memory (GNU time), the failures, the most connections of the reports seen on each
# server (pg_stat_activity, sampled), and the CPU time the primary's processes spent meanwhile
# (/proc: the postmaster with its ended children, plus those still running).
#
#   bench/cashflow/standby.sh [BUILD_DIR]     (default build)
#   ESCALA (100), REFERENCIA (2025-03-14), REPORTS (16)
# Needs root or the postgres user's rights as ./run has them (a private cluster on loopback).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:-build}" && pwd)
ESCALA=${ESCALA:-100}
REFERENCIA=${REFERENCIA:-2025-03-14}
REPORTS=${REPORTS:-16}
[[ $ESCALA =~ ^[1-9][0-9]*$ ]] || { echo "standby.sh: bad ESCALA" >&2; exit 2; }
[[ $REPORTS =~ ^[1-9][0-9]*$ ]] || { echo "standby.sh: bad REPORTS" >&2; exit 2; }
for prog in kalmo-demodb kalmo-fluxo; do
    [ -x "$BUILD/bin/$prog" ] || { echo "standby.sh: $BUILD/bin/$prog not built" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "standby.sh: GNU time (/usr/bin/time) is needed" >&2; exit 1; }
. bench/lib.sh

bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
DIR=$(mktemp -d /tmp/kalmo-bench-standby.XXXXXX)
runner=()
if [ "$(id -u)" = 0 ]; then
    chown postgres "$DIR"
    runner=(runuser -u postgres --)
fi
OUT=$(mktemp -d)
stop_all() {
    for d in standby data; do
        [ -d "$DIR/$d" ] && "${runner[@]}" "$bin/pg_ctl" -D "$DIR/$d" -m immediate stop >/dev/null 2>&1 || true
    done
    rm -rf "$DIR" "$OUT"
}
trap stop_all EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
P1=$(free_port)
P2=$(free_port)
"${runner[@]}" "$bin/initdb" -D "$DIR/data" -U kalmo --auth=trust -E UTF8 --no-locale >/dev/null
"${runner[@]}" "$bin/pg_ctl" -D "$DIR/data" -w -l "$DIR/primary.log" \
    -o "-p $P1 -k $DIR -c listen_addresses=127.0.0.1 -c max_connections=100" start >/dev/null
PRIMARY="postgresql://kalmo@127.0.0.1:$P1/demo"
psql -q "postgresql://kalmo@127.0.0.1:$P1/postgres" -c "CREATE DATABASE demo"

bench_role_password "$DIR"
echo "standby.sh: generating --escala $ESCALA on the primary"
t0=$(date +%s)
"$BUILD/bin/kalmo-demodb" --database "$PRIMARY" --escala "$ESCALA" --data-referencia "$REFERENCIA" >/dev/null
echo "standby.sh: generated in $(($(date +%s) - t0)) s"
psql -q "$PRIMARY" -c "VACUUM ANALYZE"

"${runner[@]}" "$bin/pg_basebackup" -h 127.0.0.1 -p "$P1" -U kalmo -D "$DIR/standby" -R -X stream -c fast
"${runner[@]}" "$bin/pg_ctl" -D "$DIR/standby" -w -l "$DIR/standby.log" \
    -o "-p $P2 -k $DIR -c listen_addresses=127.0.0.1 -c hot_standby=on -c max_connections=100" start >/dev/null
STANDBY_FIRST="postgresql://kalmo@127.0.0.1:$P2,127.0.0.1:$P1/demo?target_session_attrs=prefer-standby"

bench_period "$REFERENCIA"

# The CPU seconds the primary's processes have used: the postmaster with the children it has
# reaped, and its children still running (clock ticks to seconds).
primary_cpu() {
    local pm ticks
    pm=$(head -1 "$DIR/data/postmaster.pid")
    ticks=$(getconf CLK_TCK)
    {
        awk '{print $14 + $15 + $16 + $17}' "/proc/$pm/stat"
        for c in $(pgrep -P "$pm"); do awk '{print $14 + $15}' "/proc/$c/stat" 2>/dev/null || true; done
    } | awk -v t="$ticks" '{s += $1} END {printf "%.2f", s / t}'
}

connections() {
    psql -Atq "$1" -c "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'kalmo'" 2>/dev/null || echo 0
}

setup() {
    local name=$1 url=$2 out=$OUT/${1// /-}
    mkdir -p "$out"
    local before after pids=() i
    before=$(primary_cpu)
    : >"$out/connections"
    (while :; do
        echo "$(connections "postgresql://kalmo@127.0.0.1:$P1/demo") $(connections "postgresql://kalmo@127.0.0.1:$P2/demo")" >>"$out/connections"
        sleep 0.5
    done) &
    local sampler=$!
    local start=$SECONDS
    for ((i = 0; i < REPORTS; i++)); do
        local kind args
        case $((i % 3)) in
        0) kind=sintetico-pdf; args=(--saida "$out/$i.pdf") ;;
        1) kind=analitico-csv; args=(--formato analitico --saida "$out/$i.csv") ;;
        2) kind=relatorio-xlsx; args=(--saida "$out/$i.xlsx" --planilha relatorio) ;;
        esac
        echo "$kind" >"$out/$i.kind"
        QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%e %M" -o "$out/$i.time" \
            "$BUILD/bin/kalmo-fluxo" --database "$url" --inicio "$INICIO" --fim "$FIM" \
            --data-base "$INICIO" --vencidos --empresa 0 --empresa-local 0 "${args[@]}" \
            >/dev/null 2>"$out/$i.err" &
        pids+=($!)
    done
    local failures=0
    for p in "${pids[@]}"; do wait "$p" || failures=$((failures + 1)); done
    local wall=$((SECONDS - start))
    kill "$sampler" 2>/dev/null || true
    wait "$sampler" 2>/dev/null || true
    sleep 1 # the backends end and are reaped
    after=$(primary_cpu)
    echo "== $name: $REPORTS reports at --escala $ESCALA, all done in $wall s, failures $failures"
    for ((i = 0; i < REPORTS; i++)); do
        read -r secs kb <"$out/$i.time" || true
        printf '  %-2d %-15s %7.1f s %6d MB\n' "$i" "$(cat "$out/$i.kind")" "$secs" $((kb / 1024))
        [ -s "$out/$i.err" ] && sed 's/^/     /' "$out/$i.err"
    done
    for kind in sintetico-pdf analitico-csv relatorio-xlsx; do
        local files
        files=$(grep -l "^$kind$" "$out"/*.kind | sed 's/\.kind$/.time/')
        printf '  median %-15s %7.1f s %6.0f MB\n' "$kind" \
            "$(cat $files | awk '{print $1}' | median)" "$(cat $files | awk '{print $2 / 1024}' | median)"
    done
    awk '{if ($1 > p) p = $1; if ($2 > s) s = $2} END {printf "  most report connections: primary %d, standby %d\n", p, s}' "$out/connections"
    awk -v a="$after" -v b="$before" 'BEGIN {printf "  primary CPU time during the run: %.1f s\n", a - b}'
}

setup "primary alone" "$PRIMARY"
setup "standby first" "$STANDBY_FIRST"
