// The line scanner's readers that are not inline, and the caret diagnostic.
#include "syntax/parser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/program.h"
#include "image/symtab.h"
#include "syntax/operand_record.h"
#include "tables/opcode_tables.h"

namespace {

// The character at i, or 0 past the end of the line.
inline char char_at(const Parser* parser, size_t i) { return i < parser->buf.size() ? parser->buf[i] : '\0'; }
inline bool at_text_end(const Parser* parser, size_t i) { return i >= parser->buf.size(); }

// Reports at a given scan position, then leaves the scan position at `resume`.
void parser_error_at(Parser* parser, size_t at, const std::string& message, size_t resume) {
    parser->ptr = at;
    parser_error(parser, message);
    parser->ptr = resume;
}
}  // namespace

std::unique_ptr<Parser> parser_new(Program* program) {
    auto parser = std::make_unique<Parser>();
    parser->program = program;
    parser->diag = program ? program->diag : nullptr;
    parser->words = program && program->symtab ? &program->symtab->words : nullptr;
    return parser;
}

namespace {
// " (ldaa in the first column is a label; indent instructions)" when the
// line's first-column label is a mnemonic or a directive, else "".
std::string first_column_hint(const Parser* parser) {
    const size_t length = parser->first_column_label;
    const std::string& buf = parser->buf;
    if (length == 0 || length > buf.size() || (length < buf.size() && buf[length] == ':')) return "";
    const MnemonicEntry* entry = mnemonic_lookup(buf.data(), length, parser->cpu);
    if (!entry) return "";
    const char* kind = entry->mnemonic_class == CLS_DIRECTIVE ? "directives" : "instructions";
    return " (" + buf.substr(0, length) + " in the first column is a label; indent " + kind + ")";
}
}  // namespace

void parser_error(Parser* parser, const std::string& message) {
    if (parser->first_column_label == 0) {
        report_caret(parser_site(parser), message);
        return;
    }
    report_caret(parser_site(parser), message + first_column_hint(parser));
}

std::string text_found(const Parser* parser, size_t at) {
    constexpr size_t SHOWN_MAX = 40;
    const std::string& buf = parser->buf;
    if (at >= buf.size()) return "";
    size_t end = word_end(buf, at);
    if (end == at)
        while (end < buf.size() && buf[end] != ' ' && buf[end] != '\t' && buf[end] != ',' && buf[end] != '\n' &&
               buf[end] != '\r')
            end++;
    if (end == at) end = at + 1;
    if (end - at > SHOWN_MAX) return buf.substr(at, SHOWN_MAX) + "...";
    return buf.substr(at, end - at);
}

char char_before(const Parser* parser, size_t at) {
    const std::string& buf = parser->buf;
    at = std::min(at, buf.size());
    while (at > 0 && (buf[at - 1] == ' ' || buf[at - 1] == '\t')) at--;
    return at > 0 ? buf[at - 1] : '\0';
}


namespace {
// Where split_comment cuts the line: at the first ';' at or after `from`, or
// else at its first newline, unless a ';' follows that newline. `comment` tells
// whether the cut is at a ';'; npos when there is nothing to cut.
size_t comment_cut(const std::string& buf, size_t from, bool& comment) {
    // A ';' after the newline still counts, so the first ';' is the cut
    // wherever the newline is.
    comment = true;
    size_t cut = buf.find(';', from);
    if (cut != std::string::npos) return cut;
    comment = false;
    return buf.find('\n', from);
}

}  // namespace


std::optional<std::string> split_comment(Parser* parser) {
    std::string& buf = parser->buf;
    bool comment = false;
    size_t cut = comment_cut(buf, parser->ptr, comment);
    if (cut == std::string::npos) return std::nullopt;
    std::optional<std::string> text;
    if (comment) text = buf.substr(cut + 1);
    buf.resize(cut);
    return text;
}

bool eat_label(Parser* parser, std::string& out) {
    size_t end = word_end(parser->buf, parser->ptr);
    if (end == parser->ptr) {
        out.clear();
        return false;
    }
    out.assign(parser->buf, parser->ptr, end - parser->ptr);
    parser->ptr = end;
    return true;
}

bool eat_keyword(Parser* parser, const char* word) {
    skip_space(parser);
    size_t length = std::strlen(word);
    if (parser->buf.size() - parser->ptr < length) return false;
    if (!same_ignoring_case(std::string_view(parser->buf).substr(parser->ptr, length), word)) return false;
    if (is_ident_char(char_at(parser, parser->ptr + length))) return false;
    parser->ptr += length;
    return true;
}


bool eat_string(Parser* parser, std::string& out) {
    skip_space(parser);
    size_t quote = parser->ptr;
    if (char_at(parser, quote) != '"' || at_text_end(parser, quote)) return false;
    size_t i = quote + 1;
    out.clear();
    // A NUL ends the text of a literal, as it ends a C string: the literal is unterminated.
    while (!at_text_end(parser, i) && parser->buf[i] != '"' && parser->buf[i] != '\n' && parser->buf[i] != '\0')
        out.push_back(parser->buf[i++]);
    if (!at_text_end(parser, i) && parser->buf[i] == '"') {
        parser->ptr = i + 1;
        return true;
    }
    parser_error_at(parser, quote, "Unterminated string", i);
    return true;
}

bool eat_char_literal(Parser* parser, char& out) {
    skip_space(parser);
    size_t quote = parser->ptr;
    if (at_text_end(parser, quote) || parser->buf[quote] != '\'') return false;
    size_t i = quote + 1;
    while (!at_text_end(parser, i) && parser->buf[i] != '\'' && parser->buf[i] != '\n' && parser->buf[i] != '\0') i++;
    size_t count = i - quote - 1;
    char first = count > 0 ? parser->buf[quote + 1] : ' ';
    out = first;
    if (!at_text_end(parser, i) && parser->buf[i] == '\'') {
        if (count > 1) parser_error_at(parser, quote, "Expected since character in single quotes", i + 1);
        else parser->ptr = i + 1;
        return true;
    }
    parser_error_at(parser, quote, "Unterminated character literal", i);
    return true;
}

int register_at(const std::string& buf, size_t at, size_t& length) {
    const size_t size = buf.size();
    if (at >= size) return REG_NONE;
    const char* text = buf.data() + at;
    const size_t room = size - at;
    const char first = ascii_upper(text[0]);
    if (room < 2 || !continues_name(text[1])) {
        length = 1;
        switch (first) {
        case 'A': return REG_A;
        case 'B': return REG_B;
        case 'D': return REG_D;
        case 'X': return REG_X;
        case 'Y': return REG_Y;
        default: return REG_NONE;
        }
    }
    const char second = ascii_upper(text[1]);
    if (room < 3 || !continues_name(text[2])) {
        length = 2;
        if (first == 'S' && second == 'P') return REG_SP;
        if (first == 'P' && second == 'C') return REG_PC;
        return REG_NONE;
    }
    if (room > 3 && continues_name(text[3])) return REG_NONE;
    length = 3;
    return first == 'C' && second == 'C' && ascii_upper(text[2]) == 'R' ? REG_CCR : REG_NONE;
}

bool eat_symbol_expr(Parser* parser, std::string& out) {
    skip_space(parser);
    const size_t start = parser->ptr;
    const size_t end = symbol_expr_end(parser->buf, start);
    if (end == start) return false;
    out.assign(parser->buf, start, end - start);
    parser->ptr = end;
    return true;
}

bool eat_number(Parser* parser, int32_t& out) {
    skip_space(parser);
    size_t end = 0;
    if (!read_number(parser, parser->ptr, out, end)) return false;
    parser->ptr = end;
    return true;
}

bool word_stays_number(Parser* parser, size_t at, size_t end) {
    const std::string_view word(parser->buf.data() + at, end - at);
    if (parser->words->is_symbol(word)) return false;
    note_word_read_otherwise(parser, word, false);
    return true;
}

void note_word_read_otherwise(Parser* parser, std::string_view word, bool as_register) {
    if (!parser->words) return;
    // From the first such reading on, this assembly's diagnostics may be replaced.
    if (parser->diag) hold_diagnostics(*parser->diag);
    auto& noted = parser->words->read_otherwise;
    if (noted.find(std::string(word)) == noted.end())
        noted.emplace(std::string(word), WordUse{parser->file, parser->line_no, as_register, noted.size()});
}

void note_word_taken_as_symbol(Parser* parser, std::string_view word) {
    if (!parser->words) return;
    if (parser->diag) hold_diagnostics(*parser->diag);
    parser->words->taken_as_symbols.emplace(word);
}

