#!/usr/bin/env python3
"""Measures cpu12asm against GNU as and the I/O floor, and checks that both
assemblers produce the same image. Called by bench/run.sh."""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

GAS = "m68hc11-as"
LD = "m68hc11-ld"
OBJCOPY = "m68hc11-objcopy"


def run(cmd, cwd, capture=False):
    """Runs one command; returns (wall seconds, peak RSS in KiB, status, stderr)."""
    err = subprocess.PIPE if capture else subprocess.DEVNULL
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=err)
    stderr = p.stderr.read() if capture else b""
    _, status, ru = os.wait4(p.pid, 0)
    t1 = time.perf_counter()
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.stderr:
        p.stderr.close()
    return t1 - t0, ru.ru_maxrss, p.returncode, stderr.decode("latin-1")


# ----- S-records ----------------------------------------------------------
def read_srec(path):
    """Returns {address: byte} of the data records (S1, S2, S3) of a file."""
    mem = {}
    with open(path) as f:
        for ln, line in enumerate(f, 1):
            line = line.strip()
            if not line or line[0] != "S" or line[1] not in "123":
                continue
            alen = {"1": 2, "2": 3, "3": 4}[line[1]]
            raw = bytes.fromhex(line[2:])
            if (sum(raw) & 0xFF) != 0xFF:
                raise ValueError("%s:%d: bad checksum" % (path, ln))
            count = raw[0]
            addr = int.from_bytes(raw[1:1 + alen], "big")
            for i, b in enumerate(raw[1 + alen:count]):
                mem[addr + i] = b
    return mem


def write_srec(path, mem):
    with open(path, "w") as f:
        addrs = sorted(mem)
        i = 0
        while i < len(addrs):
            a = addrs[i]
            n = 1
            while n < 16 and i + n < len(addrs) and addrs[i + n] == a + n:
                n += 1
            data = bytes(mem[a + k] for k in range(n))
            rec = bytes([n + 3, a >> 8, a & 0xFF]) + data
            f.write("S1%s%02X\n" % (rec.hex().upper(), 0xFF - (sum(rec) & 0xFF)))
            i += n
        f.write("S9030000FC\n")


def gas_final_image(mem):
    """Lays the GNU image's blocks over each other: addresses below 0x10000
    stand as they are, block k is loaded at 0x10000 * (k + 1) + address and
    overwrites what earlier blocks put there, as a later org does in
    cpu12asm."""
    final = {a: b for a, b in mem.items() if a < 0x10000}
    blocks = sorted({a >> 16 for a in mem if a >= 0x10000})
    for k in blocks:
        for a, b in mem.items():
            if a >> 16 == k:
                final[a & 0xFFFF] = b
    return final


def owners(workdir, name):
    """Address -> line of NAME.asm whose statement put the final byte there."""
    own = {}
    path = os.path.join(workdir, name + ".map")
    if not os.path.exists(path):
        return own
    with open(path) as f:
        rows = [tuple(map(int, l.split())) for l in f]
    for blk, addr, size, line in rows:      # in source order: later wins
        for a in range(addr, addr + size):
            own[a & 0xFFFF] = line
    return own


def compare(workdir, name, ours_s19, gas_srec, limit=12):
    """Compares the two images; returns (ok, text)."""
    ours = read_srec(ours_s19)
    gas = gas_final_image(read_srec(gas_srec))
    final = os.path.join(workdir, name + ".gas.s19")
    write_srec(final, gas)
    diffs = [a for a in sorted(set(ours) | set(gas)) if ours.get(a) != gas.get(a)]
    if not diffs:
        # a second opinion from the srecord tools
        p = subprocess.run(["srec_cmp", ours_s19, final], capture_output=True, text=True)
        if p.returncode != 0:
            return False, "srec_cmp disagrees: " + (p.stdout + p.stderr).strip()
        return True, "images agree (%d bytes)" % len(ours)
    own = owners(workdir, name)
    src = []
    with open(os.path.join(workdir, name + ".asm"), errors="replace") as f:
        src = f.read().split("\n")
    out = ["IMAGE MISMATCH: %d of %d addresses differ" % (len(diffs), len(gas))]
    shown = set()
    for a in diffs:
        line = own.get(a)
        key = line if line else -a
        if key in shown:
            continue
        shown.add(key)
        o = "%02X" % ours[a] if a in ours else "--"
        g = "%02X" % gas[a] if a in gas else "--"
        text = src[line - 1].strip() if line else "?"
        out.append("  $%04X cpu12asm %s gas %s   %s:%s: %s" % (a, o, g, name + ".asm", line, text))
        if len(shown) >= limit:
            break
    return False, "\n".join(out)


# ----- one input ----------------------------------------------------------
class Result:
    pass


def gas_cmds(name):
    return ([GAS, "-m68hc12", "-o", name + ".o", name + ".s"],
            [LD, "-m", "m68hc12elf", "--no-check-sections", "-T", name + ".ld",
             "-o", name + ".elf", name + ".o"],
            [OBJCOPY, "-O", "srec", name + ".elf", name + ".gas.srec"])


def measure(args, name, have_gas):
    wd = args.workdir
    meta = json.load(open(os.path.join(wd, name + ".json")))
    files = [name + ".asm", name + "_regs.inc"]
    r = Result()
    r.name = name
    r.meta = meta
    r.lines = meta["source_lines"]
    r.bytes = sum(os.path.getsize(os.path.join(wd, f)) for f in files)
    ours_cmd = [args.bin, name + ".asm"]
    floor_cmd = [args.floor] + files
    as_cmd, ld_cmd, oc_cmd = gas_cmds(name)
    t_ours, t_gas, t_floor, t_link = [], [], [], []
    r.rss_ours = r.rss_gas = 0
    r.diag = ""
    rounds = args.runs + (0 if args.smoke else 1)   # one warm-up round
    for i in range(rounds):
        t, rss, st, err = run(ours_cmd, wd, capture=(i == 0))
        if i == 0:
            r.status = st
            r.diag = err
        if i > 0 or args.smoke:
            t_ours.append(t)
        r.rss_ours = max(r.rss_ours, rss)
        if have_gas:
            t, rss, st, err = run(as_cmd, wd, capture=(i == 0))
            if st != 0:
                sys.exit("GNU as failed on %s:\n%s" % (name, err))
            if i > 0 or args.smoke:
                t_gas.append(t)
            r.rss_gas = max(r.rss_gas, rss)
        if not args.smoke:
            t, _, _, _ = run(floor_cmd, wd)
            if i > 0:
                t_floor.append(t)
    r.ours = statistics.median(t_ours)
    r.gas = statistics.median(t_gas) if t_gas else None
    r.floor = statistics.median(t_floor) if t_floor else None
    r.check = None
    if have_gas:
        tl = 0.0
        for c in (ld_cmd, oc_cmd):
            t, rss, st, err = run(c, wd, capture=True)
            if st != 0:
                sys.exit("%s failed on %s:\n%s" % (c[0], name, err))
            tl += t
        r.link = tl
        r.check = compare(wd, name, os.path.join(wd, name + ".s19"),
                          os.path.join(wd, name + ".gas.srec"))
    return r


def fmt_t(t):
    return "%8.1f" % (t * 1000) if t is not None else "       -"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--floor")
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("--no-gas", action="store_true")
    ap.add_argument("inputs", nargs="+")
    args = ap.parse_args()
    args.bin = os.path.abspath(args.bin)
    if args.floor:
        args.floor = os.path.abspath(args.floor)
    have_gas = not args.no_gas
    if not have_gas:
        print("GNU as (m68hc11-as) is not installed: skipping its timings and the image check")

    results = [measure(args, n, have_gas) for n in args.inputs]
    failed = False
    print()
    if args.smoke:
        for r in results:
            print("%s: %d lines, cpu12asm %.1f ms, exit status %d"
                  % (r.name, r.lines, r.ours * 1000, r.status))
    else:
        print("%-12s %9s %7s %9s %9s %9s %8s %8s %8s %8s %9s %9s"
              % ("input", "lines", "E", "cpu12asm", "GNU as", "I/O floor", "lines/s",
                 "x GNU", "x floor", "ns/line", "RSS ours", "RSS gas"))
        print("%-12s %9s %7s %9s %9s %9s %8s %8s %8s %8s %9s %9s"
              % ("", "", "", "ms", "ms", "ms", "M", "speed", "time", "", "MiB", "MiB"))
        for r in results:
            speed = r.lines / r.ours
            xg = "%8.1f" % (r.gas / r.ours) if r.gas else "       -"
            xf = "%8.2f" % (r.ours / r.floor) if r.floor else "       -"
            rg = "%9.1f" % (r.rss_gas / 1024) if r.rss_gas else "        -"
            print("%-12s %9d %7d %s  %s  %s %8.2f %s %s %8.0f %9.1f %s"
                  % (r.name, r.lines, r.meta["equs"], fmt_t(r.ours), fmt_t(r.gas),
                     fmt_t(r.floor), speed / 1e6, xg, xf, r.ours / r.lines * 1e9,
                     r.rss_ours / 1024, rg))
        print()
        by = {r.name: r for r in results}
        e50 = [by[n] for n in ("n10k_e50", "n100k_e50", "n1m_e50") if n in by]
        if len(e50) >= 2:
            per = ["%s %.0f ns" % (r.name, r.ours / r.lines * 1e9) for r in e50]
            ratio = (e50[-1].ours / e50[-1].lines) / (e50[0].ours / e50[0].lines)
            print("time per line: %s; %s / %s = %.2f (target <= 1.2)"
                  % (", ".join(per), e50[-1].name, e50[0].name, ratio))
        for big, small in (("n1m_e5000", "n1m_e50"), ("n100k_e5000", "n100k_e50")):
            if big in by and small in by:
                print("E = 5,000 / E = 50: %s / %s = %.2f (target <= 1.2)"
                      % (big, small, by[big].ours / by[small].ours))
                break
        if len(e50) >= 2:
            a, b = e50[0], e50[-1]
            du = b.meta["symbol_uses"] - a.meta["symbol_uses"]
            dr = (b.rss_ours - a.rss_ours) * 1024
            print("memory growth %s -> %s: %.0f bytes of RSS per added symbol use "
                  "(%d uses, %d labels at %s)"
                  % (a.name, b.name, dr / du if du else 0, b.meta["symbol_uses"],
                     b.meta["labels_count"], b.name))
        for r in results:
            if r.gas:
                print("%s: cpu12asm %.1fx the lines per second of GNU as (target >= 10), "
                      "%.2fx the I/O floor's time (target <= 3), RSS %.1f MiB vs %.1f MiB "
                      "(GNU ld + objcopy add %.1f ms)"
                      % (r.name, r.gas / r.ours, r.ours / r.floor if r.floor else 0,
                         r.rss_ours / 1024, r.rss_gas / 1024, r.link * 1000))
    print()
    for r in results:
        if r.status != 0:
            print("%s: cpu12asm exit status %d" % (r.name, r.status))
            failed = True
        if r.diag:
            n = r.diag.count("\n")
            print("%s: cpu12asm printed %d diagnostic lines (the program has no error):"
                  % (r.name, n))
            print("".join("  " + l + "\n" for l in r.diag.split("\n")[:12] if l))
            failed = True
        if r.check is not None:
            ok, text = r.check
            print("%s: %s" % (r.name, text))
            failed |= not ok
    if failed:
        print("\n*** FAILED: see above ***")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
