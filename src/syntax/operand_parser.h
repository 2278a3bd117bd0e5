// The operand parser: classifies the operand at the scan position into one of
// the CPU12 addressing forms of an Operand record, or reports why it cannot;
// and the reader of values (numbers, symbol expressions and expressions) that
// the operands and the directives share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/expr.h"
#include "syntax/operand_record.h"
#include "syntax/parser.h"

bool parse_operand(Parser* parser, Operand& op);

namespace value_reading {
// The characters after which no expression reads further: the ends of an operand.
inline constexpr std::array<bool, 256> VALUE_END = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(",;\n\r])")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();
// The binary operators' first characters, which continue an expression after blanks.
inline constexpr std::array<bool, 256> OPERATOR_START = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view("*/%+-<>=!&^|")) table[static_cast<unsigned char>(c)] = true;
    return table;
}();
}  // namespace value_reading

// Whether an expression could read past `end`, where an older reader stopped:
// something other than the end of the operand follows. Inline: it is asked
// after nearly every value.
inline bool value_may_continue(const Parser* parser, size_t end) {
    using namespace value_reading;
    const std::string& buf = parser->buf;
    if (end >= buf.size()) return false;
    const char next = buf[end];
    if (VALUE_END[static_cast<unsigned char>(next)]) return false;
    if (next != ' ' && next != '\t') return true;
    end = blanks_end(buf.data(), buf.size(), end);
    if (end >= buf.size()) return false;
    return OPERATOR_START[static_cast<unsigned char>(buf[end])];
}
// Whether the operand ends at `at`: only blanks, then the end of the line, a
// comment, ',' or ']'.
bool operand_ends_at(const Parser* parser, size_t at);
// An expression at the scan position (after blanks): true with the scan
// position after its last token, false with it unchanged. Reports nothing.
bool parse_expression(Parser* parser, Expression& out);

// A symbol expression that the older reader's offsets read right: a name
// alone, or a name with one '+' or '-' and decimal digits (tbl+2, count-1).
// Any other tails (endl-start, x+1-2, tbl+10h) are read as an expression.
bool single_decimal_tail(std::string_view symbol);

enum class ValueRead {
    NONE,        // nothing that reads as a value; scan position unchanged
    NUMBER,      // a number or an expression of numbers: number
    SYMBOL,      // a symbol expression as the language always read it: symbol
    EXPRESSION,  // an expression naming labels: expr
    FAILED,      // an expression whose evaluation failed (already reported)
};
// Reads a value where a number (or, with symbols, a symbol expression) is
// taken. The older readers come first: an expression is taken only where it
// reads further than they do, or where they read nothing; so every line that
// read a value before keeps its meaning. The symbol is a view into the line
// (set only when a symbol expression is read) and, when first_name is given,
// so is the view of an expression's first label there: nothing is copied.
ValueRead read_value(Parser* parser, bool symbols, int32_t& number, std::string_view& symbol, Expression& expr,
                     std::string_view* first_name = nullptr);
// The expression's value now, for the directives that need it at once: its
// names must be symbols with a value. Reports "Undefined symbol: NAME" or
// "Division by zero." and gives false otherwise.
bool evaluate_now(Parser* parser, const Expression& expr, int32_t& value);
