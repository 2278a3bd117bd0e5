#!/usr/bin/env python3
"""Fails when the modules of src/ include each other in a cycle.

A module is a .h/.cpp pair; module A depends on B when either file of A
includes B's header. The one cycle the design allows is Program <-> SymTab
(the image records references in the table, the table's listing and
resolution read the image)."""
import os
import re
import sys

ALLOWED = {frozenset({"Program", "SymTab"})}

src = sys.argv[1]
deps = {}
for name in os.listdir(src):
    module, ext = os.path.splitext(name)
    if ext not in (".h", ".cpp") or module == "main":
        continue
    text = open(os.path.join(src, name)).read()
    included = {os.path.splitext(m)[0] for m in re.findall(r'^#include "([^"]+)"', text, re.M)}
    deps.setdefault(module, set()).update(included - {module})

problems = []
leaves = ("diag", "text", "hash_index")
for leaf in leaves:
    if deps.get(leaf):
        problems.append("%s is a leaf but includes %s" % (leaf, ", ".join(sorted(deps[leaf]))))
# The web entry point runs whole assemblies, as main does.
for module, targets in deps.items():
    if "driver" in targets and module != "web_api":
        problems.append("%s includes driver.h" % module)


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
