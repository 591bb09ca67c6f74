# Helpers shared by the benchmark scripts (sourced, not run).

# field KEY LINE: the value of KEY=value in a result line of a benchmark program.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"; }

# median: the median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
