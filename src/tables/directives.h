// Every directive word of the language in one table: its spelling (any
// letter case), what it does, where it acts (the source reader, before
// substitution, or the statement loop), the form its operands must have for
// a newer spelling to act, and the bytes per count of a reservation. Adding
// a directive is a row here and a function where it acts. The $ directives
// of the preprocessor ($include, $if ...) are read by their own recogniser.
#pragma once

#include <cstdint>
#include <span>
#include <optional>
#include <string_view>

#include "tables/opcode_tables.h"

enum class Directive : uint8_t {
    NONE,
    // the statement loop's
    EQU, ORG, RESERVE, BYTES, WORDS, LONGS, FCC, END, FAIL, IGNORED, ALIGN, EVEN, OFFSET, SECTION, MACRO,
    // the source reader's
    INCLUDE, IFDEF, IFNDEF, IF, ELSE, ENDIF, ENDM, MEXIT,
};

enum class DirectiveStage : uint8_t { STATEMENT, READER };

// What must follow a newer spelling for it to act; where it does not, the
// line keeps the diagnostics it always had (the word was unknown).
enum class DirectiveForm : uint8_t {
    AS_EVER,          // a word the language always had: it acts whatever follows
    ANY,              // anything
    NOTHING,          // the end of the line
    VALUE,            // one value without symbols
    VALUES,           // values, separated by commas
    BYTE_VALUES,      // values, strings or texts in single quotes, separated by commas
    TEXT,             // a text between two equal delimiters
    STRING,           // a text in double quotes
    IN_OFFSET_BLOCK,  // anything, but only inside an OFFSET block
    READER,           // read by the source reader, which checks its own form
};

struct DirectiveWord {
    std::string_view word;
    Directive directive;
    DirectiveStage stage;
    DirectiveForm form;
    int32_t size = 0;  // bytes per count of a reservation
};

// The directive of that spelling acting at that stage, or null.
const DirectiveWord* directive_of(std::string_view word, DirectiveStage stage);
// Every row of the table (for spelling suggestions).
std::span<const DirectiveWord> directive_words();

// The CPU of a CPU directive at `at` of the statement (its comment cut off):
// the word CPU, blanks, then S12X or HCS12, in any letter case, and nothing
// but blanks after it; nullopt for any other text there.
std::optional<Cpu> cpu_directive(std::string_view statement, size_t at);
// The name a CPU directive gives the CPU: "S12X" or "HCS12".
const char* cpu_name(Cpu cpu);
