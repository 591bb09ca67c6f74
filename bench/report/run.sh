#!/usr/bin/env bash
# Report engine benchmark: runs kalmo-bench-report (one measurement per process, so each peak
# memory figure is its own) and prints medians and the ratios we hold the engine to:
#   PDF time / floor time (bare QPainter into QPdfWriter) at the large size   target <= 1.5
#   PDF time per page, large / small                                           target <= 1.2
#   PDF peak memory, large / small                                             target <= 1.5
#   viewer page store bytes per page                                           target <= 15 KB
#   viewer time to page 1 at the large size                                    target <= 1 s
# Usage: bench/report/run.sh [BIN_DIR]   (default build/bin; build with a Release preset)
# SMALL, LARGE (pages) and REPEAT_SMALL, REPEAT_LARGE (runs per figure) may be set in the env.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-build/bin}/kalmo-bench-report
SMALL=${SMALL:-200}
LARGE=${LARGE:-20000}
REPEAT_SMALL=${REPEAT_SMALL:-3}
REPEAT_LARGE=${REPEAT_LARGE:-1}
export QT_QPA_PLATFORM=offscreen
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
[ -x "$BIN" ] || { echo "run.sh: $BIN not built" >&2; exit 1; }

. bench/lib.sh

declare -A SECONDS_MED RSS_MED PAGES EXTRA
measure() { # mode pages repeats
    local mode=$1 pages=$2 repeats=$3 lines=()
    for ((i = 0; i < repeats; i++)); do
        lines+=("$("$BIN" "$mode" "$pages" "$OUT" 2>/dev/null | grep '^mode=')")
    done
    local key="$mode/$pages"
    SECONDS_MED[$key]=$(for l in "${lines[@]}"; do field seconds "$l"; done | median)
    RSS_MED[$key]=$(for l in "${lines[@]}"; do field peak_rss_kb "$l"; done | median)
    PAGES[$key]=$(field pages "${lines[0]}")
    EXTRA[$key]="${lines[0]}"
    printf '%-7s %6s pages  median %8.3f s  %7.3f ms/page  peak RSS %7d KB   (%d run(s))\n' "$mode" "${PAGES[$key]}" \
        "${SECONDS_MED[$key]}" "$(awk -v s="${SECONDS_MED[$key]}" -v p="${PAGES[$key]}" 'BEGIN{print s*1000/p}')" \
        "${RSS_MED[$key]}" "$repeats"
}

for size in "$SMALL" "$LARGE"; do
    r=$REPEAT_SMALL; [ "$size" = "$LARGE" ] && r=$REPEAT_LARGE
    measure floor "$size" "$r"
    measure pdf "$size" "$r"
    measure store "$size" "$r"
done
measure viewer "$LARGE" "$REPEAT_LARGE"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
per_page() { awk -v s="${SECONDS_MED[$1]}" -v p="${PAGES[$1]}" 'BEGIN{print s/p}'; }
echo
echo "PDF time / floor, $SMALL pages:            $(ratio "${SECONDS_MED[pdf/$SMALL]}" "${SECONDS_MED[floor/$SMALL]}")"
echo "PDF time / floor, $LARGE pages:          $(ratio "${SECONDS_MED[pdf/$LARGE]}" "${SECONDS_MED[floor/$LARGE]}")   (target <= 1.5)"
echo "PDF time per page, $LARGE / $SMALL:       $(ratio "$(per_page pdf/$LARGE)" "$(per_page pdf/$SMALL)")   (target <= 1.2)"
echo "store time per page, $LARGE / $SMALL:     $(ratio "$(per_page store/$LARGE)" "$(per_page store/$SMALL)")"
echo "PDF peak RSS, $LARGE / $SMALL:            $(ratio "${RSS_MED[pdf/$LARGE]}" "${RSS_MED[pdf/$SMALL]}")   (target <= 1.5)"
echo "floor peak RSS, $LARGE / $SMALL:          $(ratio "${RSS_MED[floor/$LARGE]}" "${RSS_MED[floor/$SMALL]}")"
echo "viewer cache bytes per page:              $(field bytes_per_page "${EXTRA[store/$LARGE]}")   (target <= 15360)"
echo "viewer time to page 1, $LARGE pages:      $(field first_page_seconds "${EXTRA[viewer/$LARGE]}") s   (target <= 1)"
echo "viewer time to last page, $LARGE pages:   ${SECONDS_MED[viewer/$LARGE]} s"
