// The line scanner: the current line with its scan position, the readers over
// it (blanks, labels, keywords, strings, characters, numbers, registers,
// symbol expressions, mnemonics) and the caret diagnostic.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

// The small readers every statement calls several times are inline.
inline void skip_space(Parser* parser) {
    if (!parser) fatal("Parser", "parser");
    const char* text = parser->buf.data();
    const size_t size = parser->buf.size();
    size_t i = parser->ptr;
    while (i < size && (text[i] == ' ' || text[i] == '\t')) i++;
    parser->ptr = i;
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
bool eat_abdxysp(Parser* parser, int& out);
bool eat_abcdxysp(Parser* parser, int& out);
bool eat_xysp(Parser* parser, int& out);
bool eat_dxys(Parser* parser, int& out);
bool eat_abd(Parser* parser, int& out);
bool eat_abc(Parser* parser, int& out);
bool eat_symbol_expr(Parser* parser, std::string& out);
bool eat_number(Parser* parser, int32_t& out);
// The mnemonic of the word at the scan position (after blanks). The statement
// loop looks the word it has measured up directly; this serves the tests.
bool eat_mnemonic(Parser* parser, const MnemonicEntry*& out);
