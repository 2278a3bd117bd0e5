// Spelling suggestions for a statement word that names nothing: the
// mnemonics, directives and macros of the run one or two edits away. Only the
// error path asks; the macro names it has seen are kept between questions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/opcode_tables.h"

struct SymTab;

// The macro names of one run seen so far, and how much comparing is left: a
// run with very many unknown words and macros stops suggesting macros rather
// than compare every word with every macro.
// The answers given since the macros last changed are kept by word: the
// same unknown word, as a macro's expansions repeat it, is compared once.
struct SpellingMemory {
    const SymTab* table = nullptr;
    size_t symbols_seen = 0;
    std::vector<std::string> macros;
    uint64_t comparisons_left = uint64_t{1} << 24;
    std::unordered_map<std::string, std::string> answers;
    size_t answered_macros = 0;         // macros.size() when the answers were given
    size_t answered_common_macros = 0;  // the table's common macros then
    Cpu answered_cpu = Cpu::HCS12;
};

// " (did you mean ldaa?)", " (did you mean ldaa or ldab?)" or "" when no word
// is near. Mnemonics and directives are compared in any letter case.
// For the HCS12, a word that names an S12X instruction is told how to switch
// instead: " (an S12X instruction: CPU S12X or --cpu=s12x)"; the S12X's
// instructions are suggested only for the S12X.
std::string spelling_suggestion(std::string_view word, const SymTab* table, SpellingMemory& memory,
                                Cpu cpu = Cpu::HCS12);
// The edit distance of a and b (insertions, deletions, substitutions and
// transpositions of neighbours) when it is at most 2, else 3.
int edit_distance_within_two(std::string_view a, std::string_view b, bool ignore_case);
