# Helpers shared by the benchmark scripts (sourced, not run).

# field KEY LINE: the value of KEY=value in a result line of a benchmark program.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# br DATE: a date as the programs take it (DD/MM/AAAA); DATE as date(1) reads it, so
# "2025-03-14 + 29 days" works.
br() { date -d "$1" +%d/%m/%Y; }

# bench_period REFERENCIA: INICIO and FIM, the 30-day period from the reference date.
bench_period() {
    INICIO=$(br "$1")
    FIM=$(br "$1 + 29 days")
}

# bench_scratch: OUT, a folder of scratch files removed when the script ends.
bench_scratch() {
    OUT=$(mktemp -d)
    trap 'rm -rf "$OUT"' EXIT
}

# bench_role_password CACHE: the demo databases' application-role password, made once, kept
# beside them (readable by its owner only) and exported as KALMO_ROLE_PASSWORD.
bench_role_password() {
    if [ ! -s "$1/role-password" ]; then
        (umask 077 && head -c 18 /dev/urandom | base64 > "$1/role-password")
    fi
    KALMO_ROLE_PASSWORD=$(cat "$1/role-password")
    export KALMO_ROLE_PASSWORD
}
