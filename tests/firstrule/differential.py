#!/usr/bin/env python3
"""The first rule of the language work, checked at random: a program that an
earlier build assembles without any diagnostic must give the same S-records,
symbol listing, diagnostics and status with the build under test.

    python3 tests/firstrule/differential.py --old OLD_BIN --new NEW_BIN --programs N [--seed S]

The programs use the forms the language always had, with the words of the
newer dialect forms (MACRO, ENDM, MEXIT, ALIGN, EVEN, OFFSET, SECTION, PCR
and the short accumulator spellings) as labels, equ names and operands, in
comments and in text: where such a program assembles cleanly today, the
newer forms must leave it alone.
Prints each difference with its program; exit status 0 when all agree."""
import argparse
import multiprocessing
import os
import random
import subprocess
import sys
import tempfile

NEW_WORDS = ["macro", "MACRO", "Macro", "endm", "ENDM", "mend", "MEND", "mexit", "MEXIT", "align", "ALIGN",
             "even", "EVEN", "offset", "OFFSET", "section", "SECTION", "pcr", "PCR", "lda", "ldb", "sta", "stb",
             "ora", "orb", "LDA", "STB"]
LABELS = ["start", "loop", "tbl", "data", "count", "done", "buf", "x1", "zz"]
EQUS = ["SIZE", "PORT", "MASK", "LIMIT"]


def number(rng):
    return rng.choice(["$%02X" % rng.randrange(256), "%d" % rng.randrange(300), "%%%s" % format(rng.randrange(16), "b"),
                       "$%04X" % rng.randrange(0x8000, 0x10000), "'%s'" % rng.choice("AZaz09")])


def byte_number(rng):
    """A number within a data byte's range: fcb of 256 or more warns now."""
    return rng.choice(["$%02X" % rng.randrange(256), "%d" % rng.randrange(256), "%%%s" % format(rng.randrange(16), "b"),
                       "'%s'" % rng.choice("AZaz09")])


def equ_number(rng):
    """An equ's value: as number(), short of $FFFC, so that `ldd #NAME+3` stays within 16 bits."""
    text = number(rng)
    return "$FFF0" if text.startswith("$") and len(text) == 5 and int(text[1:], 16) > 0xFFF0 else text


def line(rng, names, equs):
    """One line of a form that assembles, the new words used as names in it.
    Text in quotes holds no equ name: one there is replaced with a warning."""
    n = rng.choice(names)
    w = rng.choice(NEW_WORDS)
    text_words = [x for x in NEW_WORDS if x not in equs]
    text_names = [x for x in names if x not in equs] or text_words
    forms = [
        lambda: "\tldaa #%s" % number(rng),
        lambda: "\tldaa %s" % n,
        lambda: "\tstaa %s,x" % n,
        lambda: "\tjmp %s" % n,
        lambda: "\tjsr %s" % n,
        lambda: "\tfdb %s,%s" % (n, number(rng)),
        lambda: "\tfcb %s" % byte_number(rng),
        lambda: "\tldd #%s+%d" % (n, rng.randrange(4)),
        lambda: "\tldd #%s-%d" % (n, rng.randrange(4)),
        lambda: "\tldaa %d,pc" % rng.randrange(-20, 300),
        lambda: "\tldaa [%d,pc]" % rng.randrange(0, 300),
        lambda: "\tldx %s,y" % rng.choice(["0", "5", "$10", "-3", "200", "$7000"]),
        lambda: "\tleax %s,sp" % rng.choice(["1", "-16", "15", "255", "1000"]),
        lambda: "\tldaa #%s&%s|%s" % (number(rng), number(rng), number(rng)),
        lambda: "\tfcc \"%s \\1 %s\"" % (rng.choice(text_words), rng.choice(text_names)),
        lambda: "\tfcb '%s'" % rng.choice("AZ"),
        lambda: "\tbset %s,#%s" % (number(rng), number(rng)),
        lambda: "\tmovb #1,%s" % n,
        lambda: "\tnop ; %s %s" % (w, n),
        lambda: "* %s comment %s" % (w, n),
        lambda: "\tswi",
        lambda: "\trts",
    ]
    return rng.choice(forms)()


def program(seed):
    rng = random.Random(seed)
    labels = [x for x in LABELS + NEW_WORDS if rng.random() < 0.35] or ["start"]
    equs = [x for x in EQUS + NEW_WORDS if x not in labels and rng.random() < 0.2]
    lines = ["\torg $1000"]
    lines += ["%s\tequ %s" % (e, equ_number(rng)) for e in equs if rng.random() < 0.5]
    body = [line(rng, labels + equs, equs) for _ in range(rng.randrange(3, 16))]
    # Labels defined between the statements (some above their uses, some below).
    for label in labels:
        body.insert(rng.randrange(len(body) + 1), rng.choice(["%s\tnop", "%s:", "%s\tfcb 1", "%s\trmb 2", "%s fdb %s" % ("%s", rng.choice(labels))]) % label)
    lines += body
    lines += ["%s\tequ %s" % (e, equ_number(rng)) for e in equs if ("%s\tequ" % e) not in "\n".join(lines)]
    if rng.random() < 0.3:
        lines += ["$macro M%d" % seed, "\tldaa #%1", "\tfdb %s" % rng.choice(labels), "$macroend", "\tM%d 5" % seed]
    return "\n".join(lines) + "\n"


def run(binary, directory, text):
    path = os.path.join(directory, "p.asm")
    with open(path, "w") as f:
        f.write(text)
    for ext in (".s19", ".sym"):
        try:
            os.remove(os.path.join(directory, "p" + ext))
        except FileNotFoundError:
            pass
    r = subprocess.run([binary, "p.asm"], cwd=directory, capture_output=True, timeout=20)
    outputs = []
    for ext in (".s19", ".sym"):
        try:
            with open(os.path.join(directory, "p" + ext), "rb") as f:
                outputs.append(f.read())
        except FileNotFoundError:
            outputs.append(None)
    return r.returncode, r.stderr, outputs


def check(args):
    old, new, seeds = args
    problems = []
    clean = 0
    with tempfile.TemporaryDirectory() as directory:
        for seed in seeds:
            text = program(seed)
            old_result = run(old, directory, text)
            if old_result[0] != 0 or old_result[1]:
                continue
            clean += 1
            new_result = run(new, directory, text)
            if new_result != old_result:
                problems.append((seed, text, old_result, new_result))
    return clean, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--old", required=True)
    parser.add_argument("--new", required=True)
    parser.add_argument("--programs", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    a = parser.parse_args()
    a.old, a.new = os.path.abspath(a.old), os.path.abspath(a.new)
    seeds = list(range(a.seed, a.seed + a.programs))
    chunks = [(a.old, a.new, seeds[i::a.jobs]) for i in range(a.jobs)]
    with multiprocessing.Pool(a.jobs) as pool:
        results = pool.map(check, chunks)
    clean = sum(c for c, _ in results)
    problems = [p for _, ps in results for p in ps]
    for seed, text, old_result, new_result in problems[:20]:
        print("== program %d differs (the earlier build assembles it cleanly):\n%s" % (seed, text))
        print("   earlier: status %d, %r" % (old_result[0], old_result[2][0]))
        print("   now:     status %d, %r\n   %s" % (new_result[0], new_result[2][0], new_result[1].decode(errors="replace")))
    print("first rule: %d programs, %d assembled cleanly by the earlier build, %d differ" %
          (a.programs, clean, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
