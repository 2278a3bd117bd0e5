// The line scanner (readers over one line, the caret diagnostic), the operand
// parser, and the statement loop assemble_source that handles labels and
// directives and dispatches each instruction to its class's encoder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Operand.h"

struct Program;
struct Source;
struct MnemonicEntry;

struct Parser {
    Program* program = nullptr;
    std::string buf;  // the current line
    size_t ptr = 0;   // scan position in buf
    int32_t line_no = 0;
    std::string file;
};

std::unique_ptr<Parser> parser_new(Program* program);
void parser_error(Parser* parser, const std::string& message);

void skip_space(Parser* parser);
// Ends the line at the first ';' (or else its first newline) at or after ptr;
// returns the comment text after the ';', if any.
std::optional<std::string> split_comment(Parser* parser);
bool is_ident_char(int c);
// Word characters (ASCII letters, digits, '_' and '.') as a table, for the inner
// loops of the scanner, the reader and substitution.
inline constexpr std::array<bool, 256> IDENT_CHAR_TABLE = [] {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; c++) table[c] = true;
    for (int c = 'A'; c <= 'Z'; c++) table[c] = true;
    for (int c = '0'; c <= '9'; c++) table[c] = true;
    table['_'] = true;
    table['.'] = true;
    return table;
}();
inline bool ident_byte(char c) { return IDENT_CHAR_TABLE[static_cast<unsigned char>(c)]; }
bool eat_label(Parser* parser, std::string& out);
bool eat_keyword(Parser* parser, const char* word);
bool eat_char(Parser* parser, char c);
bool at_end_of_line(Parser* parser);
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

bool parse_operand(Parser* parser, Operand& op);

bool eat_mnemonic(Parser* parser, const MnemonicEntry*& out);
bool assemble_source(Parser* parser, Source* source);
