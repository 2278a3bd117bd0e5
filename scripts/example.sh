#!/usr/bin/env bash
# Builds cpu12asm (Release) and assembles the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages g++ cmake make
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCPU12ASM_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
cd examples
status=0
../build-release/cpu12asm blink.asm || status=$?
echo "Wrote examples/blink.s19 and examples/blink.sym (exit status $status)"
exit $status
