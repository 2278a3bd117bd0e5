#!/bin/bash
# Rewrites expected/ of the named golden cases from what the assembler does now.
# Usage: tests/golden/regenerate.sh path/to/cpu12asm case...
# Review the result (git diff tests/golden) before committing it: the test
# itself never accepts new output.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 path/to/cpu12asm case..." >&2; exit 2; }
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
for name in "$@"; do
    case_dir=$here/$name
    [ -f "$case_dir/args" ] || { echo "$name: no args file" >&2; exit 2; }
    run=$(mktemp -d)
    for f in "$case_dir"/*; do
        [ -f "$f" ] && [ "$(basename "$f")" != args ] && cp "$f" "$run/"
    done
    inputs=$(ls "$run")
    set +e
    mapfile -t args <"$case_dir/args"
    (cd "$run" && "$binary" "${args[@]}" >run.stdout 2>run.stderr)
    status=$?
    set -e
    rm -rf "$case_dir/expected"
    mkdir -p "$case_dir/expected"
    echo "$status" >"$case_dir/expected/status"
    cp "$run/run.stderr" "$case_dir/expected/stderr"
    for f in "$run"/*; do
        b=$(basename "$f")
        case "$b" in run.stdout|run.stderr) continue ;; esac
        echo "$inputs" | grep -qxF "$b" && continue
        cp "$f" "$case_dir/expected/$b"
    done
    rm -rf "$run"
    echo "$name: status $status; review git diff -- $case_dir/expected"
done
