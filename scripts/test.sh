#!/usr/bin/env bash
# Builds and runs the whole test suite: a normal build, then an
# AddressSanitizer + UndefinedBehaviorSanitizer build, then a bounded fuzz run,
# then the browser playground in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages g++ cmake make libgtest-dev srecord binutils-m68hc1x python3 clang lintian
jobs="$(nproc)"

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCPU12ASM_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"

if [ -f fuzz/run.sh ]; then
    echo "== fuzzing (bounded)"
    bash fuzz/run.sh "${FUZZ_SECONDS:-120}"
fi
echo "== browser playground (WebAssembly, headless Chromium)"
CPU12ASM_BIN=build/cpu12asm bash web/test.sh
echo "All tests passed."
