// The line scanner: the current line with its scan position, the readers over
// it (blanks, labels, keywords, strings, characters, numbers, registers,
// symbol expressions) and the caret diagnostic.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/diag.h"
#include "base/expr.h"
#include "base/text.h"
#include "image/word_readings.h"
#include "syntax/operand_record.h"
#include "syntax/spelling.h"

struct Program;

struct Parser {
    Program* program = nullptr;
    Diagnostics* diag = nullptr;  // the program's
    std::string buf;  // the current line
    size_t ptr = 0;   // scan position in buf
    int32_t line_no = 0;
    std::string file;
    int32_t location = 0;            // '*': the address of the statement's first byte
    bool more_operands = false;      // the statement wants a further operand after this one
    bool evaluation_failed = false;  // an expression of the statement could not be evaluated (reported)
    // The operand reader's expression, one for all operands: no operand
    // builds and destroys one of its own.
    Expression operand_expr;
    // The run's readings of bare words (none: every word read as it looks).
    WordReadings* words = nullptr;
    // An OFFSET block: its counter, which its labels take as constants, and
    // the location counter to go back to where the block ends.
    std::optional<int32_t> offset_counter;
    uint16_t offset_saved_pc = 0;
    // The listing the statements' bytes are noted in (none: no listing), and
    // whether the statement set the location counter rather than placing bytes.
    struct Listing* listing = nullptr;
    bool pc_moved = false;
    // The operand reader found nothing at all where an operand was wanted
    // (not reported: the statement says what it wanted).
    bool operand_missing = false;
    // The length of the label in the first column of the line (0: none); an
    // error of a line whose label is a mnemonic tells that it was read so.
    size_t first_column_label = 0;
    SpellingMemory spelling;  // for the suggestions of unknown words
    // The CPU the statements are assembled for: the run's (--cpu), then the
    // last CPU directive's.
    Cpu cpu = Cpu::HCS12;
};

std::unique_ptr<Parser> parser_new(Program* program);
void parser_error(Parser* parser, const std::string& message);
// What stands at `at` of the line, for a message: the word there, or else
// the characters up to a blank or a comma (at least one), shortened when long.
std::string text_found(const Parser* parser, size_t at);
// The last character before `at` that is no blank, or 0.
char char_before(const Parser* parser, size_t at);
// Where parser_error would point now.
inline CaretSite parser_site(const Parser* parser) {
    return CaretSite{parser->diag, &parser->file, parser->line_no, &parser->buf, parser->ptr};
}

// The end of the name at `from` of text: a word run, with any '$' after its
// first character (from itself when no word character is there).
inline size_t word_end(const std::string& text, size_t from) { return name_end(text.data(), text.size(), from); }
// The end of the symbol expression at `at` as eat_symbol_expr reads it (a
// word, and a further word after each '+' or '-'); at itself when no word
// starts there.
inline size_t symbol_expr_end(const std::string& text, size_t at) {
    size_t end = word_end(text, at);
    if (end == at) return at;
    while (end < text.size() && (text[end] == '+' || text[end] == '-')) end = word_end(text, end + 1);
    return end;
}

// The small readers every statement calls several times are inline.
inline void skip_space(Parser* parser) {
    if (!parser) fatal("Parser", "parser");
    const char* text = parser->buf.data();
    const size_t size = parser->buf.size();
    const size_t i = parser->ptr;
    if (i < size && (text[i] == ' ' || text[i] == '\t')) parser->ptr = blanks_end(text, size, i);
}
// Ends the line at the first ';' (or else its first newline) at or after ptr;
// returns the comment text after the ';', if any. It serves the tests: the
// statement loop cuts its lines itself, keeping a ';' inside quotes.
std::optional<std::string> split_comment(Parser* parser);
bool eat_label(Parser* parser, std::string& out);
bool eat_keyword(Parser* parser, const char* word);
inline bool eat_char(Parser* parser, char c) {
    skip_space(parser);
    if (parser->ptr >= parser->buf.size() || ascii_upper(parser->buf[parser->ptr]) != ascii_upper(c)) return false;
    parser->ptr++;
    return true;
}
inline bool at_end_of_line(Parser* parser) {
    skip_space(parser);
    if (parser->ptr >= parser->buf.size()) return true;
    const char c = parser->buf[parser->ptr];
    return c == ';' || c == '\n' || c == '\r';
}
bool eat_string(Parser* parser, std::string& out);
bool eat_char_literal(Parser* parser, char& out);

// The register that the word at `at` names in any letter case (A, B, CCR, D,
// X, Y, SP, PC), with the word's length; REG_NONE when the word names none.
int register_at(const std::string& buf, size_t at, size_t& length);
// A register of the set (a mask of 1 << code) at the scan position, after blanks.
inline bool eat_register_of(Parser* parser, int& out, unsigned set) {
    skip_space(parser);
    size_t length = 0;
    const int code = register_at(parser->buf, parser->ptr, length);
    if (code == 0 || !((set >> code) & 1u)) return false;
    out = code;
    parser->ptr += length;
    return true;
}
// The register sets the operands name.
inline constexpr unsigned register_bit(RegisterCode code) { return 1u << code; }
inline constexpr unsigned REGISTER_SET_XYSP =
    register_bit(REG_X) | register_bit(REG_Y) | register_bit(REG_SP) | register_bit(REG_PC);
inline constexpr unsigned REGISTER_SET_ABDXYSP =
    register_bit(REG_A) | register_bit(REG_B) | register_bit(REG_D) | REGISTER_SET_XYSP;
inline constexpr unsigned REGISTER_SET_ABCDXYSP = REGISTER_SET_ABDXYSP | register_bit(REG_CCR);
inline constexpr unsigned REGISTER_SET_DXYS =
    register_bit(REG_D) | register_bit(REG_X) | register_bit(REG_Y) | register_bit(REG_SP);
inline constexpr unsigned REGISTER_SET_ABD = register_bit(REG_A) | register_bit(REG_B) | register_bit(REG_D);
inline constexpr unsigned REGISTER_SET_ABC = register_bit(REG_A) | register_bit(REG_B) | register_bit(REG_CCR);
inline bool eat_abdxysp(Parser* parser, int& out) { return eat_register_of(parser, out, REGISTER_SET_ABDXYSP); }
inline bool eat_abcdxysp(Parser* parser, int& out) { return eat_register_of(parser, out, REGISTER_SET_ABCDXYSP); }
inline bool eat_xysp(Parser* parser, int& out) { return eat_register_of(parser, out, REGISTER_SET_XYSP); }
inline bool eat_dxys(Parser* parser, int& out) { return eat_register_of(parser, out, REGISTER_SET_DXYS); }
inline bool eat_abd(Parser* parser, int& out) { return eat_register_of(parser, out, REGISTER_SET_ABD); }
inline bool eat_abc(Parser* parser, int& out) { return eat_register_of(parser, out, REGISTER_SET_ABC); }
bool eat_symbol_expr(Parser* parser, std::string& out);
bool eat_number(Parser* parser, int32_t& out);
// The character tables of scan_number, which is inline: the operand reader
// and the expression reader call it for nearly every value.
namespace number_reading {
// What a character starts: no number, a quoted character, a prefix, or digits
// (and the lone suffix letters "h" and "t", which read as 0).
enum NumberStart : uint8_t { NOT_A_NUMBER, QUOTED, DECIMAL_PREFIX, HEX_PREFIX, NEGATIVE_PREFIX, DIGITS };
inline constexpr std::array<uint8_t, 256> NUMBER_START = [] {
    std::array<uint8_t, 256> table{};
    for (const char c : std::string_view("0123456789abcdefABCDEFhHtT")) table[static_cast<unsigned char>(c)] = DIGITS;
    table['\''] = table['"'] = QUOTED;
    table['!'] = DECIMAL_PREFIX;
    table['$'] = HEX_PREFIX;
    table['-'] = NEGATIVE_PREFIX;
    return table;
}();
// The worth of a hexadecimal digit, or 0xFF.
inline constexpr uint8_t NO_DIGIT = 0xFF;
inline constexpr std::array<uint8_t, 256> DIGIT_WORTH = [] {
    std::array<uint8_t, 256> table{};
    table.fill(NO_DIGIT);
    for (int c = '0'; c <= '9'; c++) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; c++) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; c++) table[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
    return table;
}();
inline uint8_t digit_worth(char c) { return DIGIT_WORTH[static_cast<unsigned char>(c)]; }
inline bool is_base_suffix(char c) { return c == 'h' || c == 'H' || c == 't' || c == 'T'; }
}  // namespace number_reading

// The number at `at` of buf (no blanks skipped), as eat_number reads it: true
// with its value and the position after it, false (out 0) when none is there.
// A prefix ('!' decimal, '$' hexadecimal) gives the base; '-' before a digit
// negates the number read after it (-12, -1Fh), and before a letter is none.
// Without one the run of hexadecimal digits is read in both bases at once and
// what follows it chooses: 't' decimal, 'h' or a hexadecimal letter in the
// run hexadecimal, else decimal; a word character after the run (or after the
// suffix) makes the word no number. The digits after a prefix are read in its
// base whatever they are, and one suffix letter after them is taken.
inline bool scan_number(const std::string& buf, size_t at, int32_t& out, size_t& end) {
    using namespace number_reading;
    out = 0;
    const char* text = buf.data();
    const size_t size = buf.size();
    if (at >= size) return false;
    const char c = text[at];
    const uint8_t start = NUMBER_START[static_cast<unsigned char>(c)];
    if (start == NOT_A_NUMBER) return false;
    if (start == QUOTED) {
        if (at + 2 < size && text[at + 1] != '\0' && text[at + 2] == c) {
            out = static_cast<unsigned char>(text[at + 1]);
            end = at + 3;
            return true;
        }
        return false;
    }
    if (start == NEGATIVE_PREFIX && at + 1 < size) {
        // -12, -1Fh, -10t, -0x10: the number after the sign read as it stands
        // alone (its suffix counts), negated. A word that starts with a letter
        // (-ff) is no number here: the expression reads the minus and the word,
        // which may name a symbol.
        const char next = text[at + 1];
        if (next >= '0' && next <= '9') {
            int32_t magnitude = 0;
            if (!scan_number(buf, at + 1, magnitude, end)) return false;
            out = static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude));
            return true;
        }
        if (digit_worth(next) != NO_DIGIT) return false;
    }
    if (start != DIGITS) {
        const uint32_t base = start == HEX_PREFIX ? 16 : 10;
        uint32_t value = 0;
        size_t i = at + 1;
        for (; i < size; i++) {
            const uint8_t worth = digit_worth(text[i]);
            if (worth == NO_DIGIT) {
                if (is_base_suffix(text[i])) i++;
                break;
            }
            value = value * base + worth;
        }
        if (start == NEGATIVE_PREFIX) value = 0u - value;
        out = static_cast<int32_t>(value);
        end = i;
        return true;
    }
    uint32_t decimal = 0, hexadecimal = 0;
    bool hex_letter_seen = false;
    size_t i = at;
    for (; i < size; i++) {
        const uint8_t worth = digit_worth(text[i]);
        if (worth == NO_DIGIT) break;
        hex_letter_seen |= worth > 9;
        decimal = decimal * 10 + worth;
        hexadecimal = hexadecimal * 16 + worth;
    }
    bool hexadecimal_base = hex_letter_seen;
    size_t stop = i;
    if (i < size) {
        const char d = text[i];
        // A word that starts with a letter goes on as a name with a '$' (A$1, ah$).
        const bool letter_first = c > '9';
        auto name_char = [letter_first](char x) { return is_ident_char(x) || (letter_first && x == '$'); };
        const bool ident_after = i + 1 < size && name_char(text[i + 1]);
        if (d == 't' || d == 'T') {
            if (hex_letter_seen || ident_after) return false;
            hexadecimal_base = false;
            stop = i + 1;
        } else if (d == 'h' || d == 'H') {
            if (ident_after) return false;
            hexadecimal_base = true;
            stop = i + 1;
        } else if ((d == 'x' || d == 'X') && i == at + 1 && c == '0' && i + 1 < size &&
                   digit_worth(text[i + 1]) != NO_DIGIT) {
            // 0x1F and 0X1F: hexadecimal, ending at no word character.
            hexadecimal = 0;
            for (i = i + 1; i < size && digit_worth(text[i]) != NO_DIGIT; i++)
                hexadecimal = hexadecimal * 16 + digit_worth(text[i]);
            if (i < size && is_ident_char(text[i])) return false;
            out = static_cast<int32_t>(hexadecimal);
            end = i;
            return true;
        } else if (name_char(d)) {
            return false;
        }
    }
    if (stop == at) return false;
    out = static_cast<int32_t>(hexadecimal_base ? hexadecimal : decimal);
    end = stop;
    return true;
}

// A word that begins with a letter and that scan_number took, at [at, end) of
// the line: true when it stays a number (and is noted as read so), false when
// the run takes it as a symbol.
bool word_stays_number(Parser* parser, size_t at, size_t end);
// scan_number under the run's readings of bare words: a word of hexadecimal
// digits that the run defines as a symbol is no number.
inline bool read_number(Parser* parser, size_t at, int32_t& out, size_t& end) {
    if (!scan_number(parser->buf, at, out, end)) return false;
    const char c = static_cast<char>(parser->buf[at] | 0x20);
    if (!parser->words || c < 'a' || c > 'z' || word_stays_number(parser, at, end)) return true;
    out = 0;
    end = at;
    return false;
}
// A bare word read as a register or a number where the run could define it as
// a symbol: noted, so that the run is assembled again if it does.
void note_word_read_otherwise(Parser* parser, std::string_view word, bool as_register);
// A, B or D alone, where no register can stand, taken as a symbol: noted, so
// that the run is assembled again if it defines no symbol of that name.
void note_word_taken_as_symbol(Parser* parser, std::string_view word);
// The word is one the run takes as a symbol wherever it stands.
inline bool word_is_symbol(const Parser* parser, std::string_view word) {
    return parser->words && parser->words->is_symbol(word);
}
