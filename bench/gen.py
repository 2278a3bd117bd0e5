#!/usr/bin/env python3
"""Deterministic generator of large CPU12 programs for the benchmark.

One run writes the same program twice: in cpu12asm's source language and in
the syntax of the GNU assembler for the 68HC12 (m68hc11-as -m68hc12), so that
both assemble the same instructions at the same addresses.

Files written to OUT for a NAME:
  NAME.asm, NAME_regs.inc   cpu12asm source and its register include
  NAME.s, NAME_regs.sinc    GNU as source and its include
  NAME.ld                   linker script for the GNU object
  NAME.json                 counts (lines, symbol uses) and the line ranges of the blocks
  NAME.labels               every label's address
  NAME.map                  block, address, size and line of every statement

Memory map: registers at $0000-$03FF (equ only), RAM variables at $0400-$0FFF
(rmb), code blocks at $1000-$FF7F, reset and interrupt vectors at $FF80.
When the program does not fit, every further code block reuses $1000-$FF7F
with a new org. A block names only its own subroutines and tables and the
RAM variables, so that it can also be assembled on its own. For GNU as each
block is a section linked at $1000 but loaded at 0x10000 * (k + 1) + address,
which keeps every block's bytes apart in the S-record file (see bench.py).

The generator computes the size of every statement, so it knows every
label's address: branches are only ever aimed at labels in range, and the
GNU linker's symbol table can be checked against these addresses.
"""

import argparse
import json
import os
import random
import sys

RAM_START = 0x0400
RAM_END = 0x1000
CODE_START = 0x1000
CODE_END = 0xFF80
VECTORS = 0xFF80

REG_NAMES = """PORTA PORTB DDRA DDRB PORTE DDRE PEAR MODE PUCR RDRIV EBICTL INITRM
INITRG INITEE MISC MTST0 ITCR ITEST MTST1 PARTIDH PARTIDL MEMSIZ0 MEMSIZ1 INTCR
HPRIO BKPCT0 BKPCT1 BKP0X BKP0H BKP0L BKP1X BKP1H BKP1L PPAGE PORTK DDRK CRGFLG
CRGINT CLKSEL PLLCTL RTICTL COPCTL FORBYP CTCTL ARMCOP TIOS CFORC OC7M OC7D TCNT
TSCR1 TTOV TCTL1 TCTL2 TCTL3 TCTL4 TIE TSCR2 TFLG1 TFLG2 TC0 TC1 TC2 TC3 TC4 TC5
TC6 TC7 PACTL PAFLG PACN3 PACN2 MCCTL MCFLG ICPAR DLYCT ICOVW ICSYS PBCTL PBFLG
ATD0CTL2 ATD0CTL3 ATD0CTL4 ATD0CTL5 ATD0STAT0 ATD0DIEN PORTAD0 ATD0DR0 ATD0DR1
PWME PWMPOL PWMCLK PWMPRCLK PWMCAE PWMCTL PWMSCLA PWMSCLB PWMCNT0 PWMPER0
PWMDTY0 PWMSDN SCI0BDH SCI0BDL SCI0CR1 SCI0CR2 SCI0SR1 SCI0SR2 SCI0DRH SCI0DRL
SCI1BDH SCI1BDL SCI1CR2 SCI1SR1 SCI1DRL SPI0CR1 SPI0CR2 SPI0BR SPI0SR SPI0DR
IBAD IBFD IBCR IBSR IBDR DLCBCR1 DLCBSVR DLCBCR2 DLCBDR PORTT PTIT DDRT RDRT
PERT PPST PTS PTIS DDRS RDRS PERS PPSS WOMS PTM PTIM DDRM RDRM PERM PPSM WOMM
PTP PTIP DDRP RDRP PERP PPSP PIEP PIFP PTH PTIH DDRH RDRH PERH PPSH PIEH PIFH
PTJ PTIJ DDRJ RDRJ PERJ PPSJ PIEJ PIFJ CAN0CTL0 CAN0CTL1 CAN0BTR0 CAN0BTR1
CAN0RFLG CAN0RIER CAN0TFLG CAN0TIER CAN0TARQ CAN0TAAK CAN0TBSEL CAN0IDAC
CAN0RXERR CAN0TXERR CAN0IDAR0 CAN0IDMR0 FCLKDIV FSEC FCNFG FPROT FSTAT FCMD
ECLKDIV ECNFG EPROT ESTAT ECMD VREGCTRL""".split()

FLAG_NAMES = """TXE RXF TC IDLE OR NF FE PE RIE TIE TCIE ILIE TE RE RWU SBK SPIE SPE
SPTIE MSTR CPOL CPHA SSOE LSBFE MODF SPIF SPTEF C0F C1F C2F C3F TOF PAOVF PAIF
RTIF LOCKIF SCMIF PLLSEL CBE CCIF PVIOL ACCERR BLANK""".split()

FIELD_NAMES = """NEXT PREV LEN CNT HEAD TAIL FLAGS STATE DATA CRC ID TYPE PRIO TIMEOUT
SUM MIN MAX AVG BUF IDX SIZE BASE LIMIT STEP""".split()

CONST_NAMES = """BAUD DIV PRESCALE RELOAD TIMEOUT RETRIES MAXLEN ETX STX ACK NAK
KEYMASK VERSION MAGIC SEED DELAY PERIOD DUTY SCALE OFFSET""".split()

WORDS = """init read write poll send recv wait scan calc sum copy fill check update
reset start stop timer uart adc pwm spi can led key buf cnt flag state next
done error retry tick sample filter limit scale motor speed pulse table entry
exit clear set toggle store fetch parse format encode decode queue push pop
head tail byte word value input output level edge count index delta gain
""".split()

LOAD8 = "ldaa ldab adda addb suba subb anda andb oraa orab eora eorb cmpa cmpb bita bitb adca adcb sbca sbcb".split()
STORE8 = ["staa", "stab"]
LOAD16 = "ldd ldx ldy lds addd subd cpd cpx cpy cps".split()
STORE16 = ["std", "stx", "sty", "sts"]
RMW = "neg com inc dec lsr rol ror asr asl lsl clr tst".split()
LEA = ["leax", "leay", "leas"]
PAGE2_IDX = "maxa mina emaxd emind maxm minm emaxm eminm".split()
INH1 = ("nop inx dex iny dey inca incb deca decb clra clrb coma comb nega negb "
        "tsta tstb asla aslb asra asrb lsra lsrb rola rolb rora rorb asld lsrd "
        "mul emul ediv pshx pshy psha pshb pshc pshd pulx puly pula pulb pulc "
        "puld rts").split()
INH1_RARE = "rti rtc swi wai bgnd mem".split()
INH2 = "aba daa tab tba idiv fdiv emuls edivs idivs sba cba".split()
ALIASES = {"abx": 2, "aby": 2, "clc": 2, "cli": 2, "clv": 2, "des": 2, "ins": 2,
           "lsla": 1, "lslb": 1, "lsld": 1, "sec": 2, "sei": 2, "sev": 2,
           "tap": 2, "tpa": 2, "tsx": 2, "tsy": 2, "txs": 2, "tys": 2,
           "xgdx": 2, "xgdy": 2}
BRANCHES = ("bra brn bhi bls bcc bcs bne beq bvc bvs bpl bmi bge blt bgt ble "
            "bhs blo").split()
LBRANCHES = ["l" + b for b in BRANCHES]
LOOPS = "dbeq dbne tbeq tbne ibeq ibne".split()
XFER_REGS = ["a", "b", "ccr", "d", "x", "y", "sp"]
LOOP_REGS = ["a", "b", "d", "x", "y", "sp"]


class Item:
    """One source line (or a group of lines that stays together).

    ours/gas are the texts without indentation or label; for a branch they
    hold the placeholder {T} for the target label. size is the byte count.
    br is None or (kind, lo, hi): the accepted range of target - end, where
    end is the address right after the instruction. group is a list of
    (ours, gas) line pairs written as they stand (macro calls, $if blocks);
    a group item gets its label on a line of its own.
    """

    def __init__(self, ours, gas, size, br=None, group=None, lines=1):
        self.ours = ours
        self.gas = gas
        self.size = size
        self.br = br
        self.group = group
        self.lines = lines
        self.label = None
        self.target = None
        self.comment = None


class Gen:
    def __init__(self, n_lines, n_equs, seed):
        self.rng = random.Random(seed)
        self.n_lines = n_lines
        self.n_equs = n_equs
        self.ours = []      # main file lines, cpu12asm
        self.gas = []       # main file lines, GNU as
        self.labels = {}    # label -> address (VMA)
        self.instr_lines = 0
        self.uses = 0       # symbol uses that cpu12asm records as references
        self.subs = []      # (name, address, block) of the block's subroutines
        self.tables = []    # (name, address, length) of the block's data tables
        self.block_lines = []   # [first, last] line of each block in NAME.asm
        self.block = -1
        self.pc = 0
        self.stmts = []     # (block, address, size, line number in NAME.asm)

    # ----- numbers -------------------------------------------------------
    def num_ours(self, v):
        """A number in one of cpu12asm's notations."""
        r = self.rng.random()
        if v < 0:
            return "-%d" % -v
        if r < 0.45:
            return "$%02X" % v if v < 256 else "$%04X" % v
        if r < 0.5:
            return "$%x" % v
        if r < 0.78:
            return "%d" % v
        if r < 0.82:
            return "!%d" % v
        if r < 0.85:
            return "%dt" % v
        return "0%Xh" % v

    @staticmethod
    def num_gas(v):
        return "%d" % v if v < 0 else "0x%x" % v

    def num(self, v):
        return self.num_ours(v), self.num_gas(v)

    # ----- equ definitions (the register include) ------------------------
    def make_equs(self):
        rng = self.rng
        e = self.n_equs
        n_msk = max(1, e * 15 // 100)
        n_off = max(1, e * 15 // 100)
        n_k = max(1, e * 12 // 100)
        n_reg = e - n_msk - n_off - n_k
        self.regs_dir, self.regs_ext = [], []
        self.masks, self.offs = [], []
        self.k8, self.k16 = [], []
        lines_o = ["; register definitions: %d names" % e,
                   "; generated for the benchmark, do not edit", ""]
        lines_g = list(lines_o)
        idx = 0

        self.equ_val = {}

        def define(name, value, comment):
            nonlocal idx
            idx += 1
            self.equ_val[name] = value
            vo = self.num_ours(value)
            c = ""
            if comment and rng.random() < 0.5:
                c = "  ; " + comment
            lines_o.append("%-16s equ %s%s" % (name, vo, c))
            lines_g.append("        .equ %s, %s%s" % (name, self.num_gas(value), c))

        for i in range(n_reg):
            base = REG_NAMES[i % len(REG_NAMES)]
            name = "%s_%d" % (base, i)
            if rng.random() < 0.7:
                v = rng.randrange(0, 0x100)
                self.regs_dir.append((name, v))
            else:
                v = rng.randrange(0x100, 0x400)
                self.regs_ext.append((name, v))
            define(name, v, "%s register" % base.lower())
        for i in range(n_msk):
            name = "%s_M%d" % (FLAG_NAMES[i % len(FLAG_NAMES)], i)
            v = 1 << rng.randrange(8) if rng.random() < 0.7 else rng.randrange(1, 256)
            self.masks.append((name, v))
            define(name, v, "bit mask")
        for i in range(n_off):
            name = "OFS_%s_%d" % (FIELD_NAMES[i % len(FIELD_NAMES)], i)
            r = rng.random()
            if r < 0.6:
                v = rng.randrange(-4, 16)
            elif r < 0.9:
                v = rng.choice([rng.randrange(16, 255), rng.randrange(-255, -16)])
            else:
                v = rng.randrange(256, 2000)
            self.offs.append((name, v))
            define(name, v, "field offset")
        for i in range(n_k):
            name = "K_%s_%d" % (CONST_NAMES[i % len(CONST_NAMES)], i)
            if rng.random() < 0.6:
                v = rng.randrange(0, 256)
                self.k8.append((name, v))
            else:
                v = rng.randrange(256, 65536)
                self.k16.append((name, v))
            define(name, v, None)
        if not self.regs_dir:
            self.regs_dir.append(self.regs_ext.pop())
        if not self.regs_ext:
            self.regs_ext.append(self.regs_dir[0])
        if not self.k16:
            self.k16.append(("4660", 0x1234))
        if not self.k8:
            self.k8.append(("18", 0x12))
        return lines_o, lines_g

    # ----- operands ------------------------------------------------------
    def pick(self, seq):
        return self.rng.choice(seq)

    def imm8(self):
        r = self.rng.random()
        if r < 0.3:
            n, v = self.pick(self.k8)
            return "#" + n, "#" + n
        if r < 0.5:
            n, v = self.pick(self.masks)
            return "#" + n, "#" + n
        if r < 0.55:
            c = self.pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
            return "#'%s'" % c, "#'%s" % c
        if r < 0.6:
            v = -self.rng.randrange(1, 129)
            return "#%d" % v, "#%d" % v
        o, g = self.num(self.rng.randrange(0, 256))
        return "#" + o, "#" + g

    def imm16(self):
        r = self.rng.random()
        if r < 0.3:
            n, v = self.pick(self.k16)
            return "#" + n, "#" + n
        if r < 0.55 and self.tables:
            name, addr, ln = self.pick(self.tables[-40:])
            self.uses += 1
            if self.rng.random() < 0.3 and ln > 1:
                s = "%s+%d" % (name, self.rng.randrange(1, ln))
                return "#" + s, "#" + s
            return "#" + name, "#" + name
        if r < 0.65 and self.subs:
            self.uses += 1
            name = self.pick(self.subs[-60:])[0]
            return "#" + name, "#" + name
        o, g = self.num(self.rng.randrange(0, 65536))
        return "#" + o, "#" + g

    def dir_addr(self):
        """A direct-page address: cpu12asm picks the direct form for a number
        from -128 to 255, GNU as needs the '*' prefix."""
        if self.rng.random() < 0.8:
            n, v = self.pick(self.regs_dir)
            return n, "*" + n
        o, g = self.num(self.rng.randrange(0, 256))
        return o, "*" + g

    def var(self):
        name, size = self.pick(self.vars)
        self.uses += 1
        if size > 1 and self.rng.random() < 0.25:
            s = "%s+%d" % (name, self.rng.randrange(1, size))
            return s, s
        return name, name

    def ext_addr(self, low_ok=False):
        """An extended address. low_ok: the instruction has no direct form,
        so a register below $100 is still extended in both assemblers."""
        r = self.rng.random()
        if r < 0.35:
            n, v = self.pick(self.regs_ext + (self.regs_dir if low_ok else []))
            return n, n
        if r < 0.75:
            return self.var()
        if r < 0.85 and self.tables:
            name, addr, ln = self.pick(self.tables[-40:])
            self.uses += 1
            return name, name
        o, g = self.num(self.rng.randrange(0x400, 0x10000))
        return o, g

    def reg(self, regs):
        r = self.pick(regs)
        return r.upper() if self.rng.random() < 0.1 else r

    def idx0(self, pc_ok=True):
        """An indexed operand with a one-byte postbyte."""
        rng = self.rng
        r = rng.random()
        regs = ["x", "y", "sp", "pc"] if pc_ok else ["x", "y", "sp"]
        if r < 0.45:
            small = [o for o in self.offs if -16 <= o[1] <= 15]
            if small and rng.random() < 0.5:
                n, v = self.pick(small)
                reg = self.reg(regs)
                return "%s,%s" % (n, reg), "%s,%s" % (n, reg)
            v = rng.randrange(-16, 16)
            reg = self.reg(regs)
            if v == 0 and rng.random() < 0.3:
                return ",%s" % reg, "0,%s" % reg
            return "%d,%s" % (v, reg), "%d,%s" % (v, reg)
        if r < 0.8:
            n = rng.randrange(1, 9)
            reg = self.reg(["x", "y", "sp"])
            form = self.pick(["%d,-%s", "%d,+%s", "%d,%s-", "%d,%s+"])
            t = form % (n, reg)
            return t, t
        acc = self.pick(["a", "b", "d"])
        reg = self.reg(regs)
        t = "%s,%s" % (acc, reg)
        return t, t

    def idx(self, indirect=True, pc_ok=True):
        """Any indexed operand; returns (ours, gas, bytes after the opcode)."""
        rng = self.rng
        r = rng.random()
        regs = ["x", "y", "sp", "pc"] if pc_ok else ["x", "y", "sp"]
        if r < 0.5:
            o, g = self.idx0(pc_ok)
            return o, g, 1
        if r < 0.8:
            # constant offset by an equ name or a number; the value decides the size
            if rng.random() < 0.6:
                n, v = self.pick(self.offs)
                t = n
            else:
                v = self.pick([rng.randrange(16, 255), rng.randrange(-255, -16),
                               rng.randrange(256, 32767), -rng.randrange(257, 32768)])
                t = "%d" % v
            reg = self.reg(regs)
            size = 1 if -16 <= v <= 15 else 2 if -255 <= v <= 254 else 3
            return "%s,%s" % (t, reg), "%s,%s" % (t, reg), size
        if not indirect:
            return self.idx(indirect, pc_ok)
        reg = self.reg(regs)
        if rng.random() < 0.5:
            t = "[d,%s]" % reg
            return t, t, 1
        if rng.random() < 0.5 and self.offs:
            n, v = self.pick(self.offs)
            t = "[%s,%s]" % (n, reg)
        else:
            t = "[%d,%s]" % (rng.randrange(-100, 2000), reg)
        return t, t, 3

    # ----- instructions --------------------------------------------------
    def mn(self, m):
        return m.upper() if self.rng.random() < 0.08 else m

    def general(self, m, imm, has_dir, store=False, page2=False):
        """A table-driven instruction with immediate, direct, extended and
        indexed forms."""
        rng = self.rng
        r = rng.random()
        p = 1 if page2 else 0
        if imm and r < 0.3:
            o, g = self.imm8() if imm == 8 else self.imm16()
            return Item("%s %s" % (self.mn(m), o), "%s %s" % (m, g), 1 + imm // 8)
        if has_dir and r < 0.5:
            o, g = self.dir_addr()
            return Item("%s %s" % (self.mn(m), o), "%s %s" % (m, g), 2)
        if r < 0.72:
            o, g = self.ext_addr(low_ok=not has_dir)
            return Item("%s %s" % (self.mn(m), o), "%s %s" % (m, g), 3 + p)
        o, g, n = self.idx()
        return Item("%s %s" % (self.mn(m), o), "%s %s" % (m, g), 1 + p + n)

    def bit_mem(self):
        """Memory operand of BSET/BCLR/BRSET/BRCLR: (ours, gas, size)."""
        r = self.rng.random()
        if r < 0.4:
            o, g = self.dir_addr()
            return o, g, 1
        if r < 0.7:
            o, g = self.ext_addr()
            return o, g, 2
        o, g, n = self.idx(indirect=False)
        return o, g, n

    def mask(self):
        if self.rng.random() < 0.6:
            n, v = self.pick(self.masks)
            return "#" + n, "#" + n
        o, g = self.num(self.rng.randrange(1, 256))
        return "#" + o, "#" + g

    def move(self):
        rng = self.rng
        w = rng.random() < 0.4
        m = "movw" if w else "movb"
        isz = 2 if w else 1

        def src():
            r = rng.random()
            if r < 0.35:
                o, g = self.imm16() if w else self.imm8()
                return "imm", o, g
            if r < 0.7:
                o, g = self.ext_addr(low_ok=True)
                return "ext", o, g
            o, g = self.idx0(pc_ok=False)
            return "idx", o, g

        def dst():
            if rng.random() < 0.6:
                o, g = self.ext_addr(low_ok=True)
                return "ext", o, g
            o, g = self.idx0(pc_ok=False)
            return "idx", o, g

        sk, so, sg = src()
        dk, do, dg = dst()
        # after a numeric source address, ",-" would be read as a
        # pre-decrement of the source: keep such a destination non-negative
        while sk == "ext" and self.numeric(so) and self.negative(do):
            dk, do, dg = dst()
        size = 2 + {"imm": isz, "ext": 2, "idx": 1}[sk] + {"ext": 2, "idx": 1}[dk]
        return Item("%s %s,%s" % (self.mn(m), so, do), "%s %s,%s" % (m, sg, dg), size)

    def numeric(self, text):
        """True when the text reads as a number once equ names are replaced."""
        word = text.split(",")[0]
        return word[0] in "$!-0123456789" or word in self.equ_val

    def negative(self, text):
        word = text.split(",")[0]
        return word.startswith("-") or self.equ_val.get(word, 0) < 0

    def transfer(self):
        rng = self.rng
        r = rng.random()
        if r < 0.2:
            a = self.pick(["a", "b", "ccr"])
            b = self.pick(["d", "x", "y", "sp"])
            t = "sex %s,%s" % (a, b)
            return Item(t, t, 2)
        m = "tfr" if r < 0.7 else "exg"
        a, b = self.pick(XFER_REGS), self.pick(XFER_REGS)
        t = "%s %s,%s" % (m, a, b)
        return Item(self.mn(m) + t[3:], t, 2)

    def instruction(self):
        """One non-branch instruction."""
        rng = self.rng
        r = rng.random() * 100
        if r < 24:
            return self.general(self.pick(LOAD8), 8, True)
        if r < 31:
            return self.general(self.pick(STORE8), 0, True)
        if r < 40:
            return self.general(self.pick(LOAD16), 16, True)
        if r < 45:
            return self.general(self.pick(STORE16), 0, True)
        if r < 51:
            return self.general(self.pick(RMW), 0, False)
        if r < 53:
            o, g, n = self.idx(indirect=False)
            m = self.pick(LEA)
            return Item("%s %s" % (self.mn(m), o), "%s %s" % (m, g), 1 + n)
        if r < 59:
            if rng.random() < 0.85:
                m = self.pick(INH1) if rng.random() < 0.97 else self.pick(INH1_RARE)
                return Item(self.mn(m), m, 1)
            m = self.pick(INH2)
            return Item(self.mn(m), m, 2)
        if r < 62:
            m = self.pick(sorted(ALIASES))
            return Item(self.mn(m), m, ALIASES[m])
        if r < 66:
            return self.transfer()
        if r < 70:
            m = self.pick(["bset", "bclr"])
            mo, mg, n = self.bit_mem()
            ko, kg = self.mask()
            return Item("%s %s,%s" % (self.mn(m), mo, ko), "%s %s,%s" % (m, mg, kg), 2 + n)
        if r < 75:
            return self.move()
        if r < 77:
            o, g, n = self.idx()
            m = self.pick(PAGE2_IDX)
            return Item("%s %s" % (self.mn(m), o), "%s %s" % (m, g), 2 + n)
        if r < 77.5:
            o, g = self.idx0(pc_ok=False)
            m = self.pick(["tbl", "etbl"])
            return Item("%s %s" % (m, o), "%s %s" % (m, g), 3)
        if r < 78:
            o, g = self.var() if rng.random() < 0.7 else self.num(rng.randrange(0x400, 0x10000))
            return Item("emacs %s" % o, "emacs %s" % g, 4)
        if r < 79:
            m = self.pick(["andcc", "orcc"])
            o, g = self.num(rng.randrange(0, 256))
            return Item("%s #%s" % (m, o), "%s #%s" % (m, g), 2)
        if r < 82.5:
            # subroutine calls by address
            if self.subs and rng.random() < 0.85:
                self.uses += 1
                name = self.pick(self.subs[-200:])[0]
                return Item("%s %s" % (self.mn("jsr"), name), "jsr %s" % name, 3)
            o, g, n = self.idx()
            return Item("jsr %s" % o, "jsr %s" % g, 1 + n)
        if r < 83.5:
            return self.call()
        if r < 84.5:
            o, g, n = self.idx()
            return Item("jmp %s" % o, "jmp %s" % g, 1 + n)
        return self.general(self.pick(LOAD8), 8, True)

    def call(self):
        rng = self.rng
        r = rng.random()
        page = rng.randrange(0, 64)
        if r < 0.4 and self.subs:
            self.uses += 1
            name = self.pick(self.subs[-100:])[0]
            return Item("call %s,%d" % (name, page), "call %s,%d" % (name, page), 4)
        if r < 0.7:
            o, g, n = self.idx(indirect=False)
            return Item("call %s,%d" % (o, page), "call %s,%d" % (g, page), 2 + n)
        reg = self.pick(["x", "y", "sp", "pc"])
        if rng.random() < 0.5:
            t = "call [d,%s]" % reg
            return Item(t, t, 2)
        t = "call [%d,%s]" % (rng.randrange(0, 1000), reg)
        return Item(t, t, 4)

    def branch(self):
        """A branch item whose target is chosen after layout."""
        rng = self.rng
        r = rng.random()
        if r < 0.5:
            m = self.pick(BRANCHES)
            return Item("%s {T}" % self.mn(m), "%s {T}" % m, 2, br=(-120, 120))
        if r < 0.65:
            m = self.pick(LBRANCHES)
            return Item("%s {T}" % self.mn(m), "%s {T}" % m, 4, br=(-30000, 30000))
        if r < 0.85:
            m = self.pick(LOOPS)
            reg = self.pick(LOOP_REGS)
            return Item("%s %s,{T}" % (self.mn(m), reg), "%s %s,{T}" % (m, reg), 3,
                        br=(-250, 250))
        m = self.pick(["brset", "brclr"])
        mo, mg, n = self.bit_mem()
        ko, kg = self.mask()
        return Item("%s %s,%s,{T}" % (self.mn(m), mo, ko), "%s %s,%s,{T}" % (m, mg, kg),
                    3 + n, br=(-120, 120))

    # ----- macros and conditional blocks --------------------------------
    MACROS = [
        # name, parameters, body lines (ours, gas), labels in the body
        ("M_MOVE16", ["src", "dst"], [("ldd %1", "ldd \\src"), ("std %2", "std \\dst")]),
        ("M_DELAY", ["reg", "count"], [("ld%1 #%2", "ld\\reg #\\count"),
                                       ("m_dly dbne %1,m_dly", "m_dly\\@: dbne \\reg,m_dly\\@")]),
        ("M_SETB", ["addr", "mask"], [("bset %1,#%2", "bset \\addr,#\\mask")]),
        ("M_WAITB", ["addr", "mask"], [("m_wb brclr %1,#%2,m_wb",
                                        "m_wb\\@: brclr \\addr,#\\mask,m_wb\\@")]),
        ("M_CLRBUF", ["buf", "count"], [("ldx #%1", "ldx #\\buf"), ("ldab #%2", "ldab #\\count"),
                                        ("m_cb clr 1,x+", "m_cb\\@: clr 1,x+"),
                                        ("dbne b,m_cb", "dbne b,m_cb\\@")]),
        ("M_PUSHALL", [], [("pshd", "pshd"), ("pshx", "pshx"), ("pshy", "pshy")]),
        ("M_POPALL", [], [("puly", "puly"), ("pulx", "pulx"), ("puld", "puld")]),
        ("M_ADD16", ["var", "val"], [("ldd %1", "ldd \\var"), ("addd #%2", "addd #\\val"),
                                     ("std %1", "std \\var")]),
    ]

    def macro_defs(self):
        o, g = [], []
        o.append("; macros")
        g.append("; macros")
        for name, params, body in self.MACROS:
            o.append("$macro %s" % name)
            g.append("        .macro %s %s" % (name, ", ".join(params)))
            for bo, bg in body:
                lab = bo.split()[0] if bo.startswith("m_") else None
                if lab:
                    o.append("%-7s %s" % (lab, bo[len(lab) + 1:]))
                    lg, rest = bg.split(" ", 1)
                    g.append("%s %s" % (lg, rest))
                else:
                    o.append("        " + bo)
                    g.append("        " + bg)
            o.append("$macroend")
            g.append("        .endm")
            o.append("")
            g.append("")
        return o, g

    def addr16_arg(self):
        """A 16-bit-capable address argument of a macro: (ours, gas, size)."""
        if self.rng.random() < 0.4:
            n, v = self.pick(self.regs_dir)
            return n, "*" + n, 2
        o, g = self.var()
        return o, g, 3

    def macro_call(self):
        rng = self.rng
        r = rng.random()
        if r < 0.2:
            so, sg, ss = self.addr16_arg()
            do, dg, ds = self.addr16_arg()
            return self.mcall("M_MOVE16", [(so, sg), (do, dg)], ss + ds)
        if r < 0.35:
            reg = self.pick(["x", "y", "d"])
            n, v = self.pick(self.k16 + self.k8)
            return self.mcall("M_DELAY", [(reg, reg), (n, n)], 6)
        if r < 0.5:
            ao, ag, s = self.bit_mem_simple()
            n, v = self.pick(self.masks)
            return self.mcall("M_SETB", [(ao, ag), (n, n)], 2 + s)
        if r < 0.6:
            ao, ag, s = self.bit_mem_simple()
            n, v = self.pick(self.masks)
            return self.mcall("M_WAITB", [(ao, ag), (n, n)], 3 + s)
        if r < 0.7:
            name, size = self.pick(self.vars)
            self.uses += 1
            return self.mcall("M_CLRBUF", [(name, name), ("%d" % size, "%d" % size)], 10)
        if r < 0.8:
            return self.mcall("M_PUSHALL", [], 3)
        if r < 0.9:
            return self.mcall("M_POPALL", [], 3)
        name, size = self.pick([v for v in self.vars if v[1] >= 2] or self.vars)
        self.uses += 2
        n, v = self.pick(self.k16)
        return self.mcall("M_ADD16", [(name, name), (n, n)], 9)

    def bit_mem_simple(self):
        if self.rng.random() < 0.6:
            n, v = self.pick(self.regs_dir)
            return n, "*" + n, 1
        o, g = self.var()
        return o, g, 2

    def mcall(self, name, args, size):
        sep = self.pick([" ", "  ", "\t"])
        o = "        %s%s" % (name, "".join(sep + a[0] for a in args))
        if self.rng.random() < 0.2:
            o += "   ; expand %s" % name.lower()
        g = "        %s %s" % (name, ", ".join(a[1] for a in args))
        return Item(None, None, size, group=[(o, g.rstrip())])

    def cond_block(self):
        """A $if block; only the live side counts towards the size."""
        rng = self.rng
        live = [self.instruction() for _ in range(rng.randrange(1, 4))]
        size = sum(i.size for i in live)
        uses = self.uses            # the skipped side records no reference
        dead = [self.instruction() for _ in range(rng.randrange(1, 4))]
        lines = []

        def ins(items):
            for it in items:
                lines.append(("        " + it.ours, "        " + it.gas))

        if rng.random() < 0.5:
            lines.append(("$if CFG_FAST", "        .if CFG_FAST"))
            ins(live)
            lines.append(("$elseif", "        .else"))
            ins(dead)
            if rng.random() < 0.5:
                lines.append(("$if CFG_TRACE", "        .if CFG_TRACE"))
                ins([self.instruction()])
                lines.append(("$endif", "        .endif"))
            lines.append(("$endif", "        .endif"))
        else:
            lines.append(("$if CFG_DEBUG", "        .if CFG_DEBUG"))
            ins(dead)
            if rng.random() < 0.3:
                lines.extend(self.macro_call().group)
            lines.append(("$elseif CFG_DEBUG", "        .else"))
            ins(live)
            lines.append(("$endif", "        .endif"))
        self.uses = uses
        n_ins = sum(1 for l in lines if not l[0].startswith("$"))
        return Item(None, None, size, group=lines, lines=n_ins)

    # ----- layout --------------------------------------------------------
    def comment(self):
        return " ".join(self.pick(WORDS) for _ in range(self.rng.randrange(1, 6)))

    def subroutine(self, index):
        rng = self.rng
        name = "s%d_%s" % (index, self.pick(WORDS))
        items = []
        n = rng.randrange(6, 40)
        for _ in range(n):
            r = rng.random()
            if r < 0.17:
                items.append(self.branch())
            elif r < 0.2:
                items.append(self.macro_call())
            elif r < 0.21:
                items.append(self.cond_block())
            else:
                items.append(self.instruction())
        items.append(Item("rts", "rts", 1))
        # layout relative to the subroutine start
        offs = []
        a = 0
        for it in items:
            offs.append(a)
            a += it.size
        size = a
        items[0].label = name
        for i, it in enumerate(items):
            if it.br is None:
                continue
            end = offs[i] + it.size
            lo, hi = it.br
            cands = [j for j in range(len(items)) if lo <= offs[j] - end <= hi]
            j = self.pick(cands)
            if items[j].label is None:
                items[j].label = "%s_l%d" % (name.split("_")[0], j)
            it.target = items[j].label
        return name, items, size

    def data_table(self, index):
        """fcb/fdb/string lines after a subroutine: (label, lines, size)."""
        rng = self.rng
        name = "t%d_%s" % (index, self.pick(WORDS))
        lines = []
        size = 0
        for k in range(rng.randrange(1, 5)):
            r = rng.random()
            if r < 0.45:
                vals = []
                for _ in range(rng.randrange(1, 16)):
                    q = rng.random()
                    if q < 0.25:
                        n, v = self.pick(self.masks)
                        vals.append((n, n))
                    elif q < 0.3:
                        c = self.pick("abcdefghijklmnopqrstuvwxyz")
                        vals.append(("'%s'" % c, "'%s" % c))
                    else:
                        vals.append(self.num(rng.randrange(0, 256)))
                lines.append(("fcb " + ",".join(v[0] for v in vals),
                              ".byte " + ",".join(v[1] for v in vals), len(vals)))
                size += len(vals)
            elif r < 0.75:
                vals = []
                for _ in range(rng.randrange(1, 9)):
                    if self.subs and rng.random() < 0.5:
                        s = self.pick(self.subs[-100:])[0]
                        self.uses += 1
                        vals.append((s, s))
                    else:
                        vals.append(self.num(rng.randrange(0, 65536)))
                lines.append(("fdb " + ",".join(v[0] for v in vals),
                              ".word " + ",".join(v[1] for v in vals), 2 * len(vals)))
                size += 2 * len(vals)
            else:
                text = " ".join(self.pick(WORDS) for _ in range(rng.randrange(1, 7)))
                text = text.capitalize() + self.pick(["", ".", "!", ":", ","])
                if rng.random() < 0.6:
                    lines.append(('fcb "%s",0' % text, '.asciz "%s"' % text, len(text) + 1))
                    size += len(text) + 1
                else:
                    lines.append(('fcb "%s"' % text, '.ascii "%s"' % text, len(text)))
                    size += len(text)
        return name, lines, size

    def new_block(self):
        """Starts a code block at CODE_START. A block names only its own
        subroutines and tables (and the RAM variables), so each block can also
        be assembled on its own (see bench.py)."""
        if self.block_lines:
            self.block_lines[-1][1] = len(self.ours)
        self.block_lines.append([len(self.ours) + 1, None])
        self.block += 1
        self.subs = []
        self.tables = []
        self.pc = CODE_START
        self.ours.append("")
        self.ours.append("; ---- code block %d ----" % self.block)
        self.ours.append("        org $%04X" % CODE_START)
        self.gas.append("")
        self.gas.append("; ---- code block %d ----" % self.block)
        self.gas.append('        .sect .blk%d,"ax"' % self.block)

    def emit_items(self, items):
        for it in items:
            if it.group is not None:
                if it.label:
                    self.ours.append(it.label)
                    self.gas.append(it.label + ":")
                    self.labels[it.label] = self.pc
                self.stmts.append((self.block, self.pc, it.size, len(self.ours) + 1))
                for o, g in it.group:
                    self.ours.append(o)
                    self.gas.append(g)
                self.instr_lines += it.lines
                self.pc += it.size
                continue
            o, g = it.ours, it.gas
            if it.target:
                o = o.replace("{T}", it.target)
                g = g.replace("{T}", it.target)
                self.uses += 1
            lab_o = lab_g = ""
            if it.label:
                self.labels[it.label] = self.pc
                lab_o = it.label + (":" if self.rng.random() < 0.3 else "")
                lab_g = it.label + ":"
                if self.rng.random() < 0.25:
                    self.ours.append(lab_o)
                    self.gas.append(lab_g)
                    lab_o = lab_g = ""
            sep = self.pick(["        ", "\t", " "]) if lab_o else self.pick(["        ", "\t"])
            line_o = "%s%s%s" % (lab_o, sep, o)
            line_g = "%s\t%s" % (lab_g, g)
            if self.rng.random() < 0.12:
                c = self.comment()
                line_o += "   ; " + c
                line_g += "   ; " + c
            self.ours.append(line_o)
            self.gas.append(line_g)
            self.stmts.append((self.block, self.pc, it.size, len(self.ours)))
            self.instr_lines += 1
            self.pc += it.size

    def generate(self):
        rng = self.rng
        regs_o, regs_g = self.make_equs()
        base = self.name
        o, g = self.ours, self.gas
        o += ["; benchmark program: about %d instruction lines, %d register names"
              % (self.n_lines, self.n_equs), "; generated by bench/gen.py", ""]
        g += list(o)
        o.append("$include \"%s_regs.inc\"" % base)
        g.append("        .include \"%s_regs.sinc\"" % base)
        o += ["", "$set CFG_FAST", "$setnot CFG_DEBUG", "$set CFG_TRACE", ""]
        g += ["", "        .set CFG_FAST, 1", "        .set CFG_DEBUG, 0",
              "        .set CFG_TRACE, 1", ""]
        mo, mg = self.macro_defs()
        o += mo
        g += mg
        # RAM variables
        o += ["; RAM variables", "        org $%04X" % RAM_START]
        g += ["; RAM variables", '        .sect .ram,"aw",@nobits']
        self.vars = []
        a = RAM_START
        i = 0
        while True:
            size = self.pick([1, 1, 2, 2, 2, 4, 8, 16, 32])
            if a + size > RAM_END or i >= 300:
                break
            nm = "v_%s%d" % (self.pick(WORDS), i)
            self.vars.append((nm, size))
            self.labels[nm] = a
            o.append("%-15s rmb %d" % (nm, size))
            g.append("%s:\t.skip %d" % (nm, size))
            a += size
            i += 1
        # code
        self.prefix_lines = len(o)
        self.new_block()
        index = 0
        while self.instr_lines < self.n_lines:
            uses = self.uses
            name, items, size = self.subroutine(index)
            tname = tlines = None
            tsize = 0
            if rng.random() < 0.35:
                tname, tlines, tsize = self.data_table(index)
            if self.pc + size + tsize > CODE_END:
                # start a new block and make the subroutine again, so that it
                # names only subroutines and tables of its own block
                self.uses = uses
                self.new_block()
                continue
            c = "; %s: %s" % (name, self.comment())
            o.append("")
            g.append("")
            o.append(c)
            g.append(c)
            self.emit_items(items)
            self.subs.append((name, self.pc - size, self.block))
            if tname:
                self.labels[tname] = self.pc
                self.tables.append((tname, self.pc, tsize))
                for k, (lo, lg, n) in enumerate(tlines):
                    lab = tname if k == 0 else ""
                    o.append("%-15s %s" % (lab, lo))
                    g.append("%s\t%s" % (lab + ":" if lab else "", lg))
                    self.stmts.append((self.block, self.pc, n, len(o)))
                    self.pc += n
            index += 1
        self.block_lines[-1][1] = len(o)
        # vectors
        self.vector_lines = [len(o) + 1, None]
        o += ["", "; reset and interrupt vectors", "        org $%04X" % VECTORS]
        g += ["", "; reset and interrupt vectors", '        .sect .vectors,"a"']
        vec = [self.subs[rng.randrange(len(self.subs))][0] for _ in range(64)]
        self.uses += len(vec)
        for k in range(0, 64, 8):
            o.append("        fdb " + ",".join(vec[k:k + 8]))
            self.stmts.append((-1, VECTORS + 2 * k, 16, len(o)))
            g.append("        .word " + ",".join(vec[k:k + 8]))
        self.vector_lines[1] = len(o)
        o += ["        end"]
        g += ["        .end"]
        return regs_o, regs_g

    def linker_script(self):
        s = ["SECTIONS {",
             "  .ram 0x%04x (NOLOAD) : { *(.ram) }" % RAM_START]
        for k in range(self.block + 1):
            s.append("  .blk%d 0x%04x : AT(0x%x) { *(.blk%d) }"
                     % (k, CODE_START, 0x10000 * (k + 1) + CODE_START, k))
        s.append("  .vectors 0x%04x : { *(.vectors) }" % VECTORS)
        s.append("  /DISCARD/ : { *(.text) *(.data) *(.bss) }")
        s.append("}")
        return s


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--lines", type=int, required=True, help="instruction lines N")
    ap.add_argument("--equs", type=int, required=True, help="register names E")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--out", required=True, help="output directory")
    ap.add_argument("--name", required=True, help="base name of the files")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else 1000003 * a.lines + a.equs
    gen = Gen(a.lines, a.equs, seed)
    gen.name = a.name
    regs_o, regs_g = gen.generate()
    os.makedirs(a.out, exist_ok=True)

    def write(fname, lines):
        with open(os.path.join(a.out, fname), "w") as f:
            f.write("\n".join(lines) + "\n")

    write(a.name + "_regs.inc", regs_o)
    write(a.name + "_regs.sinc", regs_g)
    write(a.name + ".asm", gen.ours)
    write(a.name + ".s", gen.gas)
    write(a.name + ".ld", gen.linker_script())
    meta = {
        "name": a.name, "seed": seed, "equs": a.equs,
        "instruction_lines": gen.instr_lines,
        "source_lines": len(gen.ours) + len(regs_o),
        "gas_lines": len(gen.gas) + len(regs_g),
        "symbol_uses": gen.uses,
        "labels_count": len(gen.labels),
        "blocks": gen.block + 1,
        "prefix_lines": gen.prefix_lines,
        "block_lines": gen.block_lines,
        "vector_lines": gen.vector_lines,
    }
    with open(os.path.join(a.out, a.name + ".json"), "w") as f:
        json.dump(meta, f, indent=1)
    with open(os.path.join(a.out, a.name + ".labels"), "w") as f:
        for k, v in gen.labels.items():
            f.write("%s %d\n" % (k, v))
    # which statement put the bytes at each address: block, address, size, line
    with open(os.path.join(a.out, a.name + ".map"), "w") as f:
        for st in gen.stmts:
            f.write("%d %d %d %d\n" % st)
    return 0


if __name__ == "__main__":
    sys.exit(main())
