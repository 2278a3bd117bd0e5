#!/usr/bin/env bash
# Benchmark of cpu12asm against GNU as for the 68HC12 and against the I/O floor.
#
#   bash bench/run.sh                 build Release, generate the inputs when missing,
#                                     time every input, check the images
#   bash bench/run.sh --runs 9        more alternating runs per input (default 5)
#   bash bench/run.sh --quick         only the 10k and 100k inputs
#   bash bench/run.sh --smoke [--bin PATH] [--out DIR]
#                                     one 10k-line input, one run, no timings judged:
#                                     fails when cpu12asm reports anything or the images differ
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
out="$here/out"
bin=""
runs=5
smoke=0
quick=0
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=1 ;;
    --quick) quick=1 ;;
    --runs) runs="$2"; shift ;;
    --bin) bin="$2"; shift ;;
    --out) out="$2"; shift ;;
    *) echo "usage: bash bench/run.sh [--quick] [--runs N] [--smoke [--bin PATH] [--out DIR]]" >&2; exit 2 ;;
  esac
  shift
done
mkdir -p "$out"

if ! command -v python3 >/dev/null; then
  echo "bench: python3 is needed" >&2; exit 1
fi

if [ -z "$bin" ]; then
  echo "== building cpu12asm (Release) in $out/build"
  cmake -S "$root" -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DCPU12ASM_TESTS=OFF >/dev/null
  cmake --build "$out/build" --target cpu12asm -j"$(nproc)" >/dev/null
  bin="$out/build/cpu12asm"
fi

gas_flag=""
for t in m68hc11-as m68hc11-ld m68hc11-objcopy srec_cmp; do
  if ! command -v "$t" >/dev/null; then
    echo "== $t is not installed (Debian: apt-get install binutils-m68hc1x srecord):" \
         "GNU as is skipped, no timings against it and no image check"
    gas_flag="--no-gas"
    break
  fi
done

# name lines equs
if [ "$smoke" = 1 ]; then
  inputs="smoke_e50 10000 50"
elif [ "$quick" = 1 ]; then
  inputs="n10k_e50 10000 50
n100k_e50 100000 50
n100k_e5000 100000 5000"
else
  inputs="n10k_e50 10000 50
n100k_e50 100000 50
n1m_e50 1000000 50
n1m_e5000 1000000 5000"
fi

names=()
while read -r name lines equs; do
  names+=("$name")
  if [ ! -f "$out/$name.json" ] || [ "$here/gen.py" -nt "$out/$name.json" ]; then
    echo "== generating $name ($lines instruction lines, $equs register names)"
    python3 "$here/gen.py" --lines "$lines" --equs "$equs" --out "$out" --name "$name"
  fi
done <<< "$inputs"

cc="$(command -v cc || command -v gcc || true)"
[ -n "$cc" ] || { echo "bench: a C compiler is needed for the timing runner and the I/O floor" >&2; exit 1; }
"$cc" -O2 -o "$out/runone" "$here/runone.c"

if [ "$smoke" = 1 ]; then
  exec python3 "$here/bench.py" --smoke --runs 1 --bin "$bin" --runner "$out/runone" \
    --workdir "$out" $gas_flag "${names[@]}"
fi

"$cc" -O2 -o "$out/fgets_floor" "$here/fgets_floor.c"

echo "== machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cpus, $(uname -sr)"
echo "== $runs alternating runs per input (after one warm-up), median wall time"
python3 "$here/bench.py" --runs "$runs" --bin "$bin" --floor "$out/fgets_floor" --runner "$out/runone" \
  --workdir "$out" $gas_flag "${names[@]}"
