#!/usr/bin/env bash
# Workbook export benchmark: runs kalmo-bench-xlsx (one measurement per process, so each peak
# memory figure is its own) and prints medians and the figures we hold the export to:
#   exportar_excel2 time / floor time (bare libxlsxwriter loop, same cells)   target <= 1.3
#   memory the export adds, large / small                                   target: flat (~1)
# Usage: bench/forms/run.sh [BIN_DIR]   (default build/bin; build with a Release preset)
# SMALL, LARGE (rows) and REPEAT (runs per figure) may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-build/bin}/kalmo-bench-xlsx
SMALL=${SMALL:-100000}
LARGE=${LARGE:-1000000}
REPEAT=${REPEAT:-3}
export QT_QPA_PLATFORM=offscreen
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
[ -x "$BIN" ] || { echo "run.sh: $BIN not built" >&2; exit 1; }

. bench/lib.sh

declare -A SECS ADDED
measure() { # rows; floor and form alternate so both see the same machine
    local rows=$1 floor=() form=()
    for ((i = 0; i < REPEAT; i++)); do
        floor+=("$("$BIN" floor "$rows" "$OUT" 2>/dev/null | grep '^mode=')")
        form+=("$("$BIN" form "$rows" "$OUT" 2>/dev/null | grep '^mode=')")
    done
    for mode in floor form; do
        local -n lines=$mode
        SECS[$mode/$rows]=$(for l in "${lines[@]}"; do field seconds "$l"; done | median)
        ADDED[$mode/$rows]=$(for l in "${lines[@]}"; do field added_kb "$l"; done | median)
        printf '%-6s %8d rows  median %7.3f s  memory added %7d KB  (%d runs)\n' "$mode" "$rows" \
            "${SECS[$mode/$rows]}" "${ADDED[$mode/$rows]}" "$REPEAT"
    done
}

measure "$SMALL"
measure "$LARGE"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
echo
echo "exportar_excel2 / floor, $SMALL rows:    $(ratio "${SECS[form/$SMALL]}" "${SECS[floor/$SMALL]}")"
echo "exportar_excel2 / floor, $LARGE rows:   $(ratio "${SECS[form/$LARGE]}" "${SECS[floor/$LARGE]}")   (target <= 1.3)"
echo "memory added by the export, $LARGE / $SMALL rows: $(ratio "${ADDED[form/$LARGE]}" "${ADDED[form/$SMALL]}")   (flat: about 1)"
