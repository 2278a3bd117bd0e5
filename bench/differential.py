#!/usr/bin/env python3
"""Random whole-language programs, assembled by cpu12asm and by GNU as, images compared.

    python3 bench/differential.py --programs N --seed S [--bin PATH] [--jobs J]

Each program is written twice: in cpu12asm's language (expressions of every
operator, every number notation, `*`, labels forward and backward, equ chains,
forward equs, dc.*/ds.*/fcc/fcb/fdb/rmb, ALIGN/EVEN, OFFSET blocks, forward
org, conditionals of both spellings, $macro and MACRO macros, PC-relative
operands, symbolic index offsets, hexadecimal-looking and register-named
symbols that make cpu12asm assemble the run a second time) and as a twin for
GNU as (m68hc11-as -m68hc12, macros and conditionals written out, the forms
GNU reads otherwise given as bytes). Both are assembled and the images are
compared byte for byte; a region that `ds`/`rmb`/`org` skips must hold no byte
in cpu12asm's image (GNU fills it with zeros).

With --cpu s12x the programs are the S12X's: they switch to it in their first
line (CPU S12X), the S12X's instructions and forms join the HCS12's, and the
twin is assembled with m68hc11-as -mm9s12x.

Every program that does not agree is shrunk (statements deleted while the
same kind of difference stays) and printed with both twins. Exit status 0
when every program agrees. See bench/differential.md for the forms that are
avoided on purpose and why.
"""
import argparse
import multiprocessing
import os
import random
import re
import subprocess
import sys
import tempfile
import time

I32_MIN, I32_MAX = -2 ** 31, 2 ** 31 - 1

# Words that make cpu12asm assemble the run again when the program defines
# them: hexadecimal-looking words and the register names.
HEX_NAMES = ["Add2", "BCDC", "CH", "EACH", "ACC", "BEEF", "Cafe", "FACE", "DEAD", "ABBA", "C0DE", "BAD", "E1", "Fh"]
REG_NAMES = ["A", "B", "D", "X", "Y", "SP", "PC"]
SPECIAL = HEX_NAMES + REG_NAMES
# Hexadecimal words that may stand for numbers: none of them is ever defined.
NOT_HEX_WORDS = {"aba", "cba", "daa", "dec", "deca", "decb", "adda", "addb", "fdb", "fcb", "db", "dc", "bcc",
                 "bcs", "beq", "abx", "aby", "add", "adc"}
WORDS = "init read write poll send wait scan calc sum copy fill tick loop next done exit tail head step".split()

LOAD8 = "ldaa ldab adda addb suba subb anda andb oraa orab eora eorb cmpa cmpb bita bitb adca adcb sbca sbcb".split()
LOAD16 = "ldd ldx ldy lds addd subd cpd cpx cpy cps".split()
STORE = "staa stab std stx sty sts".split()
RMW = "neg com inc dec lsr rol ror asr asl lsl clr tst".split()
INH1 = ("nop inx dex iny dey inca incb deca decb clra clrb coma comb nega negb tsta tstb asla aslb asra asrb "
        "lsra lsrb rola rolb rora rorb asld lsrd mul emul ediv pshx pshy psha pshb pshc pshd pulx puly pula pulb "
        "pulc puld rts").split()
INH2 = "aba daa tab tba idiv fdiv emuls edivs idivs sba cba".split()
ALIASES = {"abx": 2, "aby": 2, "clc": 2, "cli": 2, "clv": 2, "des": 2, "ins": 2, "lsla": 1, "lslb": 1,
           "lsld": 1, "sec": 2, "sei": 2, "sev": 2, "tap": 2, "tpa": 2, "tsx": 2, "tsy": 2, "txs": 2, "tys": 2,
           "xgdx": 2, "xgdy": 2}
BRANCHES = "bra brn bhi bls bcc bcs bne beq bvc bvs bpl bmi bge blt bgt ble bhs blo".split()
LOOPS = "dbeq dbne tbeq tbne ibeq ibne".split()
# Indexed-mode opcodes, for the twins GNU gets as bytes.
IDX_OP = {"ldaa": 0xA6, "ldab": 0xE6, "ldd": 0xEC, "ldx": 0xEE, "ldy": 0xED, "lds": 0xEF, "staa": 0x6A,
          "stab": 0x6B, "std": 0x6C, "stx": 0x6E, "sty": 0x6D, "sts": 0x6F, "leax": 0x1A, "leay": 0x19,
          "leas": 0x1B, "jmp": 0x05, "jsr": 0x15, "adda": 0xAB, "addb": 0xEB, "suba": 0xA0, "cmpa": 0xA1,
          "cmpb": 0xE1, "anda": 0xA4, "oraa": 0xAA, "eora": 0xA8, "cpx": 0xAE, "cpy": 0xAD, "cpd": 0xAC,
          "cps": 0xAF, "addd": 0xE3, "subd": 0xA3, "neg": 0x60, "com": 0x61, "inc": 0x62, "dec": 0x63,
          "lsr": 0x64, "rol": 0x65, "ror": 0x66, "asr": 0x67, "asl": 0x68, "clr": 0x69, "tst": 0xE7,
          "bset": 0x0C, "bclr": 0x0D, "brset": 0x0E, "brclr": 0x0F}
RR = {"x": 0, "y": 1, "sp": 2, "pc": 3}
# C's binary operators, tightest first.
PREC = {"*": 10, "/": 10, "%": 10, "+": 9, "-": 9, "<<": 8, ">>": 8, "<": 7, "<=": 7, ">": 7, ">=": 7,
        "==": 6, "!=": 6, "&": 5, "^": 4, "|": 3, "&&": 2, "||": 1}


class Bad(Exception):
    """An expression whose value leaves the range both assemblers agree on."""


def chk(v):
    if not I32_MIN <= v <= I32_MAX:
        raise Bad()
    return v


# ----- expressions ---------------------------------------------------------
# o(): cpu12asm text; g(c): GNU text (fully parenthesized, `*` as the
# statement's address); val(c): value or None (a label not yet placed);
# sym(c): cpu12asm reads it as symbolic (resolved at the end).
class Num:
    prec = 99

    def __init__(self, v, text):
        self.v, self.text = v, text

    def o(self):
        return self.text

    def g(self, c):
        return "%d" % self.v

    def val(self, c):
        return self.v

    def sym(self, c):
        return False

    def labels(self):
        return []


class Star(Num):
    def __init__(self):
        pass

    def o(self):
        return "*"

    def g(self, c):
        return "%d" % c.stmt

    def val(self, c):
        return c.stmt


class Here(Star):
    """`*` as a branch target: GNU's `.` is the instruction's address there too,
    and keeps the distance in the section (an absolute target makes GNU relax a
    loop primitive into a longer form)."""

    def g(self, c):
        return "."


class Lab(Num):
    def __init__(self, name):
        self.name = name

    def o(self):
        return self.name

    def g(self, c):
        return c.gname(self.name)

    def val(self, c):
        return c.labels.get(self.name)

    def sym(self, c):
        return True

    def labels(self):
        return [self.name]


class Ref(Num):
    """An equ name; a defined one reads as its value text."""

    def __init__(self, name, info):
        self.name, self.info = name, info   # info: the Equ of the name

    def o(self):
        return self.name

    def g(self, c):
        return c.gname(self.name)

    def val(self, c):
        if self.name in c.eq:
            return c.eq[self.name][0]
        return self.info.value

    def sym(self, c):
        return self.name not in c.eq or c.eq[self.name][1]

    def labels(self):
        return self.info.expr.labels() if self.info.expr else []


class Un(Num):
    prec = 11

    def __init__(self, op, a):
        self.op, self.a = op, a

    def o(self):
        t = self.a.o()
        if self.a.prec < self.prec:
            t = "(" + t + ")"
        return self.op + t

    def g(self, c):
        return "(%s(%s))" % (self.op, self.a.g(c))

    def val(self, c):
        v = self.a.val(c)
        if v is None:
            return None
        return chk(-v if self.op == "-" else ~v if self.op == "~" else v)

    def sym(self, c):
        return self.a.sym(c)

    def labels(self):
        return self.a.labels()


def cdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


class Bin(Num):
    def __init__(self, op, a, b, paren=False):
        self.op, self.a, self.b, self.paren = op, a, b, paren
        self.prec = 99 if paren else PREC[op]

    def o(self):
        p = PREC[self.op]
        ta, tb = self.a.o(), self.b.o()
        if self.a.prec < p:
            ta = "(" + ta + ")"
        if self.b.prec <= p:
            tb = "(" + tb + ")"
        t = ta + self.op + tb
        return "(" + t + ")" if self.paren else t

    def g(self, c):
        a, b, op = self.a.g(c), self.b.g(c), self.op
        if op in ("<", "<=", ">", ">=", "==", "!="):
            # GNU gives -1 for true and reads != otherwise; <> is its spelling
            return "(-(%s%s%s))" % (a, "<>" if op == "!=" else op, b)
        return "(%s%s%s)" % (a, op, b)

    def val(self, c):
        a, b = self.a.val(c), self.b.val(c)
        if a is None or b is None:
            return None
        op = self.op
        if op == "+":
            return chk(a + b)
        if op == "-":
            return chk(a - b)
        if op == "*":
            return chk(a * b)
        if op in ("/", "%"):
            if b == 0:
                raise Bad()
            q = cdiv(a, b)
            return chk(q if op == "/" else a - q * b)
        if op in ("<<", ">>"):
            if not 0 <= b <= 30 or (op == ">>" and a < 0):
                raise Bad()
            return chk(a << b if op == "<<" else a >> b)
        if op in ("&", "|", "^"):
            return chk(a & b if op == "&" else a | b if op == "|" else a ^ b)
        return int({"<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b, "==": a == b, "!=": a != b,
                    "&&": bool(a) and bool(b), "||": bool(a) or bool(b)}[op])

    def sym(self, c):
        return self.a.sym(c) or self.b.sym(c)

    def labels(self):
        return self.a.labels() + self.b.labels()


def weight(e):
    """How many times the program's place counts in e (a label or `*` once),
    through sums and differences; None for anything else."""
    if isinstance(e, (Lab, Star)):
        return 1
    if isinstance(e, Ref):
        return weight(e.info.expr) if e.info.expr is not None else 0
    if type(e) is Num:
        return 0
    if isinstance(e, Un) and e.op in "-+":
        w = weight(e.a)
        return None if w is None else -w if e.op == "-" else w
    if isinstance(e, Bin) and e.op in ("+", "-"):
        a, b = weight(e.a), weight(e.b)
        if a is None or b is None:
            return None
        return a + b if e.op == "+" else a - b
    return None


def distance(e):
    """A difference of labels, or an equ of one, with numbers added: a value
    that does not depend on where the program lies."""
    return weight(e) == 0 and bool(e.labels())


def reloc(e):
    """GNU keeps a relocation for label, label+n and label-n: its 16-bit index form then."""
    if isinstance(e, Lab):
        return True
    return isinstance(e, Bin) and e.op in "+-" and isinstance(e.a, Lab) and type(e.b) is Num


# ----- rendering -----------------------------------------------------------
class Ctx:
    def __init__(self, prog):
        self.p = prog
        self.o, self.g = [], []
        self.pc = self.stmt = 0
        self.labels = {}
        self.eq = {}            # equ name -> (value, symbolic) from its definition on
        self.flags = {}
        self.holes = []
        self.join = None        # a label to put in front of the next statement
        self.calls = 0

    def gname(self, name):
        return self.p.gnames.get(name, name)

    def flush(self):
        if self.join is not None:
            self.o.append(self.join)
            self.join = None

    def line(self, o, g, size, joinable=True):
        """One statement: o is cpu12asm's text after the indentation; g GNU's lines."""
        if o is not None:
            if self.join is not None and joinable:
                lab, self.join = self.join, None
                self.o.append(lab + "\t" + o)
            else:
                self.flush()
                self.o.append("\t" + o)
        for gl in (g if isinstance(g, list) else [] if g is None else [g]):
            self.g.append("\t" + gl)
        self.pc += size

    def hole(self, n):
        if n > 0:
            self.holes.append((self.pc, n))
        self.pc += n

    def copy(self):
        c = Ctx(self.p)
        c.pc, c.stmt = self.pc, self.stmt
        c.labels, c.eq, c.flags = dict(self.labels), dict(self.eq), dict(self.flags)
        c.calls = self.calls
        return c


class Equ:
    def __init__(self, name, expr, value):
        self.name, self.expr, self.value = name, expr, value


class Item:
    """A statement or a few lines. keep: never deleted when shrinking; group:
    the lines of one conditional (its head, else, endif and the skipped text),
    deleted together so that the twins stay twins."""

    def __init__(self, fn, keep=False, special=None, group=None):
        self.fn, self.keep, self.special, self.group = fn, keep, special, group

    def render(self, c):
        c.stmt = c.pc
        self.fn(c)


# ----- the generator -------------------------------------------------------
class Gen:
    def __init__(self, seed):
        self.rng = rng = random.Random(seed)
        self.seed = seed
        self.items = []
        self.gnames = {}
        self.c = Ctx(self)
        self.nlab = 0
        self.future = []          # labels to place later: [name, deadline]
        self.equs = {}            # name -> Equ
        self.pending_equs = []    # forward equs used before their definition
        self.const_equs = []      # names of constant equs defined so far
        self.sym_equs = []        # names of symbolic equs defined so far
        self.macros = []
        self.flagnames = []
        self.fields = []
        self.specials = [n for n in SPECIAL if rng.random() < 0.08] if rng.random() < 0.4 else []
        self.regnames_taken = {n.lower() for n in self.specials if n in REG_NAMES}
        for n in self.specials:
            self.gnames[n] = "R_" + n if n in REG_NAMES else n
        self.taken_lower = {n.lower() for n in self.specials}
        # each of them is a label or an equ (of a constant), decided here so
        # that every use above the definition is written as the right kind
        self.special_defs = {}
        self.avoid = set()        # operators a macro argument cannot hold ($macro: %; <...>: >)
        for n in self.specials:
            if n in REG_NAMES and rng.random() < 0.6 or rng.random() < 0.5:
                self.special_defs[n] = "label"
            else:
                self.special_defs[n] = "equ"
                e = self.ranged(0x100, 0xFFFF, star=False) if rng.random() < 0.5 else self.ranged(0, 255, False)
                self.equs[n] = Equ(n, e, e.val(self.c))

    # Every random choice is drawn when an item is made, never while it is
    # rendered: rendering the same items again gives the same text.
    def pick(self, s):
        return self.rng.choice(s)

    def mn(self, m):
        r = self.rng.random()
        return m.upper() if r < 0.15 else m.capitalize() if r < 0.2 else m

    def reg(self, r):
        """An index register, in a letter case that names no symbol of the run."""
        if r.upper() in self.specials or self.rng.random() < 0.6:
            return r
        return r.upper()

    def newlabel(self):
        self.nlab += 1
        return "L%d_%s" % (self.nlab, self.pick(WORDS))

    # ----- numbers and expressions -----------------------------------------
    def number(self, v):
        """A number node of value v >= 0 in one of cpu12asm's notations."""
        rng = self.rng
        r = rng.random()
        if r < 0.25:
            t = "%d" % v
        elif r < 0.3:
            t = "!%d" % v
        elif r < 0.35:
            t = "%dt" % v
        elif r < 0.55 and ("%X" % v) not in self.specials:
            # ($D reads as $ and the text of an equ D: substitution stops at '$')
            t = "$%X" % v if rng.random() < 0.8 else "$%x" % v
        elif r < 0.62:
            t = ("0%Xh" if rng.random() < 0.7 else "0%xh") % v
        elif r < 0.7:
            t = "0x%X" % v if rng.random() < 0.5 else "0x%x" % v
        elif r < 0.76 and v < 4096 and "%" not in self.avoid:
            t = "%" + format(v, "b")
        elif r < 0.81:
            t = "@%o" % v
        elif r < 0.86 and (chr(v).isalnum() if v < 128 else False) and chr(v) not in self.specials:
            # (substitution reaches into quotes: 'A' is the text of an equ A)
            t = "'%s'" % chr(v)
        elif r < 0.95 and "%x" % v not in NOT_HEX_WORDS and ("%x" % v)[0] in "abcdef" and v >= 16:
            h = "".join(ch.upper() if rng.random() < 0.5 else ch for ch in "%x" % v)
            if rng.random() < 0.3:
                h += "h"
            if h.lower() in self.taken_lower or h.lower().rstrip("h") in self.taken_lower:
                t = "%d" % v
            else:
                t = h
        else:
            t = "%d" % v
        return Num(v, t)

    def hexlit(self, v):
        """$HHHH, unless its digits spell one of the run's names (substitution would take them)."""
        return "%d" % v if "%X" % v in self.specials or "%04X" % v in self.specials else "$%04X" % v

    def leaf(self, star, fwd):
        rng = self.rng
        r = rng.random()
        if r < 0.12 and star:
            return Star()
        if r < 0.3 and self.const_equs:
            return self.ref(self.pick(self.const_equs))
        if r < 0.36 and fwd:
            return self.ref(self.forward_equ().name)
        v = self.pick([rng.randrange(10), rng.randrange(256), rng.randrange(65536), rng.randrange(1 << 20)])
        return self.number(v)

    def ref(self, name):
        return Ref(name, self.equs[name])

    def cexpr(self, depth=3, star=True, fwd=False):
        """A constant expression (numbers, `*`, equs); fwd allows forward equs."""
        rng = self.rng
        for _ in range(20):
            e = self._cexpr(depth, star, fwd)
            try:
                e.val(self.c)
                return e
            except Bad:
                continue
        return self.number(rng.randrange(256))

    def _cexpr(self, depth, star, fwd):
        rng = self.rng
        if depth <= 0 or rng.random() < 0.35:
            return self.leaf(star, fwd)
        if rng.random() < 0.15:
            return Un(self.pick("-~+"), self._cexpr(depth - 1, star, fwd))
        op = self.pick([o for o in PREC if not (self.avoid and any(ch in self.avoid for ch in o))])
        a = self._cexpr(depth - 1, star, fwd)
        b = self._cexpr(depth - 1, star, fwd)
        if op in ("<<", ">>"):
            b = self.number(rng.randrange(0, 12))
        if op in ("/", "%") and rng.random() < 0.7:
            b = self.number(rng.randrange(1, 40))
        return Bin(op, a, b, paren=rng.random() < 0.1)

    def ranged(self, lo, hi, star=True, fwd=False):
        """A constant expression with a value in lo..hi."""
        e = self.cexpr(self.pick([0, 1, 2, 3]), star, fwd)
        try:
            v = e.val(self.c)
        except Bad:
            v = None
        if v is not None and lo <= v <= hi:
            return e
        span = hi - lo
        m = 1
        while m * 2 - 1 <= span:
            m *= 2
        e = Bin("&", e, self.number(m - 1), paren=True)
        if lo:
            e = Bin("+", e, self.number(lo)) if lo > 0 else Bin("-", e, self.number(-lo))
        try:
            v = e.val(self.c)
        except Bad:
            v = None
        if v is None or not lo <= v <= hi:
            return self.number(lo)
        return e

    def forward_equ(self, small=False):
        """An equ whose definition is placed further down; its value is constant."""
        name = "F%d_%s" % (len(self.equs), self.pick(WORDS).upper())
        e = self.ranged(0, 255, star=False) if small or self.rng.random() < 0.6 else \
            self.ranged(0, 0x7FFF, star=False)
        eq = Equ(name, e, e.val(self.c))
        self.equs[name] = eq
        self.pending_equs.append(name)
        return eq

    def special_use(self, idx):
        """A use of one of the run's hexadecimal or register names, above or below its definition."""
        names = [n for n in self.specials if not (idx and n in REG_NAMES)]
        if not names:
            return Lab(self.labelref())
        n = self.pick(names)
        return Lab(n) if self.special_defs[n] == "label" else self.ref(n)

    def symexpr(self, idx=False):
        """A 16-bit expression that names a label (or another symbol resolved at
        the end). idx: it stands before `,r`, where a register name would not do."""
        rng = self.rng
        r = rng.random()
        if r < 0.15 and self.specials:
            e = self.special_use(idx)
            if isinstance(e, Ref) and not e.sym(self.c):
                e = Lab(self.labelref())
        elif r < 0.25 and self.sym_equs:
            e = self.ref(self.pick(self.sym_equs))
        elif r < 0.33:
            e = self.ref(self.forward_equ().name)
        elif r < 0.43 and len(self.c.labels) >= 1:
            a = self.labelref(backward=1)
            b = self.labelref()
            return Bin("-", Lab(b), Lab(a)) if rng.random() < 0.5 else Bin("-", Lab(a), Lab(b))
        else:
            e = Lab(self.labelref())
        if rng.random() < 0.35:
            e = Bin(self.pick("+-"), e, self.number(rng.randrange(1, 64)))
        return e

    def labelref(self, backward=0.5):
        """A label placed above, or one to be placed below."""
        back = sorted(n for n in self.c.labels if n not in REG_NAMES)
        if back and self.rng.random() < backward:
            return self.pick(back)
        if self.future and self.rng.random() < 0.6:
            return self.pick(self.future)[0]
        name = self.newlabel()
        self.future.append([name, None])
        return name

    # ----- items -------------------------------------------------------------
    def _add(self, item):
        """Renders item at the current place and keeps it; a label that a branch
        above must reach is placed first when the item would carry it out of reach."""
        trial = self.c.copy()
        item.render(trial)
        for f in list(self.future):
            if f[1] is not None and f[1] < trial.pc:
                self.place_label(f[0])
        self.items.append(item)
        item.render(self.c)
        self.c.stmt = self.c.pc     # `*` of what is drawn next

    add = _add

    def place_label(self, name):
        self.future = [f for f in self.future if f[0] != name]
        join = self.rng.random() < 0.5
        colon = self.pick(["", "", ":"])
        indented = not join and self.rng.random() < 0.15

        def fn(c):
            c.flush()
            c.labels[name] = c.pc
            g = c.gname(name) + ":"
            c.g.append(g)
            if indented:
                c.o.append("\t" + name + ":")
            elif join:
                c.join = name + colon
            else:
                c.o.append(name + colon)
        self._add(Item(fn, special=name if name in self.specials else None))

    def place_equ(self, name):
        eq = self.equs[name]
        indent = self.rng.random() < 0.15 and name not in SPECIAL
        kw = self.pick(["equ", "EQU", "Equ"])

        def fn(c):
            c.flush()
            v = eq.expr.val(c)
            c.o.append(("\t%s %s %s" if indent else "%s\t%s\t%s") % (name, kw, eq.expr.o()))
            # GNU evaluates an equate of a label difference where it stands, before
            # the branches between are laid out: it gets the value (see differential.md)
            diff = len(eq.expr.labels()) >= 2
            if diff and v is None:
                raise Bad()
            c.g.append("%s = %s" % (c.gname(name), v if diff else eq.expr.g(c)))
            c.eq[name] = (v, eq.expr.sym(c))
        self._add(Item(fn, special=name if name in self.specials else None))

    # ----- operands ------------------------------------------------------------
    # An operand is a function of the rendering context giving
    # (cpu12asm text, GNU text or None, bytes after the opcode, raw) where raw,
    # when GNU needs the bytes, is (postbyte, GNU expression of the 16-bit
    # field) and the field is relative to the end of the instruction if pcrel.
    def addr_operand(self, direct=True, comma=False, second=False, call=False, star=True):
        """comma: a comma follows (a register name there would read as a
        register); second: it follows a comma (no leading sign there);
        call: a call's address, outside the bank window $8000-$BFFF."""
        rng = self.rng
        r = rng.random()
        if r < 0.35 and not call:
            e = self.symexpr(idx=comma)
        elif r < 0.6 and direct:
            e = self.ranged(0, 255, star)
        elif call:
            e = self.ranged(0x100, 0x7FFF) if rng.random() < 0.5 else self.ranged(0xC000, 0xFFFF)
        else:
            e = self.ranged(0x100, 0xFFFF, star)
        if second and type(e) not in (Num, Lab):
            # no sign at the front (an equ's text may be negative): `,-5` reads as n,-r
            e = Bin("+", e, self.number(0), paren=True)

        def op(c):
            v = e.val(c)
            if not e.sym(c) and direct and v is not None and 0 <= v <= 255:
                return e.o(), "*" + e.g(c), 1, None
            return e.o(), e.g(c), 2, None
        return op

    def idx_operand(self, mn, indirect=True, pc=True, moves=False):
        rng = self.rng
        regs = ["x", "y", "sp"] + (["pc"] if pc else [])
        r = rng.random()
        if moves:
            r = rng.choice([0.05, 0.3, 0.45, 0.6])
        reg = self.pick(regs)
        rt = self.reg(reg)
        if r < 0.2:
            e = self.ranged(-16, 15) if moves or rng.random() < 0.5 else self.ranged(-256, 255) \
                if rng.random() < 0.6 else self.ranged(-32768, 65535)

            def op(c):
                v = e.val(c)
                if v is None:
                    raise Bad()
                if v in (255, -256, 32767, -32768):
                    raise Bad()     # cpu12asm's 9- and 16-bit ranges end one short (see differential.md)
                n = 1 if -16 <= v <= 15 else 2 if -255 <= v <= 254 else 3
                return "%s,%s" % (e.o(), rt), "%s,%s" % (e.g(c), reg), n, None
            return op
        if r < 0.4 and not moves:
            e = self.symexpr(idx=True)
            if reg == "pc" and mn not in IDX_OP:
                reg, rt = "x", self.reg("x")
            if reg == "pc" and not reloc(e):
                e = Lab(self.labelref())    # PC-relative: a label, never an equ
            if reg != "pc" and self.c.labels and (distance(e) or rng.random() < 0.25) and rng.random() < 0.8:
                # a difference of labels above: its value, so its form, is known as it is drawn
                e = Bin("-", Lab(self.labelref(backward=1)), Lab(self.labelref(backward=1)))
                if rng.random() < 0.3:
                    e = Bin("+", e, self.number(rng.randrange(0, 300)))
            pb = 0xE2 | RR[reg] << 3

            def op(c):
                if reg != "pc" and distance(e):
                    # both assemblers take the shortest form that holds the value
                    v = e.val(c)
                    if v is None or v in (255, -256) or not -32767 <= v <= 32766:
                        raise Bad()
                    n = 1 if -16 <= v <= 15 else 2 if -255 <= v <= 254 else 3
                    return "%s,%s" % (e.o(), rt), "%s,%s" % (e.g(c), reg), n, None
                if reg != "pc" and reloc(e):
                    return "%s,%s" % (e.o(), rt), "%s,%s" % (e.g(c), reg), 3, None
                if mn not in IDX_OP:
                    return "%s,%s" % (e.o(), rt), "%s,%s" % (e.g(c), reg), 3, None
                return "%s,%s" % (e.o(), rt), None, 3, (pb, e.g(c), reloc(e) if reg == "pc" else None)
            if not reloc(e) and reg != "pc" and mn not in IDX_OP:
                return self.idx_operand(mn, indirect, pc, moves)
            return op
        if r < 0.35 or (moves and r < 0.4):
            lone = reg != "pc" and reg not in self.regnames_taken and reg.upper() not in self.specials \
                and rng.random() < 0.3 and not moves
            t = rt if lone else "," + rt
            return lambda c: (t, "0,%s" % reg, 1, None)
        if r < 0.5:
            n = rng.randrange(1, 9)
            reg = self.pick(["x", "y", "sp"])
            rt = self.reg(reg)
            form = self.pick(["%d,-%s", "%d,+%s", "%d,%s-", "%d,%s+"])
            return lambda c: (form % (n, rt), form % (n, reg), 1, None)
        if r < 0.62:
            acc = self.pick("abd")
            at = acc.upper() if self.special_defs.get(acc.upper()) == "label" and rng.random() < 0.5 else acc
            return lambda c: ("%s,%s" % (at, rt), "%s,%s" % (acc, reg), 1, None)
        if r < 0.68 and indirect:
            return lambda c: ("[d,%s]" % rt, "[d,%s]" % reg, 1, None)
        if r < 0.8 and indirect:
            e = self.symexpr(idx=True) if rng.random() < 0.4 else self.ranged(-32768, 65535)
            if reg == "pc" and e.sym(self.c) and not reloc(e):
                e = Lab(self.labelref())

            def op(c):
                if reg == "pc" and e.sym(c):
                    if mn not in IDX_OP:
                        raise Bad()
                    return "[%s,%s]" % (e.o(), rt), None, 3, (0xFB, e.g(c), reloc(e))
                return "[%s,%s]" % (e.o(), rt), "[%s,%s]" % (e.g(c), reg), 3, None
            if reg == "pc" and mn not in IDX_OP:
                return self.idx_operand(mn, indirect, pc, moves)
            return op
        if not pc or mn not in IDX_OP:
            return lambda c: ("0,%s" % rt, "0,%s" % reg, 1, None)
        return self.pcr_operand(mn, indirect)

    def pcr_operand(self, mn, indirect):
        """expr,PCR / [expr,PCR]: the target address; a label's offset takes 16 bits."""
        rng = self.rng
        ind = indirect and rng.random() < 0.3
        kw = self.pick(["pcr", "PCR", "Pcr"])
        if rng.random() < 0.5:
            # a label (+ n): a PC-relative target that is an equ is refused (see differential.md)
            e = Lab(self.labelref())
            if rng.random() < 0.4:
                e = Bin(self.pick("+-"), e, self.number(rng.randrange(1, 64)))
        else:
            k = self.pick([rng.randrange(-20, 20), rng.randrange(-300, 300), rng.randrange(-3000, 3000)])
            e = Bin("+", Star(), self.number(k)) if k >= 0 else Bin("-", Star(), self.number(-k))

        def op(c, opc_len, trail):
            if ind:
                return "[%s,%s]" % (e.o(), kw), None, 3, (0xFB, e.g(c), reloc(e))
            if e.sym(c):
                return "%s,%s" % (e.o(), kw), None, 3, (0xFA, e.g(c), reloc(e))
            t = e.val(c)
            for n in (1, 2, 3):
                off = t - (c.stmt + opc_len + n + trail)
                if n == 1 and -16 <= off <= 15:
                    return "%s,%s" % (e.o(), kw), None, 1, (0xC0 | (off & 31), None, None)
                if n == 2 and -255 <= off <= 254:   # cpu12asm's 9-bit range
                    return "%s,%s" % (e.o(), kw), None, 2, (0xF8 | (1 if off < 0 else 0), off & 255, None)
            return "%s,%s" % (e.o(), kw), None, 3, (0xFA, "%d" % (off & 0xFFFF), None)
        op.pcr = True
        return op

    # ----- instructions ----------------------------------------------------------
    def emit_indexed(self, c, t, mn, op, tails=None, trail=0):
        """Renders mn (spelled t) with an indexed operand: in GNU's own spelling,
        or as its bytes where GNU reads the operand otherwise. tails(c, end)
        gives the text behind the operand: (cpu12asm, GNU, GNU bytes)."""
        opcode = IDX_OP.get(mn)
        pre = [0x18] if mn in ("mina", "maxa") else []
        c.stmt = c.pc
        if getattr(op, "pcr", False):
            o, g, n, raw = op(c, len(pre) + 1, trail)
        else:
            o, g, n, raw = op(c)
        size = len(pre) + 1 + n + trail
        end = c.pc + size
        to, tg, traw = tails(c, end) if tails else ("", "", [])
        ot = "%s %s%s" % (t, o, to)
        if raw is None:
            c.line(ot, "%s %s%s" % (mn, g, tg), size)
            return
        pb, field, rel = raw
        gl = [".byte %s" % ",".join("0x%02x" % b for b in pre + [opcode, pb])]
        if n == 2:
            gl.append(".byte %s" % field)
        elif n == 3:
            if rel is None:
                gl.append(".word %s" % field)
            elif rel:       # a label (+ n): GNU resolves its distance from here
                gl.append(".word (%s)-(.+%d)" % (field, 2 + trail))
            else:
                gl.append(".word (%s)-%d" % (field, end))
        c.line(ot, gl + traw, size)

    def instruction(self):
        rng = self.rng
        r = rng.random()
        mn = None
        casef = self.mn
        if r < 0.1:
            mn = self.pick(INH1 + INH2 + list(ALIASES))
            size = 1 if mn in INH1 else 2 if mn in INH2 else ALIASES[mn]
            t = casef(mn)
            old = rng.random() < 0.1
            return lambda c: c.line(t + ("  *Return" if old else ""), mn, size)
        if r < 0.22:
            mn = self.pick(LOAD8 + LOAD16)
            t = casef(mn)
            w = 1 if mn in LOAD8 else 2
            if w == 1:
                e = self.ranged(0, 255) if rng.random() < 0.85 else self.ranged(-128, -1)
                if rng.random() < 0.1:
                    e = self.ref(self.forward_equ(small=True).name) if rng.random() < 0.5 else e
            else:
                e = self.symexpr() if rng.random() < 0.4 else self.ranged(-32768, 65535)
            old = rng.random() < 0.05

            def fn(c):
                c.stmt = c.pc
                v = e.val(c)
                if w == 1 and v is not None and not -128 <= v <= 255:
                    raise Bad()
                c.line("%s #%s%s" % (t, e.o(), "  *Immediate" if old else ""), "%s #%s" % (mn, e.g(c)), 1 + w)
            return fn
        if r < 0.4:
            mn = self.pick(LOAD8 + LOAD16 + STORE + RMW + ["jmp", "jsr"])
            t = casef(mn)
            # jsr takes its extended form for any address, as it always has (see differential.md)
            direct = mn not in RMW and mn not in ("jmp", "jsr")
            if rng.random() < 0.5:
                op = self.addr_operand(direct)

                def fn(c):
                    c.stmt = c.pc
                    o, g, n, _ = op(c)
                    c.line("%s %s" % (t, o), "%s %s" % (mn, g), 1 + n)
                return fn
            op = self.idx_operand(mn, indirect=True, pc=True)
            return lambda c: self.emit_indexed(c, t, mn, op)
        if r < 0.45:
            mn = self.pick(["leax", "leay", "leas", "mina", "maxa"])
            t = casef(mn)
            op = self.idx_operand(mn, indirect=False, pc=mn.startswith("lea"))
            return lambda c: self.emit_indexed(c, t, mn, op)
        if r < 0.62:
            return self.branch()
        if r < 0.72:
            return self.bitop()
        if r < 0.8:
            return self.move()
        if r < 0.88:
            a, b = self.pick([("a", "b"), ("b", "a"), ("a", "ccr"), ("ccr", "b"), ("d", "x"), ("x", "y"),
                              ("y", "sp"), ("sp", "d"), ("x", "d"), ("d", "y"), ("b", "a")])
            mn = self.pick(["tfr", "exg"])
            if rng.random() < 0.2:
                mn, a, b = "sex", self.pick("ab"), self.pick(["d", "x", "y", "sp"])
            t = casef(mn)
            ua = a.upper() if self.special_defs.get(a.upper()) == "label" and rng.random() < 0.5 \
                else self.reg(a) if a in RR else a
            return lambda c: c.line("%s %s,%s" % (t, ua, b), "%s %s,%s" % (mn, a, b), 2)
        if r < 0.92:
            t = casef("call")
            op = self.addr_operand(direct=False, comma=True, call=True)
            pg = self.ranged(0, 255)
            if type(pg) is not Num:
                pg = Bin("+", pg, self.number(0), paren=True)   # `call addr,-1` is refused
            def fn(c):
                c.stmt = c.pc
                o, g, n, _ = op(c)
                c.line("%s %s,%s" % (t, o, pg.o()), "call %s,%s" % (g, pg.g(c)), 4)
            return fn
        mn = self.pick(list(IDX_OP)[:17])
        t = casef(mn)
        op = self.pcr_operand(mn, indirect=not mn.startswith("lea"))
        return lambda c: self.emit_indexed(c, t, mn, op)

    def target(self, end_lo, end_hi, lo, hi):
        """A branch target: a label above within reach, `*`-relative, or a label placed further down."""
        rng = self.rng
        c = self.c
        back = [n for n, a in c.labels.items() if a - end_hi >= lo and a - end_lo <= hi and a <= c.pc
                and n not in REG_NAMES]
        if back and rng.random() < 0.45:
            return Lab(self.pick(sorted(back)))
        if rng.random() < 0.15:
            k = rng.randrange(0, 8)
            return Bin("+", Here(), self.number(k)) if k else Here()
        name = self.newlabel()
        self.future.append([name, end_lo + hi])
        return Lab(name)

    def branch(self):
        rng = self.rng
        r = rng.random()
        pc = self.c.pc
        if r < 0.5:
            mn = self.pick(BRANCHES)
            size, lo, hi = 2, -128, 127
            fmt = "%s"
        elif r < 0.7:
            mn = "l" + self.pick(BRANCHES)
            size, lo, hi = 4, -32768, 32767
            fmt = "%s"
        else:
            mn = self.pick(LOOPS)
            size, lo, hi = 3, -256, 255
            reg = self.pick(["a", "b", "d", "x", "y", "sp"])
            fmt = "%s," + ("%s" % reg) + "%s"
            fmt = reg + ",%s"
        t = self.mn(mn)
        e = self.target(pc + size, pc + size, lo, hi)

        def fn(c):
            c.stmt = c.pc
            c.line("%s %s" % (t, fmt % e.o()), "%s %s" % (mn, fmt % e.g(c)), size)
        return fn

    def bitop(self):
        rng = self.rng
        mn = self.pick(["bset", "bclr", "brset", "brclr"])
        t = self.mn(mn)
        mask = self.ranged(0, 255)
        br = mn.startswith("br")
        tr = 2 if br else 1
        kind = rng.random()
        pc = self.c.pc
        tgt = self.target(pc + 4, pc + 8, -128, 127) if br else None
        hash_ = self.pick(["#", "#", ""])
        if not hash_ and type(mask) is not Num:
            hash_ = "#"     # without '#', a leading sign reads as n,+r / n,-r (see differential.md)

        def tails(c, end):
            to = ",%s%s" % (hash_, mask.o()) + ((",%s" % tgt.o()) if br else "")
            tg = ",#%s" % mask.g(c) + ((",%s" % tgt.g(c)) if br else "")
            raw = [".byte %s" % mask.g(c)]
            if br:
                raw.append(".byte (%s)-(.+1)" % tgt.g(c) if reloc(tgt) else ".byte %d" % (tgt.val(c) - end))
            return to, tg, raw
        if kind < 0.5:
            op = self.addr_operand(direct=True, comma=True)

            def fn(c):
                c.stmt = c.pc
                o, g, n, _ = op(c)
                to, tg, _ = tails(c, c.pc + 1 + n + tr)
                c.line("%s %s%s" % (t, o, to), "%s %s%s" % (mn, g, tg), 1 + n + tr)
            return fn
        op = self.idx_operand(mn, indirect=False, pc=True)
        return lambda c: self.emit_indexed(c, t, mn, op, tails, tr)

    def move(self):
        rng = self.rng
        mn = self.pick(["movb", "movw"])
        t = self.mn(mn)
        w = 1 if mn == "movb" else 2
        src = rng.random()
        dst_idx = rng.random() < 0.5
        if src < 0.35:
            s = self.ranged(0, 255) if w == 1 else (self.symexpr(idx=True) if rng.random() < 0.3 else
                                                    self.ranged(0, 65535))
            sk = "imm"
        elif src < 0.7:
            s = self.addr_operand(direct=False, comma=True)
            sk = "ext"
        else:
            s = self.idx_operand(mn, indirect=False, pc=False, moves=True)
            sk = "idx"
        d = self.idx_operand(mn, indirect=False, pc=False, moves=True) if dst_idx else \
            self.addr_operand(False, comma=True, second=True)

        def fn(c):
            c.stmt = c.pc
            if sk == "imm":
                so, sg, sn = "#" + s.o(), "#" + s.g(c), w
            else:
                so, sg, sn, _ = s(c)
            do, dg, dn, _ = d(c)
            c.line("%s %s,%s" % (t, so, do), "%s %s,%s" % (mn, sg, dg), 2 + sn + dn)
        return fn

    # ----- data and directives ------------------------------------------------
    def text(self):
        rng = self.rng
        return " ".join(self.pick(["abc", "xyz", "hello", "row", "the", "7up", "a1", "q-r", "no.", "ok!",
                                   "p+q=r", "#42", "wow?", "x;y"]) for _ in range(rng.randrange(1, 4)))

    def data(self):
        rng = self.rng
        r = rng.random()
        if r < 0.3:
            d = self.mn(self.pick(["fcb", "db", "dc.b"]))
            vals = []
            for _ in range(rng.randrange(1, 7)):
                q = rng.random()
                if q < 0.15:
                    s = self.text().replace("'", "").replace('"', "")
                    vals.append(("str", s, self.pick(['"', "'"]) if d.lower() == "dc.b" else '"'))
                elif q < 0.22:
                    vals.append(("e", self.ref(self.forward_equ(small=True).name)))
                else:
                    vals.append(("e", self.ranged(-128, 255) if rng.random() < 0.2 else self.ranged(0, 255)))

            def fn(c):
                c.stmt = c.pc
                to, gl, n = [], [], 0
                for v in vals:
                    if v[0] == "str":
                        to.append(v[2] + v[1] + v[2])
                        gl.append('.ascii "%s"' % v[1])
                        n += len(v[1])
                    else:
                        to.append(v[1].o())
                        gl.append(".byte %s" % v[1].g(c))
                        n += 1
                c.line("%s %s" % (d, ",".join(to)), gl, n)
            return fn
        if r < 0.55:
            d = self.mn(self.pick(["fdb", "dw", "dc.w"]))
            vals = [self.symexpr() if rng.random() < 0.4 else self.ranged(-32768, 65535)
                    for _ in range(rng.randrange(1, 6))]
            return lambda c: (setattr(c, "stmt", c.pc),
                              c.line("%s %s" % (d, ",".join(v.o() for v in vals)),
                                     ".word %s" % ",".join(v.g(c) for v in vals), 2 * len(vals)))
        if r < 0.65:
            d = self.mn("dc.l")
            vals = [self.symexpr() if rng.random() < 0.3 else self.cexpr(3)
                    for _ in range(rng.randrange(1, 4))]
            return lambda c: (setattr(c, "stmt", c.pc),
                              c.line("%s %s" % (d, ",".join(v.o() for v in vals)),
                                     ".long %s" % ",".join(v.g(c) for v in vals), 4 * len(vals)))
        if r < 0.8:
            s = self.text()
            delim = self.pick(['"', "'", "/", "|", "#"])
            s = s.replace(delim, "")
            if delim in "'\"":
                s = s.replace("'", "").replace('"', "")
            d = self.mn("fcc")
            return lambda c: c.line("%s %s%s%s" % (d, delim, s, delim), '.ascii "%s"' % s, len(s))
        if r < 0.92:
            d, unit = self.pick([("rmb", 1), ("ds", 1), ("ds.b", 1), ("ds.w", 2), ("ds.l", 4)])
            d = self.mn(d)
            e = self.ranged(0, 12)

            def fn(c):
                c.stmt = c.pc
                n = e.val(c)
                if n is None or e.sym(c):
                    raise Bad()
                c.line("%s %s" % (d, e.o()), ".skip %d" % (n * unit) if n else None, 0)
                c.hole(n * unit)
            return fn
        n = self.pick([1, 2, 4, 8, 16])
        even = n == 2 and rng.random() < 0.5
        t = self.mn("even") if even else "%s %s" % (self.mn("align"), self.number(n).o())

        def fn(c):
            pad = -c.pc % n
            c.line(t, ".byte %s" % ",".join(["0"] * pad) if pad else None, pad, joinable=False)
        return fn

    def org_forward(self):
        rng = self.rng
        k = rng.randrange(0, 40)
        form = rng.random()
        lab = self.pick(sorted(self.c.labels)) if self.c.labels else None
        if form < 0.4:
            e = Bin("+", Star(), self.number(k))
        elif form < 0.7 and lab:
            # a label above: a value known where the org stands
            e = Bin("+", Lab(lab), self.number(self.c.pc - self.c.labels[lab] + k))
        else:
            e = None
        kw = self.mn("org")

        def fn(c):
            c.flush()
            c.stmt = c.pc
            if e is None:
                t = self.hexlit(c.pc + k)
                target = c.pc + k
            else:
                t, target = e.o(), e.val(c)
                if target is None or target < c.pc:
                    raise Bad()
            c.o.append("\t%s %s" % (kw, t))
            if target > c.pc:
                c.g.append("\t.skip %d" % (target - c.pc))
            c.hole(target - c.pc)
        return fn

    def offset_block(self):
        rng = self.rng
        base = self.ranged(0, 64, star=False)
        kw = self.mn("offset")
        fields = []
        for _ in range(rng.randrange(1, 6)):
            name = "S%d_%s" % (len(self.equs) + len(fields), self.pick(WORDS).upper())
            d, unit = self.pick([("ds", 1), ("ds.b", 1), ("ds.w", 2), ("ds.l", 4), ("rmb", 1)])
            n = rng.randrange(0, 5)
            al = self.pick([0, 0, 0, 2, 4])
            fields.append((name, d, unit, n, al))
        end = self.pick(["section", "org"])
        v = base.val(self.c)
        for name, d, unit, n, al in fields:
            if al:
                v += -v % al
            self.equs[name] = Equ(name, None, v)
            v += n * unit
        names = [f[0] for f in fields]

        def fn(c):
            c.flush()
            c.o.append("\t%s %s" % (kw, base.o()))
            v = base.val(c)
            for name, d, unit, n, al in fields:
                if al:
                    c.o.append("\talign %d" % al)
                    v += -v % al
                c.o.append("%s\t%s %d" % (name, d, n))
                c.g.append("%s = %d" % (name, v))
                c.eq[name] = (v, False)
                v += n * unit
            c.o.append("\t%s" % ("SECTION" if end == "section" else "org %s" % self.hexlit(c.pc)))
        self._add(Item(fn))
        self.const_equs += names

    def equ_def(self):
        """An equ of a constant expression (a chain through earlier equs) or of labels."""
        rng = self.rng
        name = "E%d_%s" % (len(self.equs), self.pick(WORDS).upper())
        if rng.random() < 0.3:
            # a label, label + n, a difference, or an earlier such equ + n: GNU's
            # linker reads a symbol that lies outside its section as a banked address
            r = rng.random()
            if r < 0.2 and self.sym_equs:
                e = self.ref(self.pick(self.sym_equs))
            elif r < 0.4 and any(n not in REG_NAMES for n in self.c.labels):
                # both labels above: GNU gives an equate of a difference with a
                # label still to come a wrong value (see differential.md)
                e = Bin("-", Lab(self.labelref(backward=1)), Lab(self.labelref(backward=1)))
            else:
                e = Lab(self.labelref())
            if r >= 0.4 or r < 0.2:
                if rng.random() < 0.5:
                    e = Bin("+", e, self.number(rng.randrange(1, 64)))
            self.equs[name] = Equ(name, e, None)
            self.place_equ(name)
            self.sym_equs.append(name)
        else:
            e = self.ranged(-40000, 70000) if rng.random() < 0.5 else self.ranged(0, 255)
            self.equs[name] = Equ(name, e, e.val(self.c))
            self.place_equ(name)
            self.const_equs.append(name)

    def special_def(self, name):
        """Defines one of the run's hexadecimal or register names."""
        if self.special_defs[name] == "label":
            self.place_label(name)
        else:
            self.place_equ(name)

    def cond_block(self, depth=0):
        """A conditional: cpu12asm gets the condition and both sides, GNU the side that assembles."""
        rng = self.rng
        kind = rng.random()
        c = self.c
        if kind < 0.25:
            names = sorted(c.labels) + sorted(c.eq)
            name = self.pick(names) if names and rng.random() < 0.6 else "NEVER_%d" % rng.randrange(99)
            neg = rng.random() < 0.4
            head = ("%sifndef %s" if neg else "%sifdef %s") % (self.pick(["", "#"]), name)
            live = (name in c.labels or name in c.eq) != neg
            now = lambda c: (name in c.labels or name in c.eq) != neg
            els, endif = "else", "endif"
        elif kind < 0.55:
            e = self.cexpr(2, star=False)
            if c.labels and rng.random() < 0.4:
                a = self.pick(sorted(c.labels))
                e = Bin(self.pick(["<", ">", "==", "!=", ">=", "&&"]), Lab(a), e)
            try:
                v = e.val(c)
            except Bad:
                v = None
            if v is None:
                e, v = self.number(1), 1
            head = "%sif %s" % (self.pick(["", "#"]), e.o())
            live = bool(v)

            def now(c):
                try:
                    return bool(e.val(c))
                except Bad:
                    return None
            els, endif = "else", "endif"
        else:
            if not self.flagnames or rng.random() < 0.3:
                f = "FLAG%d" % len(self.flagnames)
                on = rng.random() < 0.5
                self.flagnames.append(f)
                self._add(Item(lambda c, f=f, on=on: (c.flush(), c.o.append(("$set %s" if on else "$setnot %s") % f),
                                                       c.flags.__setitem__(f, on))))
            f = self.pick(self.flagnames)
            head = "$if %s" % f
            live = self.c.flags[f]
            now = lambda c: c.flags.get(f)
            els, endif = "$elseif", "$endif"
        has_else = rng.random() < 0.6
        dead = ["\t%s" % self.pick(["nop", "ldaa #1", "fcb 1,2", "jsr $1234", "bogus", "ldx 3,y"])
                for _ in range(rng.randrange(1, 3))]
        def start(c):
            # a shrunk program may turn the condition: then it is no twin
            if now(c) != live:
                raise Bad()
            c.flush()
            c.o.append("\t" + head if not head.startswith("$") else head)
        gid = len(self.items)
        self._add(Item(start, group=gid))
        if not live:
            self._add(Item(lambda c: c.o.extend(dead), group=gid))
            if has_else:
                self._add(Item(lambda c: c.o.append("\t" + els if not els.startswith("$") else els), group=gid))
                self.body(depth)
        else:
            self.body(depth)
            if has_else:
                self._add(Item(lambda c: (c.flush(), c.o.append("\t" + els if not els.startswith("$") else els),
                                          c.o.extend(dead)), group=gid))
        self._add(Item(lambda c: (c.flush(), c.o.append("\t" + endif if not endif.startswith("$") else endif)),
                       group=gid))

    def body(self, depth):
        for _ in range(self.rng.randrange(1, 4)):
            if depth < 1 and self.rng.random() < 0.15:
                self.cond_block(depth + 1)
            else:
                try:
                    self.simple(self.instruction() if self.rng.random() < 0.8 else self.data())
                except Bad:
                    pass

    def simple(self, fn):
        self._add(Item(fn))

    # ----- macros ----------------------------------------------------------------
    def macro_def(self):
        rng = self.rng
        common = rng.random() < 0.6
        name = "%s%d" % (self.pick(["Mac", "PUT", "load", "Show"]), len(self.macros))
        nargs = rng.randrange(0, 4)
        kinds = [self.pick(["b", "w", "a"] + (["s", "l"] if common else [])) for _ in range(nargs)]
        mark = (lambda i: "\\%d" % i) if common else (lambda i: "%%%d" % i)
        body = []   # (cpu12asm line, kind of statement, argument)
        for i, k in enumerate(kinds, 1):
            if k == "b":
                body.append(("\tldaa #" + mark(i), "imm", i))
            elif k == "w":
                body.append(("\tldd #" + mark(i), "imm16", i))
            elif k == "a":
                body.append(("\tstaa " + mark(i), "st", i))
            elif k == "s":
                body.append(('\tfcc "\\%d"' % i, "str", i))
            else:
                body.append(("\tdc.b \\%d" % i, "list", i))
        if common and rng.random() < 0.5:
            body.append(("\tldab #\\0", "nargs", 0))
        if rng.random() < 0.5:
            local = self.pick(["lp", "again", "wt"]) + ("\\@" if common and rng.random() < 0.5 else
                                                        "" if common else ".%0")
            body.append(("%s\tdecb" % local, "loop", local))
            body.append(("\tbne %s" % local, "bne", local))
        body.append(("\tnop", "nop", 0))
        mexit = common and rng.random() < 0.2
        m = (name, common, kinds, body, mexit)
        self.macros.append(m)
        hdr = self.pick(["%s\tMACRO", "%s\tmacro", "%s:\tMACRO"]) % name if common else "$macro %s" % name
        end = (self.pick(["ENDM", "endm", "MEND"]) if common else "$macroend")

        def fn(c):
            c.flush()
            c.o.append(hdr)
            c.o.extend(b[0] for b in body)
            if mexit:
                c.o += ["\tMEXIT", "\tbogus after mexit"]
            c.o.append(("\t" + end) if common else end)
        self._add(Item(fn))

    def macro_call(self):
        rng = self.rng
        name, common, kinds, body, mexit = self.pick(self.macros)
        args = []
        self.avoid = set() if common else {"%"}
        for k in kinds:
            if k == "b":
                args.append(self.ranged(0, 255, star=False))
            elif k == "w":
                args.append(self.symexpr() if rng.random() < 0.4 else self.ranged(0, 65535, star=False))
            elif k == "a":
                args.append(self.addr_operand(direct=True, star=False))
            elif k == "s":
                args.append(self.text().replace('"', "").replace(",", " , "))
            else:
                self.avoid = {">"}
                args.append([self.ranged(0, 255, star=False) for _ in range(rng.randrange(1, 4))])
                self.avoid = set()
        self.avoid = set()
        given = len(args)
        # a $macro call stands indented (a label in front is no call)
        lab = self.newlabel() if common and rng.random() < 0.2 else None

        def fn(c):
            c.stmt = c.pc
            c.calls += 1
            n = c.calls
            texts = []
            for k, a in zip(kinds, args):
                if k in "bw":
                    texts.append(a.o())
                elif k == "a":
                    texts.append(a(c)[0])
                elif k == "s":
                    texts.append('"%s"' % a)
                else:
                    texts.append("<%s>" % ",".join(x.o() for x in a))

            def arg(i):
                """Argument i as GNU reads it on the body line at c.pc ('*' is that line's address)."""
                k, a = kinds[i - 1], args[i - 1]
                if k in "bw":
                    return a.g(c), None
                if k == "a":
                    o, g, sz, _ = a(c)
                    return g, sz
                if k == "s":
                    return a, None
                return [x.g(c) for x in a], None
            if common:
                call = "%s %s" % (name, ",".join(texts))
            else:
                call = "%s %s" % (name, " ".join(texts))
            call = call.rstrip()
            if lab:
                c.flush()
                c.labels[lab] = c.pc
                c.o.append("%s\t%s" % (lab, call))
                c.g.append("%s:" % lab)
            else:
                c.flush()
                c.o.append("\t" + call)
            for line, kind, i in body:
                c.stmt = c.pc
                if kind == "imm":
                    c.g.append("\tldaa #%s" % arg(i)[0])
                    c.pc += 2
                elif kind == "imm16":
                    c.g.append("\tldd #%s" % arg(i)[0])
                    c.pc += 3
                elif kind == "st":
                    g, sz = arg(i)
                    c.g.append("\tstaa %s" % g)
                    c.pc += 1 + sz
                elif kind == "str":
                    c.g.append('\t.ascii "%s"' % arg(i)[0])
                    c.pc += len(arg(i)[0])
                elif kind == "list":
                    c.g.append("\t.byte %s" % ",".join(arg(i)[0]))
                    c.pc += len(arg(i)[0])
                elif kind == "nargs":
                    c.g.append("\tldab #%d" % given)
                    c.pc += 2
                elif kind == "loop":
                    c.g.append("M%d_%s:\tdecb" % (n, "".join(ch for ch in i if ch.isalnum())))
                    c.pc += 1
                elif kind == "bne":
                    c.g.append("\tbne M%d_%s" % (n, "".join(ch for ch in i if ch.isalnum())))
                    c.pc += 2
                else:
                    c.g.append("\tnop")
                    c.pc += 1
        return fn

    # ----- the program -------------------------------------------------------------
    def generate(self):
        rng = self.rng
        start = rng.randrange(0x1000, 0xC000)
        self.start = start
        kw = self.mn("org")
        if rng.random() < 0.5:
            st = self.hexlit(start)
        else:
            hi = start & ~0xFF
            st = "$%X+%d" % (hi, start - hi)

        def org(c):
            c.flush()
            c.o.append("\t%s %s" % (kw, st))
            c.pc = c.stmt = start
        self._add(Item(org, keep=True))
        self.c.pc = self.c.stmt = start
        n = rng.randrange(4, 60)
        special_at = {name: rng.randrange(n + 1) for name in self.specials}
        for i in range(n):
            for name, at in special_at.items():
                if at == i and name not in self.c.eq and name not in self.c.labels:
                    self.special_def(name)
            r = rng.random()
            try:
                if r < 0.5:
                    self.add(Item(self.instruction()))
                elif r < 0.62:
                    self.add(Item(self.data()))
                elif r < 0.68:
                    self.equ_def()
                elif r < 0.72 and self.future:
                    self.place_label(self.future[0][0])
                elif r < 0.75:
                    self.place_label(self.newlabel())
                elif r < 0.8:
                    self.cond_block()
                elif r < 0.83:
                    self.macro_def()
                elif r < 0.9 and self.macros:
                    self.add(Item(self.macro_call()))
                elif r < 0.92:
                    self.add(Item(self.org_forward()))
                elif r < 0.94:
                    self.offset_block()
                elif r < 0.96 and self.pending_equs:
                    self.place_equ(self.pending_equs.pop(0))
                elif r < 0.98:
                    self.add(Item(self.comment()))
                else:
                    self.add(Item(self.instruction()))
            except Bad:
                continue
        for name in self.specials:
            if name not in self.c.eq and name not in self.c.labels:
                self.special_def(name)
        while self.future:
            self.place_label(self.future[0][0])
        while self.pending_equs:
            self.place_equ(self.pending_equs.pop(0))
        # bytes behind the last label, so that label + n stays in the section
        self._add(Item(lambda c: c.line("dc.b " + ",".join(["0"] * 64), ".fill 64,1,0", 64)))
        tail = rng.random() < 0.5
        # after the end only blank and comment lines, which it leaves silently
        # (a statement there is counted in a warning)
        self._add(Item(lambda c: (c.flush(), c.o.extend(["\tend"] + (["", "; not read", "* nor this", "  \t"] if tail else [])),
                                  c.g.append("\t.end")), keep=True))

    def comment(self):
        t = self.text()
        k = self.rng.random()
        if k < 0.4:
            return lambda c: (c.flush(), c.o.append("* " + t), c.g.append("; " + t))
        if k < 0.7:
            return lambda c: (c.flush(), c.o.append("; " + t), c.g.append("; " + t))
        return lambda c: (c.flush(), c.o.append(""), c.g.append(""))


def render(gen, items):
    """The two twins of the items: (cpu12asm source, GNU source, linker script, holes)."""
    c = Ctx(gen)
    rng_state = gen.rng.getstate()
    gen.rng.seed(gen.seed * 7 + 1)
    try:
        for it in items:
            it.render(c)
        c.flush()
    finally:
        gen.rng.setstate(rng_state)
    ours = "\n".join(c.o) + "\n"
    gnu = '\t.sect .rom,"ax"\n' + "\n".join(c.g) + "\n"
    ld = ("SECTIONS {\n  .rom 0x%04x : { *(.rom) }\n  /DISCARD/ : { *(.text) *(.data) *(.bss) }\n}\n" % gen.start)
    return ours, gnu, ld, c.holes


def program(seed):
    """The program of a seed: its generator, whose items are the statements."""
    gen = S12XGen(seed) if CPU == "s12x" else Gen(seed)
    gen.generate()
    return gen


# ----- the S12X mode (--cpu s12x) --------------------------------------------
CPU = "hcs12"     # the programs' CPU, from --cpu
S12X_ARITH = ("addx addy aded adex adey andx andy bitx bity cped cpes cpex cpey eorx eory orx ory sbed sbex "
              "sbey subx suby").split()
S12X_WORD = "clrw comw decw incw negw tstw aslw asrw lslw lsrw rolw rorw".split()
S12X_INH = ("clrx clry comx comy decx decy incx incy aslx asly asrx asry lslx lsly lsrx lsry negx negy rolx roly "
            "rorx rory tstx tsty sys pshcw pulcw").split()
# GSTS is left out of the extended form: GNU as encodes it with the indexed form's opcode.
S12X_GLOBAL = "gldaa gldab gldd glds gldx gldy gstaa gstab gstd gsts gstx gsty".split()


class S12XGen(Gen):
    """A program for the S12X: CPU S12X in its first line, and the S12X's
    instructions among the HCS12's."""

    def instruction(self):
        if self.rng.random() < 0.6:
            return super().instruction()
        rng = self.rng
        r = rng.random()
        if r < 0.15:
            mn = self.pick(S12X_INH)
            t = self.mn(mn)
            return lambda c: c.line(t, mn, 2)
        if r < 0.3:
            mn = self.pick(S12X_ARITH)
            t = self.mn(mn)
            e = self.symexpr() if rng.random() < 0.4 else self.ranged(-32768, 65535)

            def fn(c):
                c.stmt = c.pc
                c.line("%s #%s" % (t, e.o()), "%s #%s" % (mn, e.g(c)), 4)
            return fn
        if r < 0.55:
            mn = self.pick(S12X_ARITH + S12X_WORD + S12X_GLOBAL + ["btas"])
            t = self.mn(mn)
            direct = mn not in S12X_WORD
            tail = ""
            if mn == "btas":
                mask = self.ranged(0, 255)
                tail = None
            if rng.random() < 0.5 and mn != "gsts":
                op = self.addr_operand(direct, comma=mn == "btas")

                def fn(c):
                    c.stmt = c.pc
                    o, g, n, _ = op(c)
                    to, tg = (",#%s" % mask.o(), ",#%s" % mask.g(c)) if tail is None else ("", "")
                    c.line("%s %s%s" % (t, o, to), "%s %s%s" % (mn, g, tg), 2 + n + (1 if tail is None else 0))
                return fn
            op = self.idx_operand(mn, indirect=mn != "btas", pc=False)

            def fn(c):
                c.stmt = c.pc
                o, g, n, _ = op(c)
                to, tg = (",#%s" % mask.o(), ",#%s" % mask.g(c)) if tail is None else ("", "")
                c.line("%s %s%s" % (t, o, to), "%s %s%s" % (mn, g, tg), 2 + n + (1 if tail is None else 0))
            return fn
        if r < 0.9:
            return self.s12x_move()
        reg = self.pick("xy")
        t = self.mn("sex")
        return lambda c: c.line("%s d,%s" % (t, self.reg(reg) if reg not in self.regnames_taken else reg),
                                "sex d,%s" % reg, 2)

    def s12x_move_indexed(self):
        """An indexed operand of an S12X move, offsets as plain numbers (GNU as
        reads no expression there): (its kind, the operand)."""
        rng = self.rng
        reg = self.pick(["x", "y", "sp"])
        rt = self.reg(reg) if reg not in self.regnames_taken else reg
        k = rng.random()
        if k < 0.35:
            v = self.pick([rng.randrange(-16, 16), rng.randrange(-255, 255), rng.randrange(-32767, 32767)])
            # 255 and -256 take the 16-bit form here and GNU's 9-bit one: both valid, not compared.
            if v in (255, -256):
                v += -1 if v > 0 else 1
            n = 1 if -16 <= v <= 15 else 2 if -255 <= v <= 254 else 3
            o = ("-" + self.number(-v).o() if v < 0 else self.number(v).o())
            return "offset", lambda c: ("%s,%s" % (o, rt), "%d,%s" % (v, reg), n, None)
        if k < 0.55:
            n = rng.randrange(1, 9)
            form = self.pick(["%d,-%s", "%d,+%s", "%d,%s-", "%d,%s+"])
            return "auto", lambda c: (form % (n, rt), form % (n, reg), 1, None)
        if k < 0.7:
            acc = self.pick("abd")
            return "acc", lambda c: ("%s,%s" % (acc, rt), "%s,%s" % (acc, reg), 1, None)
        if k < 0.8:
            return "indirect", lambda c: ("[d,%s]" % rt, "[d,%s]" % reg, 1, None)
        v = rng.randrange(0, 65536)
        o = self.number(v).o()
        return "indirect", lambda c: ("[%s,%s]" % (o, rt), "[%d,%s]" % (v, reg), 3, None)

    def s12x_move(self):
        """MOVB and MOVW with every indexed form on both sides."""
        rng = self.rng
        mn = self.pick(["movb", "movw"])
        t = self.mn(mn)
        w = 1 if mn == "movb" else 2
        src = rng.random()
        sk = dk = None
        if src < 0.3:
            s = self.ranged(0, 255) if w == 1 else self.ranged(0, 65535)
            sk = "imm"
        elif src < 0.5:
            s = self.addr_operand(direct=False, comma=True)
            sk = "ext"
        else:
            sk, s = self.s12x_move_indexed()
        if sk in ("imm", "ext") or rng.random() < 0.7:
            dk, d = self.s12x_move_indexed()
        else:
            d = self.addr_operand(False, comma=True, second=True)
        # GNU as refuses an indirect form beside an accumulator offset, and after an automatic one
        if (sk, dk) in (("acc", "indirect"), ("indirect", "acc"), ("auto", "indirect")):
            raise Bad()

        def fn(c):
            c.stmt = c.pc
            if sk == "imm":
                so, sg, sn = "#" + s.o(), "#" + s.g(c), w
            else:
                so, sg, sn, _ = s(c)
            do, dg, dn, _ = d(c)
            if do.startswith("-") and sk == "ext":
                raise Bad()     # `addr,-5,x` reads as addr,-5 then x
            c.line("%s %s,%s" % (t, so, do), "%s %s,%s" % (mn, sg, dg), 2 + sn + dn)
        return fn

    def generate(self):
        super().generate()
        self.items.insert(0, Item(lambda c: (c.flush(), c.o.append("\tcpu s12x")), keep=True))


# ----- running both assemblers ---------------------------------------------
def srec_bytes(path):
    mem = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line[:2] not in ("S1", "S2", "S3"):
                continue
            al = {"1": 2, "2": 3, "3": 4}[line[1]]
            raw = bytes.fromhex(line[2:])
            a = int.from_bytes(raw[1:1 + al], "big")
            for k, b in enumerate(raw[1 + al:raw[0]]):
                mem[a + k] = b
    return mem


def run_pair(binary, d, ours, gnu, ld, holes):
    """Returns (kind, detail): kind 'agree', 'image', 'ours', 'gnu' or 'both'."""
    for f in ("p.s19", "p.sym", "g.srec"):
        try:
            os.remove(os.path.join(d, f))
        except FileNotFoundError:
            pass
    with open(os.path.join(d, "p.asm"), "w") as f:
        f.write(ours)
    with open(os.path.join(d, "g.s"), "w") as f:
        f.write(gnu)
    with open(os.path.join(d, "g.ld"), "w") as f:
        f.write(ld)
    try:
        r = subprocess.run([binary, "p.asm"], cwd=d, capture_output=True, timeout=30)
        ours_ok = r.returncode == 0 and not r.stderr
        ours_err = r.stderr.decode(errors="replace") + ("" if r.returncode in (0, 1) else
                                                        "(status %d)\n" % r.returncode)
    except subprocess.TimeoutExpired:
        ours_ok, ours_err = False, "(timed out)\n"
    gnu_err = ""
    for cmd in (["m68hc11-as", "-mm9s12x" if CPU == "s12x" else "-m68hc12", "-o", "g.o", "g.s"],
                ["m68hc11-ld", "-m", "m68hc12elf", "--no-check-sections", "-T", "g.ld", "-o", "g.elf", "g.o"],
                ["m68hc11-objcopy", "-O", "srec", "g.elf", "g.srec"]):
        g = subprocess.run(cmd, cwd=d, capture_output=True, timeout=30)
        err = "\n".join(l for l in g.stderr.decode(errors="replace").splitlines() if "RWX" not in l)
        if g.returncode != 0 or err.strip():
            gnu_err = err or "(status %d)" % g.returncode
            break
    if not ours_ok and gnu_err:
        return "both", ours_err + gnu_err
    if not ours_ok:
        return "ours", ours_err
    if gnu_err:
        return "gnu", gnu_err
    mine, theirs = srec_bytes(os.path.join(d, "p.s19")), srec_bytes(os.path.join(d, "g.srec"))
    inhole = set()
    for a, n in holes:
        inhole.update(range(a, a + n))
    diffs = []
    for a in sorted(set(mine) | set(theirs)):
        o, g = mine.get(a), theirs.get(a)
        if a in inhole:
            if o is not None or g not in (None, 0):
                diffs.append((a, o, g))
        elif o != g:
            diffs.append((a, o, g))
    if diffs:
        fmt = lambda v: "--" if v is None else "%02X" % v
        return "image", "".join("  $%04X: cpu12asm %s, GNU %s\n" % (a, fmt(o), fmt(g)) for a, o, g in diffs[:12])
    return "agree", ""


def signature(kind, detail):
    """What a shrunk program must keep: the kind, and for a diagnostic its first
    message without numbers and names."""
    if kind not in ("ours", "gnu"):
        return kind
    for line in detail.splitlines():
        if "Assembler messages" in line or "in function" in line or not line.strip() or line.startswith(("\t", "-")):
            continue
        line = line.split(":", 2)[-1] if kind == "ours" else line
        return kind, re.sub(r"[\w.]*\d[\w.]*|\b[A-Z]\w*_\w+", "N", line)
    return kind


def shrink(binary, d, gen, kind, detail):
    """Deletes items while the same difference stays."""
    items = list(gen.items)
    want = signature(kind, detail)

    def fails(sub):
        try:
            t = render(gen, sub)
        except Bad:
            return False
        return signature(*run_pair(binary, d, *t)) == want
    n = len(items) // 2
    while n >= 1:
        changed = False
        i = 0
        while i < len(items):
            cut = {id(it) for it in items[i:i + n] if not it.keep}
            groups = {it.group for it in items[i:i + n] if it.group is not None}
            cut |= {id(it) for it in items if it.group in groups}
            if cut:
                trial = [it for it in items if id(it) not in cut]
                if fails(trial):
                    items = trial
                    changed = True
                    continue
            i += n
        if not changed:
            n //= 2
    return items


def explain(binary, seeds):
    """Runs the programs of seeds unshrunk and prints every one that does not agree."""
    with tempfile.TemporaryDirectory() as d:
        for seed in seeds:
            gen = program(seed)
            t = render(gen, gen.items)
            kind, detail = run_pair(binary, d, *t)
            if kind != "agree":
                print("== %d %s\n%s" % (seed, kind, detail))


def check(args):
    binary, seeds, shrink_max = args
    out = []
    counts = {"agree": 0, "image": 0, "ours": 0, "gnu": 0, "both": 0, "second": 0, "lines": 0}
    with tempfile.TemporaryDirectory() as d:
        for seed in seeds:
            gen = program(seed)
            try:
                t = render(gen, gen.items)
            except Bad:
                counts["gnu"] += 1
                out.append((seed, "gen", "the program could not be written again", "", ""))
                continue
            counts["lines"] += t[0].count("\n")
            if any(it.special for it in gen.items):
                counts["second"] += 1
            kind, detail = run_pair(binary, d, *t)
            counts[kind] += 1
            if kind == "agree":
                continue
            if len(out) < shrink_max:
                small = shrink(binary, d, gen, kind, detail)
                t = render(gen, small)
                kind2, detail = run_pair(binary, d, *t)
            out.append((seed, kind, detail, t[0], t[1]))
    return counts, out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--programs", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--bin", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build",
                                                   "cpu12asm"))
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--show", type=int, default=10, help="differences shrunk and printed (default 10)")
    ap.add_argument("--print", action="store_true", help="print the program of --seed (both twins) and stop")
    ap.add_argument("--explain", action="store_true", help="print the diagnostics of every program that differs, unshrunk")
    ap.add_argument("--cpu", choices=["hcs12", "s12x"], default="hcs12", help="the programs' CPU (default hcs12)")
    a = ap.parse_args()
    global CPU
    CPU = a.cpu
    if a.explain:
        explain(os.path.abspath(a.bin), range(a.seed, a.seed + a.programs))
        return 0
    if a.print:
        gen = program(a.seed)
        ours, gnu, ld, holes = render(gen, gen.items)
        print("; ---- cpu12asm\n" + ours + "; ---- GNU as\n" + gnu + "; ---- linker script\n" + ld)
        return 0
    binary = os.path.abspath(a.bin)
    if not os.access(binary, os.X_OK):
        print("differential: no cpu12asm at %s (build it or give --bin)" % binary, file=sys.stderr)
        return 2
    t0 = time.time()
    seeds = list(range(a.seed, a.seed + a.programs))
    jobs = max(1, min(a.jobs, len(seeds)))
    per = max(1, -(-a.show // jobs))
    chunks = [(binary, seeds[i::jobs], per) for i in range(jobs)]
    if jobs == 1:
        results = [check(chunks[0])]
    else:
        with multiprocessing.Pool(jobs) as pool:
            results = pool.map(check, chunks)
    total = {}
    found = []
    for counts, out in results:
        for k, v in counts.items():
            total[k] = total.get(k, 0) + v
        found += out
    found.sort()
    names = {"image": "images differ", "ours": "cpu12asm reports a diagnostic, GNU as none",
             "gnu": "GNU as reports a diagnostic, cpu12asm none", "both": "both report diagnostics",
             "gen": "the generator failed"}
    for seed, kind, detail, ours, gnu in found[:a.show]:
        print("== program %d: %s (shrunk)" % (seed, names[kind]))
        print(detail.rstrip())
        print("-- cpu12asm source:\n" + ours.rstrip())
        print("-- GNU as twin:\n" + gnu.rstrip() + "\n")
    if len(found) > a.show:
        print("(%d more differences not shown: seeds %s)" % (len(found) - a.show,
                                                             " ".join(str(s) for s, *_ in found[a.show:a.show + 40])))
    dt = time.time() - t0
    bad = a.programs - total.get("agree", 0)
    print("differential: %d programs (seeds %d-%d, %d source lines), %d with a second assembly, "
          "%d agree, %d differ (images %d, cpu12asm diagnostics %d, GNU diagnostics %d, both %d); %.1f s"
          % (a.programs, a.seed, a.seed + a.programs - 1, total.get("lines", 0), total.get("second", 0),
             total.get("agree", 0), bad, total.get("image", 0), total.get("ours", 0), total.get("gnu", 0),
             total.get("both", 0), dt))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
