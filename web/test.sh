#!/usr/bin/env bash
# Builds the playground and tests it in the system's Chromium, headless:
# the page served on loopback, its outputs compared with the program's.
#   bash web/test.sh                 the test; its screenshot goes to web/dist/
#   bash web/test.sh --screenshot    the same, the screenshot to web/screenshot.png (the README's)
# CPU12ASM_BIN names the program to compare with (default: build/cpu12asm,
# or build-release/cpu12asm, built when neither is there).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages chromium python3
command -v npm >/dev/null || need_packages npm

bash web/build.sh
if [ -z "${CPU12ASM_BIN:-}" ]; then
    CPU12ASM_BIN="$PWD/build/cpu12asm"
    if [ ! -x "$CPU12ASM_BIN" ]; then
        # As scripts/example.sh builds it.
        cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DCPU12ASM_TESTS=OFF >/dev/null
        cmake --build build-release -j"$(nproc)" >/dev/null
        CPU12ASM_BIN="$PWD/build-release/cpu12asm"
    fi
fi
export CPU12ASM_BIN="$(realpath "$CPU12ASM_BIN")"

# The browser is Debian's: no package may fetch one of its own.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
(cd web && npm ci --no-audit --no-fund --loglevel=error)
if [ "${1:-}" = "--screenshot" ]; then
    export PLAYGROUND_SCREENSHOT="$PWD/web/screenshot.png"
fi
node --test web/test/playground.test.mjs
