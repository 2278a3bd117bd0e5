// The assembler as one C call, for the browser playground: the sources go in
// as texts, the outputs, the listing and the diagnostics come back as texts,
// and no file is read or written. The WebAssembly build's worker calls it;
// the native build has it too, for the tests.
//
// The run is that of the program given the first file alone (`cpu12asm -l
// FIRST`), with the program's bounds on text and macro expansion; every file
// can be included by its name. It never stops for time: the page ends a
// worker whose assembly runs too long.
//
// In a 32-bit WebAssembly build every field below is 4 bytes wide.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Cpu12asmFile {
    const char* name;  // NUL-terminated
    const char* text;  // size bytes, any content
    size_t size;
};

// Each text is size bytes from std::malloc (no terminator counted; null when
// empty or when memory ran out).
struct Cpu12asmText {
    char* data;
    size_t size;
};

struct Cpu12asmResult {
    int status;  // the program's exit status: 0 clean, 1 when an error was reported
    struct Cpu12asmText s19;
    struct Cpu12asmText sym;
    struct Cpu12asmText listing;
    struct Cpu12asmText diagnostics;  // as the program writes them to standard error
    // The image: how many bytes the program placed, and the lowest and the
    // highest address holding one (both 0 when it placed none).
    uint32_t image_bytes;
    uint32_t image_low;
    uint32_t image_high;
};

// Assembles files[0] with files[0..count) to be included; fills *result,
// which cpu12asm_result_free releases. Returns result->status. Without a file,
// the status is 1 and the diagnostics hold the program's usage line.
int cpu12asm_assemble(const struct Cpu12asmFile* files, size_t count, struct Cpu12asmResult* result);

void cpu12asm_result_free(struct Cpu12asmResult* result);

#ifdef __cplusplus
}
#endif
