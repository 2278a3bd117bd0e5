#!/usr/bin/env bash
# A long fuzzing campaign in fork mode on every core but one: libFuzzer runs
# JOBS children at a time, each for a while on a part of the corpus, and goes on
# past crashes, timeouts and out-of-memory inputs, keeping each one. The run
# stops once EXECUTIONS inputs (default 10^8) have run, or after HOURS (default
# 12). It starts from the corpus in fuzz/corpus-work/, first merged down to the
# inputs that add coverage, and leaves the grown corpus there.
#
#   bash fuzz/campaign.sh [EXECUTIONS] [JOBS] [HOURS]
#
# Progress goes to build-fuzz/campaign.log; findings to
# build-fuzz/campaign-artifacts/ and, copied, to fuzz/regress/.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-100000000}"
jobs="${2:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}"
hours="${3:-12}"
build=build-fuzz
corpus=fuzz/corpus-work
artifacts="$build/campaign-artifacts"
log="$build/campaign.log"

CXX=clang++ cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCPU12ASM_FUZZ=ON -DCPU12ASM_TESTS=OFF >/dev/null
cmake --build "$build" --target cpu12asm_fuzz -j"$(nproc)" >/dev/null
# A copy of its own: fork mode starts every child from this path, and a rebuild
# during the campaign must not change what the children run.
fuzzer="$build/campaign-fuzzer"
rm -f "$fuzzer" && cp "$build/fuzz/cpu12asm_fuzz" "$fuzzer"
mkdir -p "$artifacts" "$corpus" fuzz/regress

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
flags=(-timeout=1 -rss_limit_mb=2048 -max_len=512 -dict=fuzz/cpu12asm.dict)

# The corpus merged down to what adds coverage, the seeds and regressions with it.
merged="$(mktemp -d)"
trap 'rm -rf "$merged"' EXIT
"$fuzzer" -merge=1 "${flags[@]}" "$merged" "$corpus" fuzz/seeds fuzz/regress >"$build/campaign-merge.log" 2>&1
rm -rf "$corpus" && mkdir -p "$corpus" && cp "$merged"/* "$corpus"/ 2>/dev/null || true
echo "campaign: corpus merged to $(ls "$corpus" | wc -l) inputs; $jobs jobs until $target executions"

# In a process group of its own, so that the children go with it at the end.
setsid "$fuzzer" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 "${flags[@]}" \
    -max_total_time=$(( hours * 3600 )) -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 &
pid=$!
# Fork mode reports "#EXECUTIONS: cov: ... ft: ..." about every few seconds.
while kill -0 "$pid" 2>/dev/null; do
    sleep 20
    done_execs="$(grep -o '^#[0-9]*:' "$log" | tail -1 | tr -dc 0-9)"
    if [ -n "$done_execs" ] && [ "$done_execs" -ge "$target" ]; then
        # Fork mode waits for its running jobs on an interrupt: the whole
        # group is ended instead (the corpus and findings are already saved).
        kill -TERM -- "-$pid" 2>/dev/null || true
        sleep 5
        kill -KILL -- "-$pid" 2>/dev/null || true
        break
    fi
done
wait "$pid" 2>/dev/null || true

first="$(grep -m1 '^#[0-9]*:' "$log" || true)"
last="$(grep '^#[0-9]*:' "$log" | tail -1 || true)"
echo "campaign: first report: $first"
echo "campaign: last report:  $last"
for artifact in "$artifacts"/*; do
    [ -f "$artifact" ] || continue
    cp "$artifact" fuzz/regress/ && echo "campaign: finding saved as fuzz/regress/$(basename "$artifact")"
done
