#!/usr/bin/env bash
# Runs the unit suite (and, through it, every run of the real program) under
# valgrind's memcheck, then assembles every fixture and example with the program
# under memcheck. A plain build without sanitizers in build-valgrind/.
# Fails when memcheck reports an error or a definite/indirect leak.
#
#   bash fuzz/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-valgrind
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 >/dev/null
# The suppressions cover what the tests do on purpose (starting the program
# with an empty argument vector).
vg=(valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect
    --track-origins=yes --suppressions="$PWD/fuzz/valgrind.supp")
log="$build/valgrind.log"
: >"$log"

status=0
echo "== unit suite under memcheck (children traced)"
# Two tests are left out: valgrind starts a traced child under its own path,
# whatever argv[0] the test gave; and 10^7 lines of macro expansion take hours
# under memcheck (the sanitizer build runs both).
skip="-Driver.NoArgumentsPrintsUsage:Hostile.MacroBodiesBuiltFromExpansions"
CPU12ASM_TEST_SLOWDOWN=30 "${vg[@]}" --trace-children=yes --log-file="$PWD/$build/vg-unit.%p.log" "$build/tests/unit_tests" \
    --gtest_filter="$skip" \
    >"$build/unit.out" 2>&1 || status=$?
cat "$build"/vg-unit.*.log >>"$log" 2>/dev/null || true
rm -f "$build"/vg-unit.*.log
tail -3 "$build/unit.out"

echo "== every fixture and example through the program under memcheck"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
while IFS= read -r -d '' f; do
    cp "$f" "$work/$(basename "$f")"
    (cd "$work" && "${vg[@]}" --log-file="vg.log" "$OLDPWD/$build/cpu12asm" "$(basename "$f")" >/dev/null 2>&1) ||
        { rc=$?; [ "$rc" -eq 99 ] && { echo "memcheck error in $f" >&2; status=99; }; }
    cat "$work/vg.log" >>"$log"
done < <(find tests examples -type f -name '*.asm' -print0)

if [ -s "$log" ]; then
    echo "memcheck reported (see $log):" >&2
    head -60 "$log" >&2
    exit 1
fi
[ "$status" -eq 0 ] || { echo "unit suite failed under memcheck (exit $status), see $build/unit.out" >&2; exit 1; }
echo "memcheck: no errors, no leaks"
