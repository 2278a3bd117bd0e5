#!/usr/bin/env bash
# Measures the fuzz target's speed in two ways, in one process each:
#  - replay: every seed of fuzz/seeds run REPEAT times (default 2000) without
#    mutation, the same inputs on every build;
#  - fuzzing: SECONDS (default 30) of fuzzing from a fresh copy of the seeds
#    with a fixed random seed (what is run then depends on the coverage found).
# The target is taken from BUILD (default build-fuzz, which fuzz/run.sh builds).
#
#   bash fuzz/speed.sh [SECONDS] [BUILD] [REPEAT]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build="${2:-build-fuzz}"
repeat="${3:-2000}"
fuzzer="$build/fuzz/cpu12asm_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp fuzz/seeds/* "$work/"
export ASAN_OPTIONS="detect_leaks=0"

inputs=()
for ((i = 0; i < repeat; i++)); do inputs+=("$work"/*); done
start="$(date +%s.%N)"
"$fuzzer" -runs=1 "${inputs[@]}" >"$work/replay.log" 2>&1
end="$(date +%s.%N)"
python3 -c "n=${#inputs[@]}; t=$end-$start; print(f'fuzz speed, replay: {n} executions in {t:.2f} s, {n/t:.0f} per second')"

"$fuzzer" -seed=1 -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=16384 \
    -dict=fuzz/cpu12asm.dict -print_final_stats=1 "$work" >"$work/fuzz.log" 2>&1 || true
execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log" | tail -1)"
echo "fuzz speed, fuzzing: ${execs:-?} executions in $seconds s, $(( ${execs:-0} / seconds )) per second"
