// The listing file: every source line once, in the order assembled, with its
// line number, the address of its first byte and its bytes as they are after
// resolution, then its text; a header where a source or an include begins
// and where it returns; macro expansions under their call, marked "+"; lines
// a conditional skipped marked "-"; after the lines, the symbols sorted by
// name with their values. The reader records the lines, the statement loop
// the bytes; the text is made after resolution. Each diagnostic of the run
// stands under the first line it names ("**** error: ..."); those that name
// no listed line stand after the lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/diag.h"

struct Program;

struct ListingLine {
    // CPU_BEGINS: a header naming the CPU the lines below it are assembled
    // for (text: its name), where a CPU directive switches, and where a file
    // begins on the S12X; a listing without one is the HCS12's throughout.
    enum Kind : uint8_t { SOURCE, EXPANSION, SKIPPED, FILE_BEGINS, FILE_RETURNS, CPU_BEGINS };
    Kind kind = SOURCE;
    int32_t line = 0;
    std::string text;  // the line as written (for a header: the file's name)
    bool placed = false;  // the statement has an address
    uint16_t address = 0;
    uint32_t length = 0;  // the bytes it placed from address on
};

struct Listing {
    std::vector<ListingLine> lines;
};

// A line read by the reader (its newline dropped).
void listing_add(Listing& listing, ListingLine::Kind kind, int32_t line, std::string_view text);
// The statement of the line added last placed `length` bytes from address.
void listing_place(Listing& listing, uint16_t address, uint32_t length);
// The listing's text, with the image's bytes after resolution, the run's
// diagnostics (in the order reported) and the symbols.
std::string listing_text(const Listing& listing, const Program* image,
                         const std::vector<ListedDiagnostic>& diagnostics = {});
