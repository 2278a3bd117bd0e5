// Which bare words an assembly reads as symbols. A word of hexadecimal digits
// (ACC, Add2) is a number, a lone index register (X) the zero-offset form and
// A, B or D a register, unless the run defines a symbol of that spelling.
// Since a definition may stand below a use, an assembly notes every such word
// it read otherwise, and the driver assembles the run again with those the run
// defines taken as symbols. A leaf: it includes nothing of ours.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

struct WordReadings {
    // Given to the assembly: these words are symbols wherever they stand.
    std::unordered_set<std::string> as_symbols;
    // Noted by the assembly: words it read as a number or a register.
    std::unordered_set<std::string> read_otherwise;

    bool is_symbol(std::string_view word) const {
        return !as_symbols.empty() && as_symbols.count(std::string(word)) != 0;
    }
};
