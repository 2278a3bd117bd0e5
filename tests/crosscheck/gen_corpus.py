#!/usr/bin/env python3
"""Writes the cross-check corpus: every CPU12 mnemonic in every addressing
form it accepts, with numeric operands at the edges of their fields.

Each statement is placed at its own slot (an `org` before it), so that its
bytes can be told apart in the image, and carries the instruction the
disassembler must read there: mnemonic, operand in the disassembler's notation
(aliases written as the instruction they stand for) and length in bytes.

Usage: gen_corpus.py OUTDIR   (writes corpusN.s and manifest.json)
"""

import json
import os
import sys

SLOT = 8              # bytes per statement slot; no instruction is longer than 6
BASE = 0x1000         # first slot of every corpus file
LIMIT = 0xF000        # a corpus file ends before its slots reach this address

# Statements where this assembler encodes differently from the CPU12's own
# choice on purpose: tag -> reason. A statement under a tag is expected to give
# what the assembler means to give; the natural expectation is kept for reports.
EXCEPTIONS = {
    "idx9-edge": "offsets 255 and -256 take the 16-bit form: the 9-bit form holds -255..254",
    "idx16-edge": "offsets 32767 and -32768 fit no constant-offset form (16-bit window -32767..32766)",
    "dir-negative": "a number from -128 to -1 is a direct address (its low byte), not the extended $FF80..$FFFF",
    "jsr-direct": "JSR with an address always takes the extended form (opcode-map row order)",
    "branch-precheck": "short-branch range is measured from the opcode byte: the two farthest forward targets are refused",
    "loop-precheck": "loop range is measured from the displacement byte: the farthest forward target is refused",
    "bitbranch-precheck": "bit-branch range is measured from the displacement byte: the farthest forward target is refused",
    "symbol-extended": "an address given by a symbol always takes the extended form, even when its value fits a byte",
    "gsts-opcode": "S12X GSTS extended is 18 7F, as the CPU's map has it; GNU's tables give it 18 6F, the indexed "
                   "form's opcode, so the disassembler misreads both: their bytes are checked instead",
}

# Opcodes behind the 0x18 prefix (CPU12 opcode map, page 2).
PAGE2 = set("""aba daa tab tba idiv fdiv emacs emuls edivs idivs sba cba maxa mina
emaxd emind maxm minm emaxm eminm trap rev revw wav tbl stop etbl movb movw""".split())

REGS_IDX = ["X", "Y", "SP", "PC"]
REGS_AUTO = ["X", "Y", "SP"]


def h(v, bits=16):
    return "0x%x" % (v & ((1 << bits) - 1))


def num(v):
    """A number in source notation: $hex when not negative, decimal otherwise."""
    return "$%x" % v if v >= 0 else "%d" % v


class Corpus:
    def __init__(self, cpu="hcs12"):
        self.cpu = cpu
        self.chunks = []
        self._new_chunk()
        self.mnemonics = set()

    def _new_chunk(self):
        prefix = "corpus" if self.cpu == "hcs12" else "s12x_corpus"
        # An S12X corpus file switches to the S12X in its first line.
        self.chunks.append({"name": "%s%d" % (prefix, len(self.chunks) + 1), "cpu": self.cpu,
                            "lines": ["        cpu s12x"] if self.cpu == "s12x" else [],
                            "stmts": [], "next": BASE})

    @property
    def addr(self):
        """Address of the next statement."""
        if self.chunks[-1]["next"] + SLOT > LIMIT:
            self._new_chunk()
        return self.chunks[-1]["next"]

    def add(self, src, mnem, opnd, length, exc=None, ours=None, reject=None):
        """One statement. mnem/opnd/length: what the CPU12 encoding is.
        reject=n: the statement must be refused, leaving n bytes. exc/ours:
        an exception tag and the expectation that replaces the natural one,
        a (mnem, opnd, length) tuple, ("reject", n) or ("bytes", [b, ...]):
        those bytes, not read back by the disassembler."""
        a = self.addr
        chunk = self.chunks[-1]
        chunk["lines"].append("        org $%04x" % a)
        chunk["lines"].append("        " + src)
        natural = {"mnem": mnem, "opnd": opnd, "len": length, "reject": reject}
        expect = dict(natural)
        if exc is not None:
            assert exc in EXCEPTIONS, exc
            if ours[0] == "reject":
                expect = {"mnem": None, "opnd": None, "len": None, "reject": ours[1]}
            elif ours[0] == "bytes":
                expect = {"mnem": None, "opnd": None, "len": len(ours[1]), "reject": None, "bytes": ours[1]}
            else:
                expect = {"mnem": ours[0], "opnd": ours[1], "len": ours[2], "reject": None}
        chunk["stmts"].append({"line": len(chunk["lines"]), "addr": a, "src": src,
                               "expect": expect, "natural": natural, "exc": exc})
        chunk["next"] = a + SLOT
        self.mnemonics.add(src.split()[0].upper())

    def label(self, name, addr):
        """Defines a label at addr without taking a slot (a label alone emits nothing)."""
        chunk = self.chunks[-1]
        chunk["lines"].append("        org $%04x" % (addr & 0xFFFF))
        chunk["lines"].append(name)


def oplen(m):
    return 2 if m in PAGE2 or m in S12X_NAMES else 1


# ---------------------------------------------------------------- operands
# An operand form: (source text, disassembler text, bytes after the opcode,
# exception tag or None, our replacement (text, bytes) or ("reject", 0)).

def idx_const(n, r, src=None):
    """Constant offset n on register r, in its shortest CPU12 form."""
    text = "%s,%s" % (h(n), r)
    s = src if src is not None else "%s,%s" % (num(n), r.lower())
    if -16 <= n <= 15:
        return (s, text, 1, None, None)
    if -256 <= n <= 255:
        if n in (255, -256):
            return (s, text, 2, "idx9-edge", (text, 3))
        return (s, text, 2, None, None)
    if n in (32767, -32768):
        return (s, text, 3, "idx16-edge", ("reject", 0))
    return (s, text, 3, None, None)


def idx_auto(n, kind, r):
    """Automatic pre/post increment/decrement by n on r. kind: -r, +r, r-, r+."""
    t = {"-r": "%d,-%s", "+r": "%d,+%s", "r-": "%d,%s-", "r+": "%d,%s+"}[kind]
    return (t % (n, r.lower()), t % (n, r), 1, None, None)


def idx_acc(a, r):
    return ("%s,%s" % (a.lower(), r.lower()), "%s,%s" % (a, r), 1, None, None)


def idx_ind_d(r):
    return ("[d,%s]" % r.lower(), "[D,%s]" % r, 1, None, None)


def idx_ind16(n, r):
    return ("[%s,%s]" % (num(n), r.lower()), "[%s,%s]" % (h(n), r), 3, None, None)


def idx_full(indirect=True):
    """Every indexed form, each at the edges of its field."""
    forms = []
    for r in REGS_IDX:
        forms.append(idx_const(0, r, ",%s" % r.lower()))
        for n in (-16, -1, 0, 1, 15, 16, -17, 100, -100, 254, -255, 255, -256,
                  256, -257, 1000, -1000, 32766, -32767, 32767, -32768):
            forms.append(idx_const(n, r))
    for r in REGS_AUTO:
        for kind in ("-r", "+r", "r-", "r+"):
            for n in range(1, 9):
                forms.append(idx_auto(n, kind, r))
    for r in REGS_IDX:
        for a in "ABD":
            forms.append(idx_acc(a, r))
    if indirect:
        for r in REGS_IDX:
            forms.append(idx_ind_d(r))
            for n in (0, -1, 1000, 32767, -32768, 0xFFFF):
                forms.append(idx_ind16(n, r))
    return forms


def idx_sample(indirect=True):
    """One or two of each indexed form, the registers rotated."""
    forms = [idx_const(15, "X"), idx_const(-16, "PC"), idx_const(-255, "Y"),
             idx_const(254, "SP"), idx_const(-32767, "X"), idx_const(32766, "PC"),
             idx_auto(8, "-r", "SP"), idx_auto(1, "r+", "Y"), idx_auto(3, "+r", "X"),
             idx_auto(8, "r-", "X"), idx_acc("A", "X"), idx_acc("B", "SP"),
             idx_acc("D", "PC")]
    if indirect:
        forms += [idx_ind_d("Y"), idx_ind16(0x7FFF, "SP")]
    return forms


def idx_short():
    """The one-byte indexed forms (TBL, ETBL, moves)."""
    return [idx_const(0, "X"), idx_const(15, "Y"), idx_const(-16, "SP"),
            idx_const(-1, "PC"), idx_auto(1, "r+", "X"), idx_auto(8, "-r", "Y"),
            idx_auto(4, "r-", "SP"), idx_auto(2, "+r", "SP"), idx_acc("A", "X"),
            idx_acc("B", "Y"), idx_acc("D", "SP"), idx_acc("D", "PC")]


def add_form(c, m, canon, f, prefix="", suffix_src="", suffix_dis="", extra=0):
    """A one-operand statement with the operand form f."""
    src, text, n, exc, ours = f
    length = oplen(canon) + n + extra
    s = "%s %s%s%s" % (m, prefix, src, suffix_src)
    dis = text + suffix_dis
    if exc is None:
        c.add(s, canon, dis, length)
    elif ours[0] == "reject":
        c.add(s, canon, dis, length, exc, ("reject", ours[1]))
    else:
        c.add(s, canon, dis, length, exc,
              (canon, ours[0] + suffix_dis, oplen(canon) + ours[1] + extra))


# ---------------------------------------------------------------- families

ACC8 = "adca adcb adda addb anda andb bita bitb cmpa cmpb eora eorb ldaa ldab oraa orab sbca sbcb suba subb".split()
ACC16 = "addd cpd cps cpx cpy ldd lds ldx ldy subd".split()
STORES = "staa stab std sts stx sty".split()
RMW = "asl asr clr com dec inc lsl lsr neg rol ror tst".split()
LEA = "leas leax leay".split()
MINMAX = "emaxd emaxm emind eminm maxa maxm mina minm".split()
INHERENT = """aba asla aslb asld asra asrb bgnd cba clra clrb coma comb daa deca decb dex
dey ediv edivs emul emuls fdiv idiv idivs inca incb inx iny lsra lsrb lsrd mem mul nega
negb nop psha pshb pshc pshd pshx pshy pula pulb pulc puld pulx puly rev revw rola rolb
rora rorb rtc rti rts sba stop swi tab tba tsta tstb wai wav wavr""".split()
# The short accumulator spellings of some course code, and the instruction each stands for.
SHORT = {"lda": "ldaa", "ldb": "ldab", "sta": "staa", "stb": "stab", "ora": "oraa", "orb": "orab"}
# Full sets of edge values for one representative per family, a short set for the rest.
FULL = {"ldaa", "ldd", "std", "asl", "maxa", "leax", "jmp"}


def gen_direct_extended(c, m, canon, has_dir, full):
    """Numbers as addresses: direct when the CPU12 has a direct form and the
    number fits a byte, extended otherwise."""
    vals = [0, 0x40, 0xFF, 0x100, 0x1234, 0xFFFF, -129, -1, -128] if full else [0xFF, 0x100]
    for v in vals:
        s = "%s %s" % (m, num(v))
        if has_dir and 0 <= v <= 0xFF:
            c.add(s, canon, "*" + h(v, 8), oplen(canon) + 1)
        elif has_dir and -128 <= v < 0:
            c.add(s, canon, h(v), oplen(canon) + 2, "dir-negative",
                  (canon, "*" + h(v, 8), oplen(canon) + 1))
        else:
            c.add(s, canon, h(v), oplen(canon) + 2)


def gen_general(c):
    for m in INHERENT:
        c.add(m, m, "", oplen(m))
    for m in ACC8 + ["andcc", "orcc"]:
        vals = [0, 1, 0x7F, 0x80, 0xFF, -1, -128] if m in FULL or m == "andcc" else [0xFF, -128]
        for v in vals:
            c.add("%s #%s" % (m, num(v)), m, "#" + h(v, 8), oplen(m) + 1)
    for m in ACC16:
        vals = [0, 0x12, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, -1, -32768] \
            if m in FULL else [0x12, 0xFFFF, -32768]
        for v in vals:
            c.add("%s #%s" % (m, num(v)), m, "#" + h(v), oplen(m) + 2)
    for m in ACC8 + ACC16 + STORES:
        gen_direct_extended(c, m, m, True, m in FULL)
    for m in RMW + ["jmp"]:
        gen_direct_extended(c, m, "asl" if m == "lsl" else m, False, m in FULL)
    for v in (0, 0x40, 0xFF):
        c.add("jsr %s" % num(v), "jsr", "*" + h(v, 8), 2, "jsr-direct", ("jsr", h(v), 3))
    for v in (0x100, 0xFFFF):
        c.add("jsr %s" % num(v), "jsr", h(v), 3)
    for v in (0, 0x40, 0x1000, 0xFFFF):
        c.add("emacs %s" % num(v), "emacs", h(v), 4)
    for m in ACC8 + ACC16 + STORES + RMW + MINMAX + ["jmp", "jsr"]:
        canon = "asl" if m == "lsl" else m
        for f in (idx_full() if m in FULL else idx_sample()):
            add_form(c, m, canon, f)
    for m, canon in SHORT.items():
        if not canon.startswith("st"):
            c.add("%s #%s" % (m, num(0x80)), canon, "#" + h(0x80, 8), oplen(canon) + 1)
        gen_direct_extended(c, m, canon, True, False)
        for f in idx_sample():
            add_form(c, m, canon, f)
    for m in LEA:
        for f in (idx_full(indirect=False) if m in FULL else idx_sample(indirect=False)):
            add_form(c, m, m, f)
    for m in ("tbl", "etbl"):
        for f in idx_short():
            add_form(c, m, m, f)
    for v in (0x30, 0x39, 0x40, 0x80, 0xFF):
        c.add("trap %s" % num(v), "trap", "#" + h(v, 8), 2)
        c.add("trap #%s" % num(v), "trap", "#" + h(v, 8), 2)
    c.add("trap 48", "trap", "#0x30", 2)
    for v in (0x2F, 0x3A, 0x3F, 0x100):   # not trap numbers: 18 3A..3F are other instructions
        c.add("trap %s" % num(v), None, None, None, reject=0)
    c.add("mode $10", None, None, None, reject=0)   # no CPU12 instruction


BRANCHES = {"bra": "bra", "brn": "brn", "bhi": "bhi", "bls": "bls", "bcc": "bcc",
            "bhs": "bcc", "bcs": "bcs", "blo": "bcs", "bne": "bne", "beq": "beq",
            "bvc": "bvc", "bvs": "bvs", "bpl": "bpl", "bmi": "bmi", "bge": "bge",
            "blt": "blt", "bgt": "bgt", "ble": "ble", "bsr": "bsr"}


def gen_branches(c):
    for m, canon in BRANCHES.items():
        # displacement 0, -2 (itself), +125 and -128: the accepted window's edges
        for d in (0, -2, 125, -128):
            a = c.addr
            t = (a + 2 + d) & 0xFFFF
            c.add("%s %s" % (m, num(t)), canon, h(t), 2)
        if m in ("bra", "bsr", "blo"):
            for d in (126, 127):       # valid displacements that the range check refuses
                a = c.addr
                t = a + 2 + d
                c.add("%s %s" % (m, num(t)), canon, h(t), 2, "branch-precheck", ("reject", 0))
            for d in (-129, -130):     # beyond the CPU12 window
                a = c.addr
                c.add("%s %s" % (m, num(a + 2 + d)), None, None, None, reject=0)
    for m in ["l" + b for b in BRANCHES if b != "bsr"]:
        canon = "l" + BRANCHES[m[1:]]
        for d in (0, -4, 32767, -32768, 0x1234):
            a = c.addr
            t = (a + 4 + d) & 0xFFFF
            c.add("%s %s" % (m, num(t)), canon, h(t), 4)
        a = c.addr
        c.add("%s 0" % m, canon, "0x0", 4)


def gen_loops(c):
    for m in ("dbeq", "dbne", "tbeq", "tbne", "ibeq", "ibne"):
        for r in ("A", "B", "D", "X", "Y", "SP"):
            for d in (0, -3, 254, -256):
                a = c.addr
                t = a + 3 + d
                c.add("%s %s,%s" % (m, r.lower(), num(t)), m, "%s,%s" % (r, h(t)), 3)
        a = c.addr
        t = a + 3 + 255               # valid displacement that the range check refuses
        c.add("%s x,%s" % (m, num(t)), m, "X,%s" % h(t), 3, "loop-precheck", ("reject", 0))
        a = c.addr
        c.add("%s y,%s" % (m, num(a + 3 - 257)), None, None, None, reject=0)


def bit_memory_forms():
    """Memory operands of the bit instructions: (source, text, bytes)."""
    forms = [("$0", "*0x0", 1), ("$ff", "*0xff", 1), ("$100", "0x100", 2),
             ("$ffff", "0xffff", 2)]
    for f in [idx_const(0, "X"), idx_const(-16, "Y"), idx_const(15, "SP"), idx_const(-1, "PC"),
              idx_const(16, "X"), idx_const(-255, "Y"), idx_const(254, "SP"), idx_const(-17, "PC"),
              idx_const(256, "X"), idx_const(-32767, "Y"), idx_const(32766, "PC"),
              idx_auto(1, "r+", "X"), idx_auto(8, "-r", "SP"), idx_auto(4, "r-", "Y"),
              idx_auto(2, "+r", "X"), idx_acc("A", "X"), idx_acc("B", "Y"), idx_acc("D", "SP")]:
        forms.append(f[:3])
    return forms


def gen_bits(c):
    masks = [("#$1", 0x01), ("#$ff", 0xFF), ("#$80", 0x80), ("$55", 0x55), ("#-128", 0x80), ("#0", 0)]
    for m in ("bset", "bclr"):
        for i, (src, text, n) in enumerate(bit_memory_forms()):
            ms, mv = masks[i % len(masks)]
            c.add("%s %s,%s" % (m, src, ms), m, "%s, #%s" % (text, h(mv, 8)), 1 + n + 1)
    for m in ("brset", "brclr"):
        for i, (src, text, n) in enumerate(bit_memory_forms()):
            ms, mv = masks[(i + 1) % len(masks)]
            length = 1 + n + 2
            for d in (126, -128, 0):
                a = c.addr
                t = a + length + d
                c.add("%s %s,%s,%s" % (m, src, ms, num(t)), m,
                      "%s, #%s, %s" % (text, h(mv, 8), h(t)), length)
            if i in (0, 2, 8, 10):
                a = c.addr
                t = a + length + 127
                c.add("%s %s,%s,%s" % (m, src, ms, num(t)), m,
                      "%s, #%s, %s" % (text, h(mv, 8), h(t)), length,
                      "bitbranch-precheck", ("reject", 0))
                a = c.addr
                c.add("%s %s,%s,%s" % (m, src, ms, num(a + length - 129)),
                      None, None, None, reject=0)


def gen_call(c):
    for a, pg in ((0x8000, 3), (0, 0), (0xFFFF, 0xFF), (0x40, 0x10)):
        c.add("call %s,%s" % (num(a), num(pg)), "call", "%s, %s" % (h(a), h(pg, 8)), 4)
    pages = iter(range(1, 100))
    for f in [idx_const(0, "X"), idx_const(-16, "Y"), idx_const(15, "PC"), idx_const(254, "SP"),
              idx_const(-255, "PC"), idx_const(-17, "X"), idx_const(32766, "X"),
              idx_const(-32767, "Y"), idx_const(1000, "PC"), idx_auto(1, "r+", "X"),
              idx_auto(8, "-r", "SP"), idx_acc("A", "Y"), idx_acc("D", "PC")]:
        pg = next(pages)
        add_form(c, "call", "call", f, suffix_src=",%d" % pg, suffix_dis=", " + h(pg, 8), extra=1)
    for f in [idx_ind_d("X"), idx_ind_d("PC"), idx_ind16(0, "Y"), idx_ind16(0xFFFF, "SP"),
              idx_ind16(-32768, "X")]:
        add_form(c, "call", "call", f)


def gen_moves(c):
    idx = idx_short()
    for m, w in (("movb", 8), ("movw", 16)):
        imms = [0, 0x12, 0xFF, -128] if w == 8 else [0, 0x1234, 0xFFFF, -1, -32768]
        exts = [0, 0x40, 0x1000, 0xFFFF]
        base = 2
        for i, v in enumerate(imms):
            d = exts[i % len(exts)]
            c.add("%s #%s,%s" % (m, num(v), num(d)), m, "#%s, %s" % (h(v, w), h(d)), base + w // 8 + 2)
        for i, f in enumerate(idx):
            v = imms[i % len(imms)]
            c.add("%s #%s,%s" % (m, num(v), f[0]), m, "#%s, %s" % (h(v, w), f[1]), base + w // 8 + 1)
        for s, d in ((0x1000, 0x2000), (0x40, 0x41), (0xFFFF, 0), (0, 0xFFFF)):
            c.add("%s %s,%s" % (m, num(s), num(d)), m, "%s, %s" % (h(s), h(d)), base + 4)
        for i, f in enumerate(idx):
            e = exts[i % len(exts)]
            # "n,-..." after an address reads as a pre-decrement: a destination
            # with a negative offset cannot follow an address operand
            if not f[0].startswith("-"):
                c.add("%s %s,%s" % (m, num(e), f[0]), m, "%s, %s" % (h(e), f[1]), base + 3)
            c.add("%s %s,%s" % (m, f[0], num(e)), m, "%s, %s" % (f[1], h(e)), base + 3)
        for i, f in enumerate(idx):
            g = idx[(i * 5 + 3) % len(idx)]
            c.add("%s %s,%s" % (m, f[0], g[0]), m, "%s, %s" % (f[1], g[1]), base + 2)


ALIASES = [("abx", "leax", "B,X", 2), ("aby", "leay", "B,Y", 2),
           ("clc", "andcc", "#0xfe", 2), ("cli", "andcc", "#0xef", 2), ("clv", "andcc", "#0xfd", 2),
           ("des", "leas", "0xffff,SP", 2), ("ins", "leas", "0x1,SP", 2),
           ("lsla", "asla", "", 1), ("lslb", "aslb", "", 1), ("lsld", "asld", "", 1),
           ("sec", "orcc", "#0x1", 2), ("sei", "orcc", "#0x10", 2), ("sev", "orcc", "#0x2", 2),
           ("tap", "tfr", "A,CCR", 2), ("tpa", "tfr", "CCR,A", 2), ("tsx", "tfr", "SP,X", 2),
           ("tsy", "tfr", "SP,Y", 2), ("txs", "tfr", "X,SP", 2), ("tys", "tfr", "Y,SP", 2),
           ("xgdx", "exg", "D,X", 2), ("xgdy", "exg", "D,Y", 2)]


def gen_transfers(c):
    regs = ["A", "B", "CCR", "D", "X", "Y", "SP"]
    for m in ("tfr", "exg"):
        for r1 in regs:
            for r2 in regs:
                c.add("%s %s,%s" % (m, r1.lower(), r2.lower()), m, "%s,%s" % (r1, r2), 2)
    for r1 in ("A", "B", "CCR"):
        for r2 in ("D", "X", "Y", "SP"):
            c.add("sex %s,%s" % (r1.lower(), r2.lower()), "tfr", "%s,%s" % (r1, r2), 2)
    for alias, m, opnd, n in ALIASES:
        c.add(alias, m, opnd, n)


def gen_notation(c):
    """Other spellings of numbers reach the encoding with the same value."""
    for src, v in (("'A'", 0x41), ('"z"', 0x7A), ("!99", 99), ("0FFh", 0xFF), ("12t", 12), ("ff", 0xFF)):
        c.add("ldaa #%s" % src, "ldaa", "#" + h(v, 8), 2)
    c.add("ldx #$FFFF", "ldx", "#0xffff", 3)
    c.add("LDAA $10,X", "ldaa", "0x10,X", 3)
    c.add("ldaa  [ d , sp ]", "ldaa", "[D,SP]", 2)
    c.add("ldaa 1 , x+", "ldaa", "1,X+", 2)


class Labels:
    def __init__(self):
        self.n = 0

    def next(self):
        self.n += 1
        return "L%d" % self.n


def gen_symbolic(c):
    """Operands that name labels, patched when references are resolved; labels
    defined before the use (backward) and after it (forward)."""
    lab = Labels()

    def use(src_fmt, mnem, dis_fmt, length, target, before, **kw):
        name = lab.next()
        if before:
            c.label(name, target)
        c.add(src_fmt % name, mnem, dis_fmt % h(target) if dis_fmt else None, length, **kw)
        if not before:
            c.label(name, target)

    for before in (True, False):
        use("ldaa %s", "ldaa", "%s", 3, 0x1234, before)
        use("std %s", "std", "%s", 3, 0xFFFF, before)
        use("ldd #%s", "ldd", "#%s", 3, 0xBEEF, before)
        use("jmp %s", "jmp", "%s", 3, 0x8000, before)
        use("jsr %s", "jsr", "%s", 3, 0x0100, before)
        use("emacs %s", "emacs", "%s", 4, 0x2000, before)
        use("call %s,5", "call", "%s, 0x5", 4, 0x9000, before)
        use("bset %s,#$01", "bset", "%s, #0x01", 4, 0x3000, before)
        use("movw %s,$1000", "movw", "%s, 0x1000", 6, 0x5678, before)
        use("movb 1,x+,%s", "movb", "1,X+, %s", 5, 0x0101, before)
        use("ldaa #%s", "ldaa", "#%s", 2, 0x0012, before)
        use("movb #%s,2,y+", "movb", "#%s, 2,Y+", 4, 0x0034, before)
        use("bset $40,#%s", "bset", "*0x40, #%s", 3, 0x0081, before)
        use("bclr 5,x,%s", "bclr", "0x5,X, #%s", 3, 0x00FE, before)
    # a label in the direct page still gives the extended form
    use("ldaa %s", "ldaa", "%s", 3, 0x0040, True, exc="symbol-extended", ours=("ldaa", h(0x40), 3))
    use("staa %s", "staa", "%s", 3, 0x00FF, False, exc="symbol-extended", ours=("staa", h(0xFF), 3))
    # offsets written after the name
    name = lab.next()
    c.label(name, 0x4000)
    c.add("ldx #%s+2" % name, "ldx", "#0x4002", 3)
    c.add("ldy %s-1" % name, "ldy", h(0x3FFF), 3)
    c.add("movw #%s+16,%s-16" % (name, name), "movw", "#0x4010, 0x3ff0", 6)
    # every operand symbolic
    a, b = lab.next(), lab.next()
    c.add("movb #%s,%s" % (a, b), "movb", "#0x77, 0x1234", 5)
    c.label(a, 0x77)
    c.label(b, 0x1234)
    a, b, t = lab.next(), lab.next(), lab.next()
    at = c.addr
    c.add("brclr %s,%s,%s" % (a, b, t), "brclr", "0x2222, #0x18, %s" % h(at + 10), 5)
    c.label(a, 0x2222)
    c.label(b, 0x18)
    c.label(t, at + 10)

    # relative targets at the edges of each field; out of range leaves the placeholders
    for before in (True, False):
        for m, d, ok in (("bra", 127, True), ("bra", -128, True), ("bne", 0, True), ("bsr", -2, True),
                         ("bra", 128, False), ("bra", -129, False)):
            if before and d > 125:      # a known target meets the range check of numbers
                continue
            a = c.addr
            t = a + 2 + d
            if ok:
                use(m + " %s", m, "%s", 2, t, before)
            else:
                use(m + " %s", None, None, None, t, before, reject=2)
        for m, d in (("lbra", 32767), ("lbne", -32768), ("lbeq", 0), ("lbcs", -4)):
            a = c.addr
            t = a + 4 + d
            use(m + " %s", m, "%s", 4, t & 0xFFFF, before)
        for m, r, d, ok in (("dbne", "X", 255, True), ("dbeq", "A", -256, True), ("ibne", "SP", -1, True),
                            ("tbeq", "D", 0, True), ("ibeq", "Y", -3, True), ("tbne", "B", 1, True),
                            ("dbne", "Y", 256, False), ("dbne", "X", -257, False)):
            if before and d > 254:
                continue
            a = c.addr
            t = a + 3 + d
            if ok:
                use(m + " " + r.lower() + ",%s", m, r + ",%s", 3, t, before)
            else:
                use(m + " " + r.lower() + ",%s", None, None, None, t, before, reject=3)
        for mem, text, n in (("$40", "*0x40", 1), ("$1234", "0x1234", 2), ("-255,y", "0xff01,Y", 2),
                             ("1000,pc", "0x3e8,PC", 3), ("a,x", "A,X", 1)):
            length = 1 + n + 2
            for m, d, ok in (("brset", 127, True), ("brclr", -128, True), ("brset", 128, False),
                             ("brclr", -129, False)):
                if before and d > 126:
                    continue
                a = c.addr
                t = a + length + d
                if ok:
                    use("%s %s,#$81,%%s" % (m, mem), m, "%s, #0x81, %%s" % text, length, t, before)
                else:
                    use("%s %s,#$81,%%s" % (m, mem), None, None, None, t, before, reject=length)


# ---------------------------------------------------------------- the S12X

S12X_ARITH = """addx addy aded adex adey andx andy bitx bity cped cpes cpex cpey eorx eory orx ory
sbed sbex sbey subx suby""".split()
S12X_WORD = "aslw asrw clrw comw decw incw lslw lsrw negw rolw rorw tstw".split()
S12X_XY = """aslx asly asrx asry clrx clry comx comy decx decy incx incy lslx lsly lsrx lsry negx negy
rolx roly rorx rory tstx tsty sys pshcw pulcw""".split()
S12X_GLOBAL = "gldaa gldab gldd glds gldx gldy gstaa gstab gstd gsts gstx gsty".split()
S12X_FULL = {"addx", "incw", "gldaa", "gsts"}
S12X_NAMES = set(S12X_ARITH + S12X_WORD + S12X_XY + S12X_GLOBAL + ["btas"])


def s12x_alias(m):
    return "asl" + m[3:] if m.startswith("lsl") else m


def gen_s12x(c):
    """Every S12X instruction in every form it takes, for the disassembler in
    S12X mode."""
    for m in S12X_XY:
        c.add(m, s12x_alias(m), "", 2)
    for m in S12X_ARITH:
        vals = [0, 0x12, 0xFF, 0x100, 0xFFFF, -1, -32768] if m in S12X_FULL else [0x1234, -1]
        for v in vals:
            c.add("%s #%s" % (m, num(v)), m, "#" + h(v), 4)
    for m in S12X_ARITH + S12X_GLOBAL:
        if m == "gsts":
            for v in (0x40, 0xFF):
                c.add("gsts %s" % num(v), "gsts", "*" + h(v, 8), 3)
            for v in (0x100, 0x1234, 0xFFFF):
                c.add("gsts %s" % num(v), "gsts", h(v), 4, "gsts-opcode",
                      ("bytes", [0x18, 0x7F, (v >> 8) & 0xFF, v & 0xFF]))
            continue
        gen_direct_extended(c, m, m, True, m in S12X_FULL)
    for m in S12X_WORD:
        gen_direct_extended(c, m, s12x_alias(m), False, m in S12X_FULL)
    for m in S12X_ARITH + S12X_WORD + S12X_GLOBAL:
        for f in (idx_full() if m in S12X_FULL else idx_sample()):
            if m == "gsts":
                continue
            add_form(c, m, s12x_alias(m), f)
    for src, post in (("0,x", [0x00]), ("-16,y", [0x50]), ("5,sp+", [0xB4]), ("a,x", [0xE4]),
                      ("100,y", [0xE8, 0x64]), ("-1000,sp", [0xF2, 0xFC, 0x18]), ("[d,x]", [0xE7]),
                      ("[1000,y]", [0xEB, 0x03, 0xE8])):
        c.add("gsts %s" % src, "gsts", None, 2 + len(post), "gsts-opcode", ("bytes", [0x18, 0x6F] + post))
    masks = [("#$1", 0x01), ("#$ff", 0xFF), ("#$80", 0x80), ("#0", 0)]
    for i, (src, text, n) in enumerate(bit_memory_forms()):
        ms, mv = masks[i % len(masks)]
        c.add("btas %s,%s" % (src, ms), "btas", "%s, #%s" % (text, h(mv, 8)), 2 + n + 1)
    # moves with every indexed form on both sides
    forms = [f for f in idx_sample() if f[3] is None and not f[1].endswith("PC")] + \
        [idx_const(200, "X"), idx_const(-1000, "Y"), idx_ind_d("SP"), idx_ind16(100, "X")]
    for m, w in (("movb", 8), ("movw", 16)):
        for i, f in enumerate(forms):
            g = forms[(i * 5 + 3) % len(forms)]
            v = (0x12, -1, 0xFF)[i % 3] if w == 8 else (0x1234, -1, 0)[i % 3]
            c.add("%s #%s,%s" % (m, num(v), f[0]), m, "#%s, %s" % (h(v, w), f[1]), 2 + w // 8 + f[2])
            if not f[0].startswith("-"):
                c.add("%s $1234,%s" % (m, f[0]), m, "0x1234, %s" % f[1], 4 + f[2])
            c.add("%s %s,$1234" % (m, f[0]), m, "%s, 0x1234" % f[1], 4 + f[2])
            c.add("%s %s,%s" % (m, f[0], g[0]), m, "%s, %s" % (f[1], g[1]), 2 + f[2] + g[2])
    for r in ("X", "Y"):
        c.add("sex d,%s" % r.lower(), "sex", "D,%s" % r, 2)
    for r in ("a", "d", "sp"):      # no S12X sign extension; GNU as gives them a postbyte its disassembler reads as TFR
        c.add("sex d,%s" % r, None, None, None, reject=0)
    # the trap numbers the S12X leaves, and what its instructions took
    for v in (0x30, 0x34, 0x49, 0x4F, 0x59, 0x81, 0xCC, 0xF1):
        c.add("trap %s" % num(v), "trap", "#" + h(v, 8), 2)
    for v in (0x35, 0x39, 0x40, 0x7F, 0xFF):
        c.add("trap %s" % num(v), None, None, None, reject=0)
    # the HCS12's instructions read as before
    for src, mnem, opnd, n in (("ldaa $12", "ldaa", "*0x12", 2), ("inx", "inx", "", 1), ("tfr a,x", "tfr", "A,X", 2),
                               ("movb 1,x+,2,y-", "movb", "1,X+, 2,Y-", 4), ("ldx 1000,sp", "ldx", "0x3e8,SP", 4)):
        c.add(src, mnem, opnd, n)


def build():
    c = Corpus()
    gen_general(c)
    gen_branches(c)
    gen_loops(c)
    gen_bits(c)
    gen_call(c)
    gen_moves(c)
    gen_transfers(c)
    gen_notation(c)
    gen_symbolic(c)
    return c


def build_s12x():
    c = Corpus("s12x")
    gen_s12x(c)
    return c


def write(outdir):
    """Writes the corpus files and the manifest; returns the manifest."""
    c, x = build(), build_s12x()
    os.makedirs(outdir, exist_ok=True)
    manifest = {"slot": SLOT, "exceptions": EXCEPTIONS,
                "mnemonics": sorted(c.mnemonics), "s12x_mnemonics": sorted(x.mnemonics), "chunks": []}
    for chunk in c.chunks + x.chunks:
        path = os.path.join(outdir, chunk["name"] + ".s")
        with open(path, "w") as f:
            f.write("\n".join(chunk["lines"]) + "\n")
        manifest["chunks"].append({"name": chunk["name"], "cpu": chunk["cpu"], "stmts": chunk["stmts"]})
    with open(os.path.join(outdir, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1)
    return manifest


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: gen_corpus.py OUTDIR")
    m = write(sys.argv[1])
    print("%d statements in %d files" % (sum(len(ch["stmts"]) for ch in m["chunks"]), len(m["chunks"])))
