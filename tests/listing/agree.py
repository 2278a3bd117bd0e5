#!/usr/bin/env python3
"""The listing's bytes agree with the S-record image: every test program and
example is assembled with -l in a scratch copy, and the bytes the listing shows
at each address must be the image's, with every byte of the image shown.

    python3 tests/listing/agree.py CPU12ASM DIR...   (DIR: a folder of sources)"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROW = re.compile(r"^(?:\s*\d+ [ +-] |        )([0-9A-F]{4}) ((?:[0-9A-F ]{2} ?)*)")


def image(path):
    mem = {}
    for line in open(path):
        line = line.strip()
        if not line.startswith("S1"):
            continue
        raw = bytes.fromhex(line[2:])
        address = raw[1] << 8 | raw[2]
        for k, b in enumerate(raw[3:raw[0]]):
            mem[(address + k) & 0xFFFF] = b
    return mem


def listed(path):
    mem = {}
    for line in open(path):
        if line.startswith("Symbols:"):
            break
        m = ROW.match(line.rstrip("\n")[:26])
        if not m:
            continue
        address = int(m.group(1), 16)
        cells = m.group(2)
        for k in range(0, len(cells), 3):
            cell = cells[k:k + 2]
            if cell.strip():
                mem[(address + k // 3) & 0xFFFF] = int(cell, 16)
    return mem


def main():
    binary = os.path.abspath(sys.argv[1])
    problems = checked = 0
    for folder in (f for f in sys.argv[2:] if os.path.isdir(f)):
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".asm"):
                continue
            with tempfile.TemporaryDirectory() as scratch:
                for other in os.listdir(folder):
                    if os.path.isfile(os.path.join(folder, other)):
                        shutil.copy(os.path.join(folder, other), scratch)
                subprocess.run([binary, "-l", name], cwd=scratch, capture_output=True)
                base = os.path.join(scratch, name[:-4])
                if not os.path.exists(base + ".lst"):
                    print("%s/%s: no listing" % (folder, name))
                    problems += 1
                    continue
                want, got = image(base + ".s19"), listed(base + ".lst")
                checked += 1
                if want != got:
                    problems += 1
                    wrong = sorted(set(want) ^ set(got) | {a for a in want if a in got and want[a] != got[a]})
                    print("%s/%s: listing and image differ at %s" % (folder, name, ", ".join("%04X" % a for a in wrong[:8])))
    print("listing: %d programs checked, %d differ" % (checked, problems))
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
