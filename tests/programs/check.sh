#!/bin/bash
# Builds the GNU image of every program here (NAME/NAME.s, linked with
# NAME/NAME.ld, as the benchmark does; assembled with the options in
# NAME/NAME.gnuflags, -m68hc12 without one) into NAME/NAME.gnu.s19, written as
# cpu12asm writes S-records (S1 records of at most 16 bytes, ascending
# addresses, S9030000FC).
#
#   bash check.sh                 build the GNU images only
#   bash check.sh --dump          also print each image as "address byte" pairs
#   bash check.sh --bin CPU12ASM  also assemble NAME/NAME.asm with that binary and
#                                 compare: no diagnostic, images equal byte for byte
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin="" dump=0
while [ $# -gt 0 ]; do
    case $1 in
        --dump) dump=1 ;;
        --bin) bin=$(realpath "$2"); shift ;;
        *) echo "usage: $0 [--dump] [--bin CPU12ASM]" >&2; exit 2 ;;
    esac
    shift
done
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
status=0

# srec_in FILE: "address byte" lines (hex) of the data records of FILE
srec_pairs() {
    python3 - "$1" <<'PY'
import sys
for line in open(sys.argv[1]):
    line = line.strip()
    if line[:2] not in ("S1", "S2", "S3"): continue
    al = {"1": 2, "2": 3, "3": 4}[line[1]]
    raw = bytes.fromhex(line[2:])
    a = int.from_bytes(raw[1:1 + al], "big")
    for k, b in enumerate(raw[1 + al:raw[0]]): print("%04X %02X" % (a + k, b))
PY
}

# normalize IN OUT: rewrite an S-record file as cpu12asm writes one
normalize() {
    srec_pairs "$1" | python3 -c '
import sys
mem = {}
for l in sys.stdin:
    a, b = l.split(); mem[int(a, 16)] = int(b, 16)
addrs = sorted(mem); i = 0; out = []
while i < len(addrs):
    a = addrs[i]; n = 1
    while n < 16 and i + n < len(addrs) and addrs[i + n] == a + n: n += 1
    rec = bytes([n + 3, a >> 8, a & 0xFF]) + bytes(mem[a + k] for k in range(n))
    out.append("S1%s%02X" % (rec.hex().upper(), 0xFF - (sum(rec) & 0xFF))); i += n
out.append("S9030000FC")
print("\n".join(out))' > "$2"
}

for dir in "$here"/*/; do
    name=$(basename "$dir")
    [ -f "$dir/$name.s" ] || continue
    ( cd "$dir" &&
      m68hc11-as $(cat "$name.gnuflags" 2>/dev/null || echo -m68hc12) -o "$tmp/$name.o" "$name.s" &&
      m68hc11-ld -m m68hc12elf --no-check-sections -T "$name.ld" -o "$tmp/$name.elf" "$tmp/$name.o" 2>&1 |
          grep -v 'RWX permissions' >&2
      m68hc11-objcopy -O srec "$tmp/$name.elf" "$tmp/$name.srec" ) || { echo "$name: GNU build failed"; status=1; continue; }
    normalize "$tmp/$name.srec" "$dir/$name.gnu.s19"
    echo "$name: GNU image $name/$name.gnu.s19 ($(srec_pairs "$dir/$name.gnu.s19" | wc -l) bytes)"
    [ $dump = 1 ] && srec_pairs "$dir/$name.gnu.s19"
    if [ -n "$bin" ]; then
        mkdir -p "$tmp/$name" && cp "$dir"/*.asm "$dir"/*.inc "$tmp/$name/" 2>/dev/null
        ( cd "$tmp/$name" && "$bin" "$name.asm" 2> "$tmp/$name.err" ); rc=$?
        if [ $rc != 0 ] || [ -s "$tmp/$name.err" ]; then
            echo "$name: cpu12asm status $rc, diagnostics:"; cat "$tmp/$name.err"; status=1
        fi
        if diff <(srec_pairs "$dir/$name.gnu.s19") <(srec_pairs "$tmp/$name/$name.s19") > "$tmp/$name.diff"; then
            echo "$name: cpu12asm image agrees with GNU"
        else
            echo "$name: images differ (< GNU, > cpu12asm):"; head -20 "$tmp/$name.diff"; status=1
        fi
        if command -v srec_cmp > /dev/null; then
            srec_cmp "$dir/$name.gnu.s19" "$tmp/$name/$name.s19" > /dev/null 2>&1 || { echo "$name: srec_cmp reports a difference"; status=1; }
        fi
    fi
done
exit $status
