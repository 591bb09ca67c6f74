#!/usr/bin/env bash
# The envelope reader on the largest envelopes it takes and on one it refuses, each case in a
# process of its own (kalmo-bench-envelope):
#   peak resident memory / envelope size, for the largest accepted       target <= 4
#   the refusal of an envelope past the limit: memory above the envelope target ~0, time ~0
# Usage: bench/soap/envelope.sh [BUILD_DIR]   (default build; build kalmo-bench-envelope)
# Environment: MB (63: just under the 64 MB limit), OVER (200), RUNS (3).
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=$(cd "${1:-build}" && pwd)/bin
MB=${MB:-63}
OVER=${OVER:-200}
RUNS=${RUNS:-3}
source bench/lib.sh
[[ $MB =~ ^[1-9][0-9]*$ && $OVER =~ ^[1-9][0-9]*$ ]] || { echo "envelope.sh: bad MB/OVER" >&2; exit 2; }
for c in "texto $MB" "objetos $MB" "recusado $OVER"; do
    lines=()
    for _ in $(seq "$RUNS"); do lines+=("$("$BIN/kalmo-bench-envelope" $c)"); done
    printf '%s\n' "${lines[@]}" | tail -1
    echo "  median ratio: $(for l in "${lines[@]}"; do field ratio "$l"; done | median)" \
         " median ms: $(for l in "${lines[@]}"; do field ms "$l"; done | median)"
done
