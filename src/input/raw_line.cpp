// What a physical line holds before substitution: the old trailing comment.
#include "input/raw_line.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "image/symtab.h"
#include "tables/directives.h"
#include "tables/opcode_tables.h"

namespace {
using line_scan::is_blank;
using line_scan::skip_blanks;
using line_scan::skip_word;
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The characters that end an operand, after which a comment may follow: the
// last two, for a register with auto increment or decrement (1,x+).
bool ends_value(char last) { return is_ident_char(last) || last == ')' || last == ']' || last == '\'' || last == '"'; }
bool ends_operand(char before2, char before, char last) {
    if (last == '+' || last == '-') return is_ident_char(before);
    // '*' after an operator, '#', ',' or nothing is the location counter
    // (`bra *`, `ldd #*`); after an operand it multiplies and wants more. A
    // '*' before it is an operand where it is the location counter itself
    // (`#2**` is 2 times the location counter, `#**` wants more).
    if (last == '*') {
        const bool before_is_value = before == '*' ? !ends_value(before2) : ends_value(before);
        return !before_is_value;
    }
    return ends_value(last);
}
// The directives that take no operand: after them a '*' starts the comment.
bool directive_takes_no_operand(std::string_view word) {
    if (const DirectiveWord* row = directive_of(word, DirectiveStage::READER))
        return row->directive == Directive::ELSE || row->directive == Directive::ENDIF ||
               row->directive == Directive::ENDM || row->directive == Directive::MEXIT;
    const DirectiveWord* row = directive_of(word, DirectiveStage::STATEMENT);
    return row && row->form == DirectiveForm::NOTHING;
}
}  // namespace

size_t old_comment_start(SymTab* table, std::string_view line) {
    constexpr size_t NONE = std::string_view::npos;
    const size_t size = line.size();
    // Most lines hold no '*' at all.
    if (size == 0 || line[0] == '*' || !std::memchr(line.data(), '*', size)) return NONE;
    size_t at = name_end(line.data(), line.size(), 0);  // a label
    if (at < size && line[at] == ':') at++;
    at = skip_blanks(line, at);
    if (at >= size || line[at] == '$') return NONE;
    // The reader's directives may be spelled with '#' (#include, #endif).
    const bool hash = line[at] == '#';
    if (hash) at++;
    size_t word = at;
    at = skip_word(line, at);
    if (at == word) return NONE;
    if (hash && !directive_of(line.substr(word, at - word), DirectiveStage::READER)) return NONE;
    // An indented label "word:".
    if (word > 0 && at < size && line[at] == ':') {
        word = skip_blanks(line, at + 1);
        at = skip_word(line, word);
        if (at == word) return NONE;
    }
    const std::string_view first_word = line.substr(word, at - word);
    const Symbol* macro = symtab_find(table, first_word);
    if (macro && macro->kind == SYM_MACRO) return NONE;
    const MnemonicEntry* entry =
        mnemonic_lookup(first_word.data(), first_word.size(), table && table->s12x ? Cpu::S12X : Cpu::HCS12);
    const bool is_instruction = entry && entry->mnemonic_class != CLS_DIRECTIVE;
    // After a directive that takes no operand, "* text" is a comment too.
    const bool bare_directive = !is_instruction && directive_takes_no_operand(first_word);
    const bool takes_no_operand = is_instruction ? entry->operand_count == 0 : bare_directive;
    char last = '\0';  // the last character of the operands so far
    char before_last = '\0';
    char before_before = '\0';
    if (same_ignoring_case(first_word, "fcc")) {
        const size_t open = skip_blanks(line, at);
        if (open >= size || line[open] == '\n') return NONE;
        const size_t close = line.find(line[open], open + 1);
        if (close == NONE) return NONE;
        at = close + 1;
        last = '"';
    }
    // A quote counts where it closes before the line ends.
    const size_t line_end = std::min(line.find('\n'), size);
    int depth = 0;
    for (size_t i = at; i < size; i++) {
        const char c = line[i];
        if (c == ';' || c == '\n' || c == '\r') return NONE;
        if (is_blank(c)) {
            const size_t next = skip_blanks(line, i);
            const bool complete =
                last == '\0' ? i == at && takes_no_operand
                              : ends_operand(before_before, before_last, last) && depth <= 0;
            if (complete && next + 1 < size && line[next] == '*' &&
                (is_letter(line[next + 1]) || (bare_directive && is_blank(line[next + 1]))))
                return i;
            i = next - 1;
            continue;
        }
        if (c == '"' || c == '\'') {
            const size_t close = line.find(c, i + 1);
            if (close < line_end) i = close;
        } else if (c == '(' || c == '[') {
            depth++;
        } else if (c == ')' || c == ']') {
            depth--;
        }
        before_before = before_last;
        before_last = last;
        last = c;
    }
    return NONE;
}
