#!/usr/bin/env bash
# Builds the browser playground into web/dist/: index.html (the page, with
# its example programs), cpu12asm.js (the WebAssembly loader, which is
# also the page's worker) and cpu12asm.wasm (the library). Needs Debian's
# emscripten package; nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
need_packages emscripten cmake make python3
# emcc's JavaScript optimiser loads the acorn parser that Debian installs there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

root="$PWD"
build=build-web
dist=web/dist
# Debian's emscripten ships libc++ 14: web/compat fills what it lacks of C++20
# (-idirafter: a library that has the header uses its own).
flags="-idirafter $root/web/compat -fexceptions"
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCPU12ASM_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target cpu12core -j"$(nproc)"

mkdir -p "$dist"
# Exceptions stay on: running out of memory is reported as the program does.
# Memory grows up to 2 GiB, past which the run reports "Out of memory.".
em++ -O3 -fexceptions "$build/libcpu12core.a" -o "$dist/cpu12asm.js" --no-entry \
    -sENVIRONMENT=worker -sEXPORTED_FUNCTIONS=_cpu12asm_assemble,_cpu12asm_result_free,_malloc,_free \
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB -sEXIT_RUNTIME=0 \
    --post-js web/worker.js

# The page: its style and script inline, the examples' files as JSON.
python3 - "$dist/index.html" <<'EOF'
import json
import sys

def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()

def inline(text):
    # Nothing in the text may close the element it stands in.
    return text.replace("</", "<\\/")

page = read("web/index.html")
# The examples menu: the README's example first (what the page starts with
# and "Reset to example" brings back), the first file of each assembled.
examples = [
    ("blink", "Blink an LED (the README's example)", ["examples/blink.asm", "examples/regs.inc"]),
    ("delay", "A calibrated delay loop", ["web/examples/delay.asm"]),
    ("table", "Table lookups", ["web/examples/table.asm"]),
    ("vectors", "Interrupt vectors and a timer handler", ["web/examples/vectors.asm"]),
    ("s12x", "S12X instructions", ["web/examples/s12x.asm"]),
]
menu = [{"id": key, "title": title, "files": [{"name": path.rsplit("/", 1)[-1], "text": read(path)} for path in paths]}
        for key, title, paths in examples]
parts = {
    '<link rel="stylesheet" href="playground.css">': "<style>\n" + read("web/playground.css") + "</style>",
    '<script src="playground.js"></script>': "<script>\n" + inline(read("web/playground.js")) + "</script>",
    "@EXAMPLE_FILES@": inline(json.dumps(menu)),
}
for marker, text in parts.items():
    if marker not in page:
        sys.exit("web/index.html lacks " + marker)
    page = page.replace(marker, text)
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write(page)
EOF
echo "Wrote $dist/index.html, $dist/cpu12asm.js and $dist/cpu12asm.wasm"
