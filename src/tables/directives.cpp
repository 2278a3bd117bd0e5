// The table of directive words and their lookup.
#include "tables/directives.h"

#include "base/text.h"

namespace {
using D = Directive;
using F = DirectiveForm;
constexpr DirectiveStage S = DirectiveStage::STATEMENT;
constexpr DirectiveStage R = DirectiveStage::READER;

constexpr DirectiveWord DIRECTIVES[] = {
    // the words the language always had (equ acts behind a label)
    {"equ", D::EQU, S, F::AS_EVER},
    {"org", D::ORG, S, F::AS_EVER},
    {"rmb", D::RESERVE, S, F::AS_EVER, 1},
    {"fcb", D::BYTES, S, F::AS_EVER},
    {"fdb", D::WORDS, S, F::AS_EVER},
    {"end", D::END, S, F::AS_EVER},
    // other spellings of data and reservations
    {"ds", D::RESERVE, S, F::VALUE, 1},
    {"ds.b", D::RESERVE, S, F::VALUE, 1},
    {"ds.w", D::RESERVE, S, F::VALUE, 2},
    {"ds.l", D::RESERVE, S, F::VALUE, 4},
    {"db", D::BYTES, S, F::BYTE_VALUES},
    {"dc.b", D::BYTES, S, F::BYTE_VALUES},
    {"dw", D::WORDS, S, F::VALUES},
    {"dc.w", D::WORDS, S, F::VALUES},
    {"dc.l", D::LONGS, S, F::VALUES},
    {"fcc", D::FCC, S, F::TEXT},
    {"fail", D::FAIL, S, F::STRING},
    // words of other tools that do nothing here
    {"xdef", D::IGNORED, S, F::ANY},
    {"xref", D::IGNORED, S, F::ANY},
    {"xrefb", D::IGNORED, S, F::ANY},
    {"absentry", D::IGNORED, S, F::ANY},
    {"list", D::IGNORED, S, F::ANY},
    {"nolist", D::IGNORED, S, F::ANY},
    {"page", D::IGNORED, S, F::ANY},
    {"title", D::IGNORED, S, F::ANY},
    {"nol", D::IGNORED, S, F::ANY},
    // layout
    {"align", D::ALIGN, S, F::VALUE},
    {"even", D::EVEN, S, F::NOTHING},
    {"offset", D::OFFSET, S, F::VALUE},
    {"section", D::SECTION, S, F::IN_OFFSET_BLOCK},
    // NAME MACRO: a definition in the common syntax begins
    {"macro", D::MACRO, S, F::NOTHING},
    // the reader's: inclusion and conditionals without '$', the end of a
    // macro definition and of an expansion
    {"include", D::INCLUDE, R, F::READER},
    {"ifdef", D::IFDEF, R, F::READER},
    {"ifndef", D::IFNDEF, R, F::READER},
    {"if", D::IF, R, F::READER},
    {"else", D::ELSE, R, F::READER},
    {"endif", D::ENDIF, R, F::READER},
    {"endm", D::ENDM, R, F::READER},
    {"mend", D::ENDM, R, F::READER},
    {"mexit", D::MEXIT, R, F::READER},
};
}  // namespace

const DirectiveWord* directive_of(std::string_view word, DirectiveStage stage) {
    if (word.size() < 2 || word.size() > 8) return nullptr;
    const char initial = static_cast<char>(word[0] | 0x20);
    for (const DirectiveWord& candidate : DIRECTIVES)
        if (candidate.stage == stage && candidate.word.size() == word.size() && candidate.word[0] == initial &&
            same_ignoring_case(word, candidate.word))
            return &candidate;
    return nullptr;
}

std::span<const DirectiveWord> directive_words() { return DIRECTIVES; }

std::optional<Cpu> cpu_directive(std::string_view statement, size_t at) {
    auto blank = [&](size_t i) { return statement[i] == ' ' || statement[i] == '\t'; };
    if (statement.size() < at + 4 || !same_ignoring_case(statement.substr(at, 3), "cpu") || !blank(at + 3))
        return std::nullopt;
    size_t name = at + 3;
    while (name < statement.size() && blank(name)) name++;
    size_t end = name;
    while (end < statement.size() && !blank(end) && statement[end] != '\r' && statement[end] != '\n') end++;
    for (size_t i = end; i < statement.size(); i++)
        if (!blank(i) && statement[i] != '\r' && statement[i] != '\n') return std::nullopt;
    const std::string_view word = statement.substr(name, end - name);
    if (same_ignoring_case(word, "s12x")) return Cpu::S12X;
    if (same_ignoring_case(word, "hcs12")) return Cpu::HCS12;
    return std::nullopt;
}

const char* cpu_name(Cpu cpu) { return cpu == Cpu::S12X ? "S12X" : "HCS12"; }
