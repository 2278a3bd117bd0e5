#include "Parser.h"

#include <algorithm>
#include <cstring>

#include "Operand.h"
#include "Program.h"
#include "opcode_tables.h"

namespace {

// The character at i, or 0 past the end of the line.
inline char char_at(const Parser* parser, size_t i) { return i < parser->buf.size() ? parser->buf[i] : '\0'; }
inline bool at_text_end(const Parser* parser, size_t i) { return i >= parser->buf.size(); }
inline bool is_hex_letter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

size_t word_end(const Parser* parser, size_t from) {
    const char* text = parser->buf.data();
    const size_t size = parser->buf.size();
    size_t i = from;
    while (i < size && is_ident_char(text[i])) i++;
    return i;
}

struct RegisterName {
    const char* name;
    int code;
};

// The word of `length` characters at text equals name, in any letter case.
bool word_is(const char* text, size_t length, const char* name) {
    size_t i = 0;
    for (; i < length; i++)
        if (name[i] == '\0' || ascii_upper(text[i]) != ascii_upper(name[i])) return false;
    return name[i] == '\0';
}

constexpr size_t REGISTER_NAME_MAX = 3;

template <size_t N>
bool eat_register(Parser* parser, int& out, const RegisterName (&set)[N]) {
    skip_space(parser);
    // Only as far as a register name could reach: a longer word names none.
    const char* text = parser->buf.data();
    const size_t limit = std::min(parser->buf.size(), parser->ptr + REGISTER_NAME_MAX + 1);
    size_t end = parser->ptr;
    while (end < limit && is_ident_char(text[end])) end++;
    const size_t length = end - parser->ptr;
    if (length == 0 || length > REGISTER_NAME_MAX) return false;
    for (const RegisterName& reg : set) {
        if (word_is(text + parser->ptr, length, reg.name)) {
            out = reg.code;
            parser->ptr = end;
            return true;
        }
    }
    return false;
}

constexpr RegisterName REGS_ABDXYSP[] = {{"A", REG_A},  {"B", REG_B},   {"D", REG_D}, {"X", REG_X},
                                         {"Y", REG_Y},  {"SP", REG_SP}, {"PC", REG_PC}};
constexpr RegisterName REGS_ABCDXYSP[] = {{"A", REG_A}, {"B", REG_B},   {"CCR", REG_CCR}, {"D", REG_D},
                                          {"X", REG_X}, {"Y", REG_Y},   {"SP", REG_SP},   {"PC", REG_PC}};
constexpr RegisterName REGS_XYSP[] = {{"X", REG_X}, {"Y", REG_Y}, {"SP", REG_SP}, {"PC", REG_PC}};
constexpr RegisterName REGS_DXYS[] = {{"D", REG_D}, {"X", REG_X}, {"Y", REG_Y}, {"SP", REG_SP}};
constexpr RegisterName REGS_ABD[] = {{"A", REG_A}, {"B", REG_B}, {"D", REG_D}};
constexpr RegisterName REGS_ABC[] = {{"A", REG_A}, {"B", REG_B}, {"CCR", REG_CCR}};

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
    return parser;
}

void parser_error(Parser* parser, const std::string& message) { report_caret(parser_site(parser), message); }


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
    size_t end = word_end(parser, parser->ptr);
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

bool eat_abdxysp(Parser* parser, int& out) { return eat_register(parser, out, REGS_ABDXYSP); }
bool eat_abcdxysp(Parser* parser, int& out) { return eat_register(parser, out, REGS_ABCDXYSP); }
bool eat_xysp(Parser* parser, int& out) { return eat_register(parser, out, REGS_XYSP); }
bool eat_dxys(Parser* parser, int& out) { return eat_register(parser, out, REGS_DXYS); }
bool eat_abd(Parser* parser, int& out) { return eat_register(parser, out, REGS_ABD); }
bool eat_abc(Parser* parser, int& out) { return eat_register(parser, out, REGS_ABC); }

bool eat_symbol_expr(Parser* parser, std::string& out) {
    skip_space(parser);
    size_t start = parser->ptr;
    size_t end = word_end(parser, start);
    if (end == start) return false;
    while (char_at(parser, end) == '+' || char_at(parser, end) == '-') end = word_end(parser, end + 1);
    out.assign(parser->buf, start, end - start);
    parser->ptr = end;
    return true;
}

bool eat_number(Parser* parser, int32_t& out) {
    out = 0;
    skip_space(parser);
    const size_t s = parser->ptr;
    char c = char_at(parser, s);
    if (!at_text_end(parser, s) && (c == '\'' || c == '"')) {
        if (!at_text_end(parser, s + 2) && parser->buf[s + 1] != '\0' && parser->buf[s + 2] == c) {
            out = static_cast<unsigned char>(parser->buf[s + 1]);
            parser->ptr = s + 3;
            return true;
        }
        return false;
    }
    uint32_t base = 10;
    bool negative = false;
    bool has_prefix = true;
    size_t i = s;
    if (c == '!') i++;
    else if (c == '$') { base = 16; i++; }
    else if (c == '-') { negative = true; i++; }
    else has_prefix = false;

    if (!has_prefix) {
        bool hex_letter_seen = false;
        for (size_t j = i;; j++) {
            if (at_text_end(parser, j)) break;
            char d = parser->buf[j];
            if (d == ' ' || d == '\t') break;
            if (d == 't' || d == 'T') {
                if (hex_letter_seen || is_ident_char(char_at(parser, j + 1))) return false;
                base = 10;
                break;
            }
            if (d == 'h' || d == 'H') {
                if (is_ident_char(char_at(parser, j + 1))) return false;
                base = 16;
                break;
            }
            if (is_hex_letter(d)) {
                hex_letter_seen = true;
                base = 16;
                continue;
            }
            if (is_digit(d)) continue;
            if (is_ident_char(d)) return false;
            break;
        }
    }

    uint32_t value = 0;
    while (!at_text_end(parser, i)) {
        char d = parser->buf[i];
        uint32_t worth;
        if (is_digit(d)) worth = static_cast<uint32_t>(d - '0');
        else if (is_hex_letter(d)) worth = static_cast<uint32_t>(ascii_upper(d) - 'A' + 10);
        else {
            if (d == 'h' || d == 'H' || d == 't' || d == 'T') i++;
            break;
        }
        value = value * base + worth;
        i++;
    }
    if (negative) value = 0u - value;
    if (i == s) return false;
    out = static_cast<int32_t>(value);
    parser->ptr = i;
    return true;
}

bool eat_mnemonic(Parser* parser, const MnemonicEntry*& out) {
    skip_space(parser);
    size_t end = word_end(parser, parser->ptr);
    out = mnemonic_lookup(parser->buf.data() + parser->ptr, end - parser->ptr);
    if (!out) return false;
    parser->ptr = end;
    return true;
}

