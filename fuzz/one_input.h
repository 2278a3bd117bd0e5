// The in-process run of one fuzz input, shared by the fuzz target and the
// regression replay of the unit tests.
//
// An input is a main source, optionally followed by up to three further files.
// Each further file starts after a line that begins with "@@@@" and one flag
// character (the rest of that line, up to and including its newline, is skipped
// when the newline follows the flag at once). The files are named b.inc, c.inc
// and d.inc in order and, like the main source a.asm, are served from memory.
// Flags:
//   '+'  the file is also named on the command line (after a.asm and earlier ones)
//   '='  a.asm is named on the command line once more
//   '-'  a missing file is named on the command line
//   any other character: the file can only be reached through $include
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzFile {
    std::string name;
    std::string text;
};

struct FuzzCase {
    std::vector<FuzzFile> files;          // a.asm first
    std::vector<std::string> command_line;  // the names handed to the assembler
};

struct FuzzOutcome {
    std::string s19;
    std::string sym;
    std::string diagnostics;
    bool error_seen = false;
};

inline constexpr const char* FUZZ_FILE_MARKER = "\n@@@@";
// A run reads at most eight times its input's text (at least FUZZ_TEXT_FLOOR,
// at most FUZZ_TEXT_LIMIT), and its macro expansions produce at most as much.
inline constexpr uint64_t FUZZ_TEXT_FLOOR = uint64_t{4} << 10;
inline constexpr uint64_t FUZZ_TEXT_LIMIT = uint64_t{128} << 10;
inline constexpr uint64_t fuzz_text_limit(uint64_t input_size) {
    const uint64_t scaled = input_size * 8;
    return scaled < FUZZ_TEXT_FLOOR ? FUZZ_TEXT_FLOOR : scaled > FUZZ_TEXT_LIMIT ? FUZZ_TEXT_LIMIT : scaled;
}

FuzzCase fuzz_split_input(const uint8_t* data, size_t size);

// Assembles the case in a run of its own, with its outputs kept in memory, and
// returns what they hold together with the diagnostics.
FuzzOutcome fuzz_run_case(const FuzzCase& input);

// Runs the input once and aborts when the .s19 output lacks its terminator.
void fuzz_one_input(const uint8_t* data, size_t size);
