#!/usr/bin/env python3
"""Fails when the includes of src/ break the stages' order or form a cycle.

src/ has one folder per stage, each including only its own folder and the
stages below it:

    app -> encode -> input -> expand, syntax -> image -> tables -> base

(expand and syntax stand side by side and include neither the other). A
module is a .h/.cpp pair, named by its path under src/; module A depends on
B when either file of A includes B's header. The one cycle the design allows
is image/program <-> image/symtab (the image records references in the table,
the table's listing and resolution read the image). The leaves include
nothing of ours, and only the web entry point includes app/driver.h (besides
main, the tests and the fuzz target)."""
import os
import re
import sys

RANK = {"base": 0, "tables": 1, "image": 2, "syntax": 3, "expand": 3, "input": 4, "encode": 5, "app": 6}
ALLOWED = {frozenset({"image/program", "image/symtab"})}
LEAVES = ("base/diag", "base/text", "base/hash_index", "base/expr", "image/word_readings")

src = sys.argv[1]
deps = {}
problems = []
for folder in sorted(os.listdir(src)):
    path = os.path.join(src, folder)
    if not os.path.isdir(path):
        problems.append("%s stands outside the stage folders" % folder)
        continue
    if folder not in RANK:
        problems.append("%s/ is no stage folder" % folder)
        continue
    for name in sorted(os.listdir(path)):
        stem, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp"):
            continue
        module = folder + "/" + stem
        text = open(os.path.join(path, name)).read()
        for included in re.findall(r'^#include "([^"]+)"', text, re.M):
            target = os.path.splitext(included)[0]
            there = target.split("/")[0]
            if not os.path.exists(os.path.join(src, included)):
                problems.append("%s includes %s, which is no file of src/" % (name, included))
                continue
            if there != folder and (RANK.get(there, 99) >= RANK[folder]):
                problems.append("%s/%s includes %s: a stage includes only the stages below it" % (folder, name, included))
            if stem != "main" and target != module:
                deps.setdefault(module, set()).add(target)
        deps.setdefault(module, set())

for leaf in LEAVES:
    if leaf not in deps:
        problems.append("the leaf %s is missing" % leaf)
    elif deps[leaf]:
        problems.append("%s is a leaf but includes %s" % (leaf, ", ".join(sorted(deps[leaf]))))
for module, targets in deps.items():
    if "app/driver" in targets and module != "app/web_api":
        problems.append("%s includes app/driver.h" % module)


def reaches(start, goal, skip):
    seen, todo = set(), [start]
    while todo:
        here = todo.pop()
        for nxt in deps.get(here, ()):
            if frozenset({here, nxt}) in skip:
                continue
            if nxt == goal:
                return True
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return False


for module in sorted(deps):
    if reaches(module, module, ALLOWED):
        problems.append("%s is on an include cycle" % module)
for problem in problems:
    print("include graph:", problem)
sys.exit(1 if problems else 0)
