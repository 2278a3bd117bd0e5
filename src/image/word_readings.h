// Which bare words an assembly reads as symbols. A word of hexadecimal digits
// (ACC, Add2) is a number, a lone index register (X) the zero-offset form and
// A, B or D a register, unless the run defines a symbol of that spelling.
// Since a definition may stand below a use, an assembly notes every such word
// it read otherwise, and the driver assembles the run again with those the run
// defines taken as symbols. A, B or D alone where no register can stand is
// taken as a symbol at first; if the run defines none of that name, the run
// is assembled again with the word read as the register it was (an error).
// A symbol that a data byte item (fcb) names above its definition reads as the
// value of an equ at the end; when the run defines it as an equ of a string,
// the run is assembled again with the item taking the string's bytes, as the
// substitution of an equ above its use gives them.
// A symbolic index offset, or a value where only a number serves, that names
// a symbol above its definition is noted too; where the run's value makes it
// a number (a distance between labels, or an equ of a number where the
// reading is otherwise an error), the run is assembled again with the use
// reading that value, until the values settle.
// A leaf: it includes nothing of ours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Where a word was first read otherwise, and how.
struct WordUse {
    std::string file;
    int32_t line = 0;
    bool as_register = false;  // a register (else a number)
    size_t order = 0;          // how many words were noted before it
};

// What a use above a definition takes the run's value as.
enum class ForwardKind : uint8_t {
    OFFSET,     // an index offset of X, Y or SP: a distance within the 9-bit offsets
    PC_OFFSET,  // of PC or PCR: a distance (the offset), or else an equ's value (the target)
    VALUE,      // a number where nothing else serves (a trap number, a page): an equ of a number
    TARGET,     // a PC-relative target of a one-byte form: a label or an equ
};
// What the run makes of a value: the number, whether it is a distance (the
// labels and '*' it names cancel out), whether it names a label or '*' at
// all, and whether its first name is a label.
struct ForwardClass {
    int32_t value = 0;
    bool distance = false;
    bool placed = false;
    bool label = false;
    bool operator==(const ForwardClass&) const = default;
};
// Whether a use of that kind takes the value.
inline bool forward_accepts(ForwardKind kind, const ForwardClass& value) {
    switch (kind) {
    case ForwardKind::OFFSET: return value.distance && value.value >= -255 && value.value <= 254;
    case ForwardKind::PC_OFFSET: return value.distance || !value.label;
    case ForwardKind::VALUE: return !value.placed;
    case ForwardKind::TARGET: return !value.distance;
    }
    return false;
}
// A use of an expression, noted by the assembly in the order of such uses;
// its file's name is interned in the assembly's table.
struct ForwardUse {
    const std::string* file = nullptr;
    int32_t line = 0;
    int32_t expression = -1;  // the table's index of its expression
    ForwardKind kind = ForwardKind::OFFSET;
};
// The value such a use takes, at the same place in the order of the uses
// (given is false for a use that takes none).
struct ForwardValue {
    std::string file;
    int32_t line = 0;
    bool given = false;
    ForwardClass value;
    bool operator==(const ForwardValue&) const = default;
};
struct Symbol;

struct WordReadings {
    // Given to the assembly: these words are symbols wherever they stand.
    std::unordered_set<std::string> as_symbols;
    // Given to the assembly: A, B or D alone is the register (no symbol has its name).
    std::unordered_set<std::string> as_registers;
    // Noted by the assembly: words it read as a number or a register.
    std::unordered_map<std::string, WordUse> read_otherwise;
    // Noted by the assembly: A, B or D alone taken as a symbol.
    std::unordered_set<std::string> taken_as_symbols;
    // Given to the assembly: string equs that data byte items name above
    // their definition, with the text between the quotes.
    std::unordered_map<std::string, std::string> as_strings;
    // Noted by the assembly: names of data byte items read before any
    // definition of their symbol.
    std::unordered_set<std::string> bytes_read_early;
    // Given to the assembly: the values of names used above their
    // definitions (a name has one value wherever it is used), and of the
    // uses of expressions.
    std::unordered_map<std::string, ForwardClass> forward_names;
    std::vector<ForwardValue> forward_values;
    // Noted by the assembly: the symbols so used, with how (once for each
    // use), and the uses of expressions.
    std::vector<std::pair<const Symbol*, ForwardKind>> forward_symbols;
    std::vector<ForwardUse> forward_uses;

    bool is_symbol(std::string_view word) const {
        return !as_symbols.empty() && as_symbols.count(std::string(word)) != 0;
    }
};
