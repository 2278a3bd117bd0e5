#!/usr/bin/env python3
"""The value rows against GNU as: each case is a small program written for
cpu12asm and as its twin for GNU as (m68hc11-as -m68hc12), and each must give
the outcome listed for each assembler: clean, a warning, or an error. Where
both warn, the bytes must agree as well (GNU's object section, read unlinked).

    python3 tests/values_gnu/check.py --bin CPU12ASM

The outcomes that differ on purpose are marked: GNU takes bytes from -255 and
words and 16-bit operands from -65535 (or -65536) without a word, cpu12asm
only from -128 and -32768; a data word whose value is known at the end is an
error for GNU, a truncation for cpu12asm, as when the value is known at once.
Exit status 0 when every case gives its outcomes, 77 without GNU as."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# (cpu12asm source, GNU source, cpu12asm outcome, GNU outcome)
CASES = [
    ("\tfcb 300", "\t.byte 300", "warning", "warning"),
    ("\tfcb 256,1", "\t.byte 256,1", "warning", "warning"),
    ("\tfcb -256", "\t.byte -256", "warning", "warning"),
    ("\tfcb -129", "\t.byte -129", "warning", "clean"),    # on purpose: a byte takes -128..255
    ("\tfcb 255,-128", "\t.byte 255,-128", "clean", "clean"),
    ("\tfdb $12345", "\t.word 0x12345", "warning", "warning"),
    ("\tdc.w -65537", "\t.word -65537", "warning", "warning"),
    ("\tfdb -32769", "\t.word -32769", "warning", "clean"),  # on purpose: a word takes -32768..65535
    ("\tfdb 65535,-32768", "\t.word 65535,-32768", "clean", "clean"),
    ("\tjmp $10000", "\tjmp 0x10000", "error", "error"),
    ("\tldaa $10000", "\tldaa 0x10000", "error", "error"),
    ("\tldd #$12345", "\tldd #0x12345", "error", "error"),
    ("\tldx #-65537", "\tldx #-65537", "error", "error"),
    ("\tldx #-65536", "\tldx #-65536", "error", "clean"),   # on purpose: 16 bits take -32768..65535
    ("\tjmp -32769", "\tjmp -32769", "error", "clean"),     # on purpose, as above
    ("\tldd #65535", "\tldd #65535", "clean", "clean"),
    ("BAD equ $FFFF\n\tbset BAD+51,#6", "BAD = 0xFFFF\n\tbset BAD+51,#6", "error", "error"),
    ("\tlbra $12345", "\tlbra 0x12345", "error", "error"),
    ("\tldaa $12345,pcr", "\tldaa 0x12345,pc", "error", "error"),
    ("\tldd #BIG\nBIG equ $12345", "\tldd #BIG\nBIG = 0x12345", "error", "error"),
    ("\tjmp BIG\nBIG equ $12345", "\tjmp BIG\nBIG = 0x12345", "error", "error"),
    ("\tfdb BIG\nBIG equ $12345", "\t.word BIG\nBIG = 0x12345", "warning", "error"),  # on purpose: as fdb $12345
]


def outcome(status, text):
    if status != 0 or "Error" in text:
        return "error"
    return "warning" if "Warning" in text else "clean"


def s19_bytes(path):
    data = []
    for line in open(path):
        line = line.strip()
        if line.startswith("S1"):
            raw = bytes.fromhex(line[2:])
            data += list(raw[3:raw[0]])
    return data


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    args = ap.parse_args()
    args.bin = os.path.abspath(args.bin)
    if not shutil.which("m68hc11-as") or not shutil.which("m68hc11-objcopy"):
        print("values_gnu: GNU as for the 68HC12 is missing")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n, (ours, gnu, want_ours, want_gnu) in enumerate(CASES):
            src, twin = os.path.join(tmp, "v%d.asm" % n), os.path.join(tmp, "v%d.s" % n)
            open(src, "w").write(ours + "\n")
            open(twin, "w").write(gnu + "\n")
            r = subprocess.run([args.bin, src], capture_output=True, text=True, cwd=tmp)
            g = subprocess.run(["m68hc11-as", "-m68hc12", "-o", twin + ".o", twin], capture_output=True, text=True)
            got_ours, got_gnu = outcome(r.returncode, r.stderr), outcome(g.returncode, g.stderr)
            problems = []
            if got_ours != want_ours:
                problems.append("cpu12asm: %s, expected %s" % (got_ours, want_ours))
            if got_gnu != want_gnu:
                problems.append("GNU as: %s, expected %s" % (got_gnu, want_gnu))
            if not problems and got_ours == got_gnu == "warning":
                subprocess.run(["m68hc11-objcopy", "-O", "binary", "-j", ".text", twin + ".o", twin + ".bin"], check=True)
                gnu_bytes = list(open(twin + ".bin", "rb").read())
                our_bytes = s19_bytes(os.path.join(tmp, "v%d.s19" % n))
                if gnu_bytes != our_bytes:
                    problems.append("bytes: cpu12asm %s, GNU as %s" % (bytes(our_bytes).hex(" "), bytes(gnu_bytes).hex(" ")))
            if problems:
                failures += 1
                print("FAIL %r / %r: %s\n%s%s" % (ours, gnu, "; ".join(problems), r.stderr, g.stderr))
    print("values_gnu: %d cases, %d failed" % (len(CASES), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
