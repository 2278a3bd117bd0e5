// The line scanner: the current line with its scan position, the readers over
// it (blanks, labels, keywords, strings, characters, numbers, registers,
// symbol expressions, mnemonics) and the caret diagnostic.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "Operand.h"
#include "diag.h"
#include "text.h"

struct Program;
struct MnemonicEntry;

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
};

std::unique_ptr<Parser> parser_new(Program* program);
void parser_error(Parser* parser, const std::string& message);
// Where parser_error would point now.
inline CaretSite parser_site(const Parser* parser) {
    return CaretSite{parser->diag, &parser->file, parser->line_no, &parser->buf, parser->ptr};
}

// The end of the blanks (spaces and tabs) at i of text[0, size): runs of
// spaces are measured eight bytes at a time, since lines are indented with them.
inline size_t blanks_end(const char* text, size_t size, size_t i) {
    constexpr uint64_t SPACES = 0x2020202020202020ull;
    for (;;) {
        if constexpr (std::endian::native == std::endian::little) {
            while (i + 8 <= size) {
                uint64_t word;
                std::memcpy(&word, text + i, 8);
                const uint64_t differ = word ^ SPACES;
                if (differ != 0) {
                    i += static_cast<size_t>(std::countr_zero(differ)) / 8;
                    break;
                }
                i += 8;
            }
        }
        while (i < size && text[i] == ' ') i++;
        if (i < size && text[i] == '\t') {
            i++;
            continue;
        }
        return i;
    }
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
// The number at `at` of buf (no blanks skipped), as eat_number reads it: true
// with its value and the position after it, false (out 0) when none is there.
bool scan_number(const std::string& buf, size_t at, int32_t& out, size_t& end);
// The mnemonic of the word at the scan position (after blanks). The statement
// loop looks the word it has measured up directly; this serves the tests.
bool eat_mnemonic(Parser* parser, const MnemonicEntry*& out);
