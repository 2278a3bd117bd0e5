#!/usr/bin/env bash
# Builds the libFuzzer target with clang (ASan + UBSan) in build-fuzz/ and fuzzes
# the whole assembler for the given number of seconds (default 120) on one core.
# Fails on any crash, sanitizer report, leak, out-of-memory or input that takes
# longer than a second; every such input is copied into fuzz/regress/ (with a
# minimised copy when libFuzzer can make one), which the unit tests replay.
#
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
build=build-fuzz
corpus=fuzz/corpus-work
artifacts="$build/artifacts"
fixtures="$build/seed-fixtures"

CXX=clang++ cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCPU12ASM_FUZZ=ON -DCPU12ASM_TESTS=OFF >/dev/null
cmake --build "$build" --target cpu12asm_fuzz -j2 >/dev/null
fuzzer="$build/fuzz/cpu12asm_fuzz"

# Seeds: the fixtures of the test suite and the examples (flattened into one
# directory), the hand-written seeds and the regression corpus.
rm -rf "$fixtures" "$artifacts"
mkdir -p "$fixtures" "$artifacts" "$corpus" fuzz/regress
find tests examples -type f \( -name '*.asm' -o -name '*.inc' \) -print0 2>/dev/null |
    while IFS= read -r -d '' f; do cp "$f" "$fixtures/$(echo "$f" | tr '/' '_')"; done

log="$build/fuzz.log"
status=0
ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
"$fuzzer" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=16384 -detect_leaks=1 \
    -dict=fuzz/cpu12asm.dict -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" fuzz/seeds "$fixtures" fuzz/regress >"$log" 2>&1 || status=$?

execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
echo "fuzz: ${execs:-?} executions in ${seconds} s (log: $log)"
echo "$(date -u +%FT%TZ) seconds=$seconds executions=${execs:-?} status=$status" >>"$build/fuzz-history.log"

found=0
for artifact in "$artifacts"/*; do
    [ -f "$artifact" ] || continue
    found=1
    name="$(basename "$artifact")"
    cp "$artifact" "fuzz/regress/$name"
    echo "fuzz: finding saved as fuzz/regress/$name" >&2
    case "$name" in
        crash-*|leak-*|timeout-*|oom-*)
            "$fuzzer" -minimize_crash=1 -max_total_time=60 -timeout=1 -rss_limit_mb=2048 \
                -exact_artifact_path="fuzz/regress/$name.min" "$artifact" >/dev/null 2>&1 || true
            [ -f "fuzz/regress/$name.min" ] && echo "fuzz: minimised copy fuzz/regress/$name.min" >&2
            ;;
    esac
done

if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "fuzz: FAILED (exit status $status); the report follows" >&2
    sed -n '/==ERROR\|runtime error\|ALARM:\|out-of-memory\|deadly signal/,+30p' "$log" | cut -c1-240 | head -60 >&2
    for min in fuzz/regress/*.min; do
        [ -f "$min" ] && [ "$min" -nt "$log" ] && { echo "--- $min:" >&2; head -c 2000 "$min" | cat -A >&2; echo >&2; }
    done
    exit 1
fi
echo "fuzz: no findings"
