#!/usr/bin/env bash
# Fuzz run of the envelope reader (soap::readMessage) under AddressSanitizer and
# UndefinedBehaviorSanitizer, with libFuzzer from Debian's clang (packages clang and
# libclang-rt-14-dev). Builds its own objects into a folder of its own; nothing here enters the
# project's build or its tests.
#
# Usage: bench/soap/fuzz.sh [SECONDS] [FOLDER]   (600 seconds; FOLDER build-fuzz)
# Environment: JOBS (2) compile jobs, MAX_LEN (65536) largest input, RSS_LIMIT_MB (2048).
# Prints libFuzzer's final figures (executions, peak RSS) and exits non-zero on a finding, whose
# input libFuzzer leaves in FOLDER as crash-* or leak-*.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SECONDS_TO_RUN=${1:-600}
OUT=$(mkdir -p "${2:-build-fuzz}" && cd "${2:-build-fuzz}" && pwd)
JOBS=${JOBS:-2}
CXX=${CXX:-clang++}

[[ $SECONDS_TO_RUN =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: SECONDS is a whole number" >&2; exit 2; }
command -v "$CXX" >/dev/null || { echo "fuzz.sh: $CXX missing (apt-get install clang libclang-rt-14-dev)" >&2; exit 2; }

# The bindings, generated as the build generates them (same definitions, same order).
DEFS=(transporte WSCargas WSNFe WSCTe WSMDFe WSIntegracaoRavex outros)
python3 webservices/wsgen.py "$OUT/generated" $(for d in "${DEFS[@]}"; do echo "webservices/defs/$d.ws"; done)

FLAGS=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fPIC -DKALMO_SOAP_BUILD
       -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -Iplatform/soap -Iwebservices -I"$OUT/generated" $(pkg-config --cflags Qt6Core))
SOURCES=(platform/soap/remotable.cpp platform/soap/registry.cpp platform/soap/envelope.cpp
         platform/soap/reader.cpp platform/soap/schema.cpp webservices/namespaces.cpp
         bench/soap/fuzz_reader.cpp)
while read -r f; do SOURCES+=("$OUT/generated/$f"); done < "$OUT/generated/sources.txt"

# Objects compiled again only when their source, or a header of the run time, is newer.
mkdir -p "$OUT/obj"
export CXX OUT FLAGS_STR="${FLAGS[*]}"
OBJECTS=()
for src in "${SOURCES[@]}"; do
    OBJECTS+=("$OUT/obj/$(echo "$src" | tr '/' '_').o")
done
printf '%s\n' "${SOURCES[@]}" | xargs -P "$JOBS" -I{} bash -c '
    src={}; obj="$OUT/obj/$(echo "$src" | tr "/" "_").o"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find platform/soap -newer "$obj" -name "*.h")" ]; then
        nice -n 15 $CXX $FLAGS_STR -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
    fi'
nice -n 15 "$CXX" -fsanitize=fuzzer,address,undefined "${OBJECTS[@]}" $(pkg-config --libs Qt6Core) \
    -o "$OUT/fuzz_reader"

# The starting corpus: an example request of every operation and the test envelopes.
mkdir -p "$OUT/corpus"
KALMO_FUZZ_SEEDS="$OUT/seeds" "$OUT/fuzz_reader" 2>&1 | tail -1
cp tests/soap/envelopes/*.xml "$OUT/seeds/"

echo "fuzz.sh: running $SECONDS_TO_RUN s"
cd "$OUT"
set +e
nice -n 15 env ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ./fuzz_reader -max_total_time="$SECONDS_TO_RUN" -max_len="${MAX_LEN:-65536}" \
    -rss_limit_mb="${RSS_LIMIT_MB:-2048}" -timeout=20 -print_final_stats=1 \
    -dict="$ROOT/bench/soap/fuzz.dict" corpus seeds > fuzz.log 2>&1
status=$?
set -e
grep -E '^#[0-9]+.*(DONE|pulse)' fuzz.log | tail -2
grep -E '^stat::' fuzz.log
echo "fuzz.sh: corpus $(ls corpus | wc -l) inputs; log $OUT/fuzz.log; exit status $status"
exit $status
