#!/usr/bin/env python3
"""Fails when the library holds writable data of its own: an object symbol in
.data or .bss (a global, a static, a guard variable of a function-local
static). Constant tables in .rodata and .data.rel.ro are fine, and so are the
compiler's own weak objects."""
import subprocess
import sys

table = subprocess.run(["objdump", "-t", sys.argv[1]], check=True, capture_output=True, text=True).stdout
problems = []
for line in table.splitlines():
    fields = line.split()
    if len(fields) < 5 or " O " not in line:
        continue
    section = next((f for f in fields if f.startswith(".")), "")
    writable = section in (".data", ".bss") or section.startswith((".data.", ".bss.", ".tbss", ".tdata"))
    if not writable or section.startswith(".data.rel.ro"):
        continue
    name = fields[-1]
    # The compiler's own: exception personality, type info, vtables, sanitizer markers.
    if name.startswith(("DW.ref.", "_ZTI", "_ZTS", "_ZTV", "__odr_asan", "__asan", "__ubsan")):
        continue
    problems.append("%s in %s" % (name, section))
for problem in problems:
    print("writable data:", problem)
sys.exit(1 if problems else 0)
