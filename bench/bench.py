#!/usr/bin/env python3
"""Measures cpu12asm against GNU as and the I/O floor, and checks that both
assemblers produce the same image. Called by bench/run.sh."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys

GAS = "m68hc11-as"
LD = "m68hc11-ld"
OBJCOPY = "m68hc11-objcopy"


RUNNER = None   # bench/runone, built by run.sh


def run(cmd, cwd, capture=False):
    """Runs one command through the runner; returns (wall seconds, peak RSS
    in KiB, exit status, standard error text)."""
    if RUNNER is None:
        p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE if capture else subprocess.DEVNULL)
        return 0.0, 0, p.returncode, p.stderr.decode("latin-1") if capture else ""
    p = subprocess.run([RUNNER] + cmd, cwd=cwd, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE if capture else subprocess.DEVNULL)
    t, rss, st = p.stdout.split()
    err = p.stderr.decode("latin-1") if capture else ""
    return float(t), int(rss), int(st), err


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


def load_map(workdir, name):
    """Rows (block, address, size, line of NAME.asm) of every statement."""
    path = os.path.join(workdir, name + ".map")
    with open(path) as f:
        return [tuple(map(int, l.split())) for l in f]


def diff_images(ours, gas, rows, src, name, limit=12):
    """Compares two {address: byte} images; returns (ok, text). rows are the
    map rows of the statements that made gas's image, in source order."""
    diffs = [a for a in sorted(set(ours) | set(gas)) if ours.get(a) != gas.get(a)]
    if not diffs:
        return True, ""
    own = {}
    for blk, addr, size, line in rows:
        for a in range(addr, addr + size):
            own[a & 0xFFFF] = line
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
        out.append("  $%04X cpu12asm %s gas %s   %s.asm:%s: %s" % (a, o, g, name, line, text))
        if len(shown) >= limit:
            break
    return False, "\n".join(out)


def srec_cmp(a, b):
    """A second opinion from the srecord tools."""
    p = subprocess.run(["srec_cmp", a, b], capture_output=True, text=True)
    return p.returncode == 0, (p.stdout + p.stderr).strip()


def check(workdir, name, meta, binary):
    """Checks cpu12asm's image against GNU as's; returns (ok, text).

    A program of one code block is compared as a whole. A larger one reuses
    the code region with each block, and cpu12asm patches every block's
    references after the last source, over whatever later blocks put there,
    so its final image is no overlay that GNU as can make. Such a program is
    checked block by block instead: the lines before the first block, one
    block (the vectors with the last) and an end are assembled as a program
    of their own, and compared with that block's section of the GNU image."""
    gas_all = read_srec(os.path.join(workdir, name + ".gas.srec"))
    with open(os.path.join(workdir, name + ".asm"), errors="replace") as f:
        src = f.read().split("\n")
    rows = load_map(workdir, name)
    nblk = meta["blocks"]
    vec = {a: b for a, b in gas_all.items() if a < 0x10000}
    if nblk == 1:
        gas = dict(vec)
        gas.update({a & 0xFFFF: b for a, b in gas_all.items() if a >> 16 == 1})
        ours_s19 = os.path.join(workdir, name + ".s19")
        ok, text = diff_images(read_srec(ours_s19), gas, rows, src, name)
        if not ok:
            return False, text
        final = os.path.join(workdir, name + ".gas.s19")
        write_srec(final, gas)
        ok, text = srec_cmp(ours_s19, final)
        if not ok:
            return False, "srec_cmp disagrees: " + text
        return True, "images agree (%d bytes)" % len(gas)
    prefix = src[:meta["prefix_lines"]]
    v0, v1 = meta["vector_lines"]
    total = 0
    bad = []
    for k, (b0, b1) in enumerate(meta["block_lines"]):
        last = k == nblk - 1
        lines = prefix + src[b0 - 1:b1] + (src[v0 - 1:v1] if last else []) + ["        end", ""]
        chk = "%s_blk%d" % (name, k)
        with open(os.path.join(workdir, chk + ".asm"), "w") as f:
            f.write("\n".join(lines))
        _, _, st, err = run([binary, chk + ".asm"], workdir, capture=True)
        if st != 0 or err:
            bad.append("%s.asm: exit status %d, diagnostics:\n%s" % (chk, st, err[:2000]))
            continue
        gas = dict(vec) if last else {}
        gas.update({a & 0xFFFF: b for a, b in gas_all.items() if a >> 16 == k + 1})
        ours_s19 = os.path.join(workdir, chk + ".s19")
        ok, text = diff_images(read_srec(ours_s19), gas,
                               [r for r in rows if r[0] == k or (last and r[0] == -1)],
                               src, name)
        if ok:
            final = os.path.join(workdir, chk + ".gas.s19")
            write_srec(final, gas)
            ok, text = srec_cmp(ours_s19, final)
            text = "srec_cmp disagrees: " + text
        if not ok:
            bad.append("block %d (%s.asm): %s" % (k, chk, text))
        else:
            for f in (chk + ".asm", chk + ".s19", chk + ".sym", chk + ".gas.s19"):
                os.remove(os.path.join(workdir, f))
        total += len(gas)
    if bad:
        return False, "\n".join(bad[:4])
    return True, "images agree, block by block (%d blocks, %d bytes)" % (nblk, total)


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
        r.check = check(wd, name, meta, args.bin)
    return r


def measure_empty(args):
    """The fixed cost of a run: cpu12asm on an empty source against /bin/true,
    alternating, median of more rounds than the inputs get (each is short)."""
    true = shutil.which("true") or "/bin/true"
    wd = args.workdir
    path = os.path.join(wd, "empty.asm")
    open(path, "w").close()
    t_ours, t_true = [], []
    for i in range(max(args.runs * 4, 20) + 1):
        t, _, _, _ = run([args.bin, "empty.asm"], wd)
        u, _, _, _ = run([true], wd)
        if i > 0:
            t_ours.append(t)
            t_true.append(u)
    return statistics.median(t_ours), statistics.median(t_true)


def verdict(ok):
    return "met" if ok else "MISSED"


def fmt_t(t):
    return "%8.1f" % (t * 1000) if t is not None else "       -"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--floor")
    ap.add_argument("--runner")
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("--no-gas", action="store_true")
    ap.add_argument("inputs", nargs="+")
    args = ap.parse_args()
    global RUNNER
    args.bin = os.path.abspath(args.bin)
    if args.runner:
        RUNNER = os.path.abspath(args.runner)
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
            print("time per line: %s; %s / %s = %.2f (target <= 1.2: %s)"
                  % (", ".join(per), e50[-1].name, e50[0].name, ratio, verdict(ratio <= 1.2)))
        for big, small in (("n1m_e5000", "n1m_e50"), ("n100k_e5000", "n100k_e50")):
            if big in by and small in by:
                q = by[big].ours / by[small].ours
                print("E = 5,000 / E = 50: %s / %s = %.2f (target <= 1.2: %s)"
                      % (big, small, q, verdict(q <= 1.2)))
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
            parts = []
            # The targets: at 1M lines 10 times GNU as's speed and at most 3
            # times the I/O floor's time, at 10k lines 5 times GNU as's speed;
            # at every size at most half of GNU as's peak memory.
            million = r.name.startswith("n1m")
            speed_target = 10 if million else 5 if r.name.startswith("n10k") else None
            if r.gas:
                x = r.gas / r.ours
                if speed_target:
                    parts.append("%.1fx the lines per second of GNU as (target >= %d: %s)"
                                 % (x, speed_target, verdict(x >= speed_target)))
                else:
                    parts.append("%.1fx the lines per second of GNU as" % x)
            if r.floor:
                x = r.ours / r.floor
                if million:
                    parts.append("%.2fx the I/O floor's time (target <= 3: %s)" % (x, verdict(x <= 3)))
                else:
                    parts.append("%.2fx the I/O floor's time" % x)
            if r.rss_gas:
                parts.append("peak RSS %.1f MiB vs GNU as %.1f MiB (target <= half: %s)"
                             % (r.rss_ours / 1024, r.rss_gas / 1024,
                                verdict(r.rss_ours * 2 <= r.rss_gas)))
                parts.append("GNU ld + objcopy take another %.1f ms" % (r.link * 1000))
            print("%s: cpu12asm %s" % (r.name, "; ".join(parts)))
        empty = measure_empty(args)
        if empty:
            ours, true = empty
            print("empty source: cpu12asm %.2f ms, /bin/true %.2f ms: %.2fx (target <= 2: %s)"
                  % (ours * 1000, true * 1000, ours / true, verdict(ours <= 2 * true)))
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
