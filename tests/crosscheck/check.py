#!/usr/bin/env python3
"""Cross-checks the assembler's encodings against the GNU disassembler for the
68HC12: assembles the corpus of gen_corpus.py, turns the S-records into a binary
image, disassembles it, and compares every statement's mnemonic, operand and
length with what the corpus expects. The S12X corpus files, which switch to the
S12X, are read by the disassembler for the S12X (m9s12x).

Exit status: 0 all statements agree, 1 a mismatch or a broken step, 77 the
binutils are missing outside CI (the test is then skipped; under CI it fails).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True     # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_corpus  # noqa: E402

SKIP = 77
GAP_FILL = 0xA7        # NOP: one byte, so the disassembly resynchronises after every slot

# Names under which the disassembler shows instructions that the corpus writes
# as the instruction they stand for: name -> (mnemonic, operand or None = keep).
DISASSEMBLER_ALIASES = {
    "abx": ("leax", "B,X"), "aby": ("leay", "B,Y"),
    "clc": ("andcc", "#0xfe"), "cli": ("andcc", "#0xef"), "clv": ("andcc", "#0xfd"),
    "sec": ("orcc", "#0x01"), "sei": ("orcc", "#0x10"), "sev": ("orcc", "#0x02"),
    "des": ("leas", "0xffff,SP"), "ins": ("leas", "0x1,SP"),
    "tap": ("tfr", "A,CCR"), "tpa": ("tfr", "CCR,A"), "tsx": ("tfr", "SP,X"),
    "tsy": ("tfr", "SP,Y"), "txs": ("tfr", "X,SP"), "tys": ("tfr", "Y,SP"),
    "xgdx": ("exg", "D,X"), "xgdy": ("exg", "D,Y"),
    "sex": ("tfr", None),     # it names every TFR from an 8-bit to a 16-bit register so
}


def normalise_operand(text):
    """Brings an operand in the disassembler's notation to one canonical text:
    numbers as $hex of their low 16 bits, no blanks, upper case."""
    s = text.strip().replace("0x0x", "0x")          # its branch targets carry a doubled prefix
    # CALL extended shows the banked address first and the address and page in braces
    m = re.fullmatch(r"0x[0-9a-fA-F]+\s*\{\s*(0x[0-9a-fA-F]+)\s*,\s*(0x[0-9a-fA-F]+)\s*\}", s)
    if m:
        s = "%s, %s" % (m.group(1), m.group(2))
    s = re.sub(r"\s*\{[^}]*\}", "", s)               # effective address of PC-relative forms
    s = re.sub(r"0x([0-9a-fA-F]+)", lambda g: "$%x" % (int(g.group(1), 16) & 0xFFFF), s)
    return re.sub(r"\s+", "", s).upper()


def normalise_instruction(mnem, opnd, cpu="hcs12"):
    mnem = mnem.lower()
    # the S12X's sign extension of D has a postbyte of its own: not a TFR
    if cpu == "s12x" and mnem == "sex" and opnd.strip().upper().startswith("D,"):
        return mnem, normalise_operand(opnd)
    if mnem == ".byte" and normalise_operand(opnd) == "$3C":
        return "wavr", ""                             # the disassembler has no name for 3C
    if mnem in DISASSEMBLER_ALIASES:
        base, fixed = DISASSEMBLER_ALIASES[mnem]
        return base, normalise_operand(fixed if fixed is not None else opnd)
    return mnem, normalise_operand(opnd)


def table_mnemonics(path, table="mnemonic_table"):
    """Instruction names of a mnemonic table in the assembler's source."""
    text = open(path).read()
    body = re.search(r"\b%s\s*\[[^\]]*\]\s*=\s*\{(.*?)\n\};" % table, text, re.S)
    if not body:
        raise SystemExit("crosscheck: no %s found in %s" % (table, path))
    rows = re.findall(r'\{\s*"([A-Za-z]+)"\s*,\s*-?\d+\s*,\s*(\w+)\s*[,}]', body.group(1))
    if not rows:
        raise SystemExit("crosscheck: %s in %s has no rows" % (table, path))
    return {name.upper() for name, cls in rows if cls != "CLS_DIRECTIVE"}


def read_s19(path):
    """Address -> byte of every S1 record; problems are returned as texts."""
    image, problems = {}, []
    for n, line in enumerate(open(path), 1):
        line = line.strip()
        if not line or line[:2] in ("S0", "S9"):
            continue
        if line[:2] != "S1":
            problems.append("line %d: unexpected record %s" % (n, line[:2]))
            continue
        raw = bytes.fromhex(line[2:])
        if raw[0] != len(raw) - 1 or (sum(raw) & 0xFF) != 0xFF:
            problems.append("line %d: bad length or checksum: %s" % (n, line))
            continue
        addr = (raw[1] << 8) | raw[2]
        for i, b in enumerate(raw[3:-1]):
            image[(addr + i) & 0xFFFF] = b
    return image, problems


LINE_RE = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f ]+?)\s*(?:\t(\S+)(?:\t(.*))?)?$")


def disassemble(objdump, binary, vma, machine):
    """Address -> (length, mnemonic, operand) of every decoded instruction."""
    out = subprocess.run([objdump, "-D", "-z", "-b", "binary", "-m", machine,
                          "--adjust-vma=0x%x" % vma, binary],
                         capture_output=True, text=True, check=True).stdout
    insns, last = {}, None
    for line in out.splitlines():
        m = LINE_RE.match(line)
        if not m:
            continue
        addr, nbytes = int(m.group(1), 16), len(m.group(2).split())
        if m.group(3):
            insns[addr] = [nbytes, m.group(3), m.group(4) or ""]
            last = addr
        elif last is not None:
            insns[last][0] += nbytes                  # bytes continued on the next line
    return insns


def check_chunk(args, tools, chunk, slot, failures, seen_exc):
    name = chunk["name"]
    work = args.work
    for old in (name + ".s19", name + ".sym"):
        if os.path.exists(os.path.join(work, old)):
            os.remove(os.path.join(work, old))
    try:
        run = subprocess.run([args.asm, name + ".s"], cwd=work, capture_output=True,
                             text=True, timeout=120)
    except subprocess.TimeoutExpired:
        failures.append("%s: the assembler did not finish" % name)
        return
    # a run that reported errors ends with status 1, a clean one with 0
    want_rc = 1 if any(st["expect"]["reject"] is not None for st in chunk["stmts"]) else 0
    if run.returncode != want_rc:
        failures.append("%s: the assembler ended with status %d, expected %d"
                        % (name, run.returncode, want_rc))
    diags = {}
    for line in run.stderr.splitlines():
        m = re.match(r"^%s\.s:(\d+): (.*)$" % re.escape(name), line)
        if m:
            diags.setdefault(int(m.group(1)), []).append(m.group(2))
    s19 = os.path.join(work, name + ".s19")
    if not os.path.exists(s19):
        failures.append("%s: the assembler wrote no %s.s19" % (name, name))
        return
    image, problems = read_s19(s19)
    failures.extend("%s.s19 %s" % (name, p) for p in problems)
    if not image:
        failures.append("%s: the image is empty" % name)
        return
    low = min(image)
    binary = os.path.join(work, name + ".bin")
    subprocess.run([tools["objcopy"], "-I", "srec", "-O", "binary", "--gap-fill", "0x%x" % GAP_FILL,
                    s19, binary], check=True)
    cpu = chunk.get("cpu", "hcs12")
    insns = disassemble(tools["objdump"], binary, low, "m9s12x" if cpu == "s12x" else "m68hc12")

    slots = set()
    for st in chunk["stmts"]:
        a, exp = st["addr"], st["expect"]
        slots.update(range(a, a + slot))
        emitted = [image[x] for x in range(a, a + slot) if x in image]
        # the bytes of a statement must be contiguous from its slot's start
        n = 0
        while a + n in image and n < slot:
            n += 1
        ours = " ".join("%02X" % b for b in emitted) or "nothing"
        where = "%s.s:%d `%s` at $%04X" % (name, st["line"], st["src"], a)
        msgs = diags.get(st["line"], [])
        if st["exc"]:
            seen_exc.add(st["exc"])
        if exp["reject"] is not None:
            if n != exp["reject"] or len(emitted) != n or not msgs:
                failures.append("%s: expected refused with %d byte(s) left and a message; got %s%s"
                                % (where, exp["reject"], ours,
                                   (" [" + "; ".join(msgs) + "]") if msgs else " and no message"))
            continue
        problems = []
        if msgs:
            problems.append("messages: " + "; ".join(msgs))
        if exp.get("bytes") is not None:
            # bytes the disassembler cannot read back (see the exception)
            if emitted != exp["bytes"] or len(emitted) != n:
                problems.append("expected the bytes %s" % " ".join("%02X" % b for b in exp["bytes"]))
            if problems:
                failures.append("%s: ours %s; %s" % (where, ours, "; ".join(problems)))
            continue
        want = (exp["mnem"], normalise_operand(exp["opnd"]))
        if len(emitted) != n or n != exp["len"]:
            problems.append("emitted %d byte(s), expected %d" % (len(emitted), exp["len"]))
        got = insns.get(a)
        if got is None:
            problems.append("the disassembler decodes no instruction at this address")
            reading = "?"
        else:
            length, mn, op = got
            reading = "%s %s (%d bytes)" % (mn, op, length)
            if normalise_instruction(mn, op, cpu) != want:
                problems.append("read as %s %s, expected %s %s"
                                % (mn, op, want[0], exp["opnd"]))
            if length != exp["len"]:
                problems.append("decoded length %d, expected %d" % (length, exp["len"]))
        if problems:
            if st["exc"]:
                problems.append("deliberate difference %s from %s %s (%s bytes)"
                                % (st["exc"], st["natural"]["mnem"], st["natural"]["opnd"],
                                   st["natural"]["len"]))
            failures.append("%s: ours %s; disassembler: %s; %s"
                            % (where, ours, reading, "; ".join(problems)))
    lines = {st["line"] for st in chunk["stmts"]}
    for line_no, msgs in sorted(diags.items()):
        other = [m for m in msgs if not m.startswith("(This is the definition)")]
        if line_no not in lines and other:
            failures.append("%s.s:%d: unexpected message: %s" % (name, line_no, "; ".join(other)))
    stray = sorted(x for x in image if x not in slots)
    if stray:
        failures.append("%s: %d byte(s) outside every statement's slot, first at $%04X"
                        % (name, len(stray), stray[0]))


def find_tools():
    tools = {}
    for key, names in (("objdump", ["m68hc11-objdump"]), ("objcopy", ["m68hc11-objcopy"])):
        tools[key] = next((shutil.which(n) for n in names if shutil.which(n)), None)
    return tools


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--asm", required=True, help="the assembler program")
    ap.add_argument("--table", required=True, help="source file holding mnemonic_table")
    ap.add_argument("--work", required=True, help="directory for the corpus and outputs")
    args = ap.parse_args()

    tools = find_tools()
    missing = [k for k, v in tools.items() if not v]
    if missing:
        ci = os.environ.get("CI", "").lower() not in ("", "0", "false", "no")
        print("crosscheck: m68hc11-%s not found (Debian package binutils-m68hc1x)"
              % " and m68hc11-".join(missing))
        return 1 if ci else SKIP

    args.work = os.path.abspath(args.work)
    manifest = gen_corpus.write(args.work)
    failures = []

    table = table_mnemonics(args.table)
    absent = sorted(table - set(manifest["mnemonics"]))
    if absent:
        failures.append("mnemonics of the table missing from the corpus: " + ", ".join(absent))
    s12x_table = table_mnemonics(args.table, "s12x_mnemonic_table")
    absent = sorted(s12x_table - set(manifest["s12x_mnemonics"]))
    if absent:
        failures.append("S12X mnemonics missing from the S12X corpus: " + ", ".join(absent))
    table |= s12x_table

    seen_exc = set()
    for chunk in manifest["chunks"]:
        check_chunk(args, tools, chunk, manifest["slot"], failures, seen_exc)
    unused = sorted(set(manifest["exceptions"]) - seen_exc)
    if unused:
        failures.append("exceptions that no statement uses: " + ", ".join(unused))

    total = sum(len(c["stmts"]) for c in manifest["chunks"])
    print("crosscheck: %d statements, %d mnemonics; exceptions by design:" % (total, len(table)))
    for tag, reason in manifest["exceptions"].items():
        print("  %-18s %s" % (tag, reason))
    if failures:
        limit = 400
        for f in failures[:limit]:
            print("FAIL " + f)
        if len(failures) > limit:
            print("... and %d more" % (len(failures) - limit))
        print("crosscheck: %d problem(s)" % len(failures))
        return 1
    print("crosscheck: every statement agrees with the disassembler")
    return 0


if __name__ == "__main__":
    sys.exit(main())
