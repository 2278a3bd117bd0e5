// The operand parser: the addressing form of the operand at the scan position,
// and the reading of values.
#include "syntax/operand_parser.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "image/program.h"
#include "image/symtab.h"

namespace {
constexpr int EXPRESSION_DEPTH_MAX = 200;  // nested parentheses and unary operators

struct BinaryOperator {
    const char* text;
    ExprOp op;
    int precedence;
};
// Longer spellings first, so that "<<" is not read as "<" and "&&" not as "&".
constexpr BinaryOperator BINARY_OPERATORS[] = {
    {"&&", EXPR_LOGICAL_AND, 2}, {"||", EXPR_LOGICAL_OR, 1},
    {"<<", EXPR_SHL, 8}, {">>", EXPR_SHR, 8}, {"<=", EXPR_LE, 7}, {">=", EXPR_GE, 7}, {"==", EXPR_EQ, 6},
    {"!=", EXPR_NE, 6},  {"*", EXPR_MUL, 10}, {"/", EXPR_DIV, 10}, {"%", EXPR_MOD, 10}, {"+", EXPR_ADD, 9},
    {"-", EXPR_SUB, 9},  {"<", EXPR_LT, 7},   {">", EXPR_GT, 7},   {"&", EXPR_AND, 5}, {"^", EXPR_XOR, 4},
    {"|", EXPR_OR, 3},
};

class ExpressionReader {
public:
    ExpressionReader(Parser* parser, Expression& out, std::string_view* first_name = nullptr)
        : parser_(parser), text_(parser->buf), out_(out), first_name_(first_name) {}

    bool read(size_t& at) {
        at_ = at;
        if (!binary(0, 0)) return false;
        at = at_;
        return true;
    }

private:
    char peek(size_t offset = 0) const { return at_ + offset < text_.size() ? text_[at_ + offset] : '\0'; }
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) at_++;
    }
    void emit(ExprOp op, int32_t value = 0) { out_.code.push_back({op, value}); }

    const BinaryOperator* binary_operator() const {
        for (const BinaryOperator& candidate : BINARY_OPERATORS) {
            size_t i = 0;
            while (candidate.text[i] && peek(i) == candidate.text[i]) i++;
            if (!candidate.text[i]) return &candidate;
        }
        return nullptr;
    }

    // Precedence climbing; ends after the last token, not after blanks behind it.
    bool binary(int min_precedence, int depth) {
        if (!unary(depth)) return false;
        for (;;) {
            const size_t before = at_;
            blanks();
            const BinaryOperator* op = binary_operator();
            if (!op || op->precedence < min_precedence) {
                at_ = before;
                return true;
            }
            at_ += std::char_traits<char>::length(op->text);
            if (!binary(op->precedence + 1, depth + 1)) return false;
            emit(op->op);
        }
    }

    bool unary(int depth) {
        if (depth > EXPRESSION_DEPTH_MAX) return false;
        blanks();
        const char c = peek();
        if (c == '-' || c == '+' || c == '~') {
            at_++;
            if (!unary(depth + 1)) return false;
            if (c == '-') emit(EXPR_NEG);
            if (c == '~') emit(EXPR_NOT);
            return true;
        }
        return primary(depth);
    }

    // Digits of a base-2 or base-8 number after its prefix, ending at no word character.
    bool radix_number(uint32_t base) {
        size_t i = at_ + 1;
        uint32_t value = 0;
        while (i < text_.size() && text_[i] >= '0' && static_cast<uint32_t>(text_[i] - '0') < base)
            value = value * base + static_cast<uint32_t>(text_[i++] - '0');
        if (i == at_ + 1 || (i < text_.size() && is_ident_char(text_[i]))) return false;
        at_ = i;
        emit(EXPR_NUMBER, static_cast<int32_t>(value));
        return true;
    }

    bool primary(int depth) {
        const char c = peek();
        if (c == '(') {
            at_++;
            if (!binary(0, depth + 1)) return false;
            blanks();
            if (peek() != ')') return false;
            at_++;
            return true;
        }
        if (c == '*') {
            at_++;
            emit(EXPR_HERE, parser_->location);
            return true;
        }
        if (c == '%') return radix_number(2);
        if (c == '@') return radix_number(8);
        if (c == '\0' || c == ',' || c == ')' || c == ']') return false;
        // Numbers as the scanner reads them (a word of hexadecimal digits is a number).
        int32_t number = 0;
        size_t number_end = at_;
        if (read_number(parser_, at_, number, number_end)) {
            at_ = number_end;
            emit(EXPR_NUMBER, number);
            return true;
        }
        const size_t end = name_end(text_.data(), text_.size(), at_);
        if (end == at_) return false;
        const std::string_view name(text_.data() + at_, end - at_);
        // Each label once, in order of appearance; an index keeps long expressions linear.
        size_t index = out_.names.size();
        if (out_.names.size() < NAMES_SCANNED) {
            for (size_t i = 0; i < out_.names.size(); i++)
                if (out_.names[i] == name) index = i;
        } else {
            if (name_index_.empty())
                for (size_t i = 0; i < out_.names.size(); i++) name_index_.emplace(out_.names[i], i);
            const auto found = name_index_.find(std::string(name));
            if (found != name_index_.end()) index = found->second;
        }
        if (index == out_.names.size()) {
            if (index == 0 && first_name_) *first_name_ = name;
            out_.names.emplace_back(name);
            if (!name_index_.empty()) name_index_.emplace(out_.names.back(), index);
        }
        emit(EXPR_NAME, static_cast<int32_t>(index));
        at_ = end;
        return true;
    }

    static constexpr size_t NAMES_SCANNED = 16;  // more names than this are found through name_index_

    Parser* parser_;
    const std::string& text_;
    Expression& out_;
    std::string_view* first_name_;  // where the first name's text is told, if wanted
    size_t at_ = 0;
    std::unordered_map<std::string, size_t> name_index_;
};

}  // namespace

bool operand_ends_at(const Parser* parser, size_t at) {
    const std::string& buf = parser->buf;
    while (at < buf.size() && (buf[at] == ' ' || buf[at] == '\t')) at++;
    if (at >= buf.size()) return true;
    const char c = buf[at];
    return c == ',' || c == ']' || c == ';' || c == '\n' || c == '\r';
}

namespace {
// parse_expression, telling also where in the line the first name is.
bool read_expression(Parser* parser, Expression& out, std::string_view* first_name) {
    out.code.clear();
    out.names.clear();
    skip_space(parser);
    size_t at = parser->ptr;
    ExpressionReader reader(parser, out, first_name);
    if (!reader.read(at)) return false;
    parser->ptr = at;
    return true;
}
}  // namespace

bool parse_expression(Parser* parser, Expression& out) { return read_expression(parser, out, nullptr); }

bool evaluate_now(Parser* parser, const Expression& expr, int32_t& value) {
    SymTab* table = parser->program->symtab;
    ValueFailure failure;
    if (symtab_evaluate(table, expr, value, failure)) return true;
    parser_error(parser, value_failure_message(table, failure));
    return false;
}

bool single_decimal_tail(std::string_view symbol) {
    size_t sign = 0;
    while (sign < symbol.size() && symbol[sign] != '+' && symbol[sign] != '-') sign++;
    if (sign == symbol.size()) return true;
    if (sign + 1 == symbol.size()) return false;
    for (size_t i = sign + 1; i < symbol.size(); i++)
        if (symbol[i] < '0' || symbol[i] > '9') return false;
    return true;
}

namespace {
// read_value past the older readers: the expression, taken where it reads
// further than they did (to old_end) and ends its operand.
ValueRead read_further(Parser* parser, size_t start, ValueRead old, size_t old_end, int32_t& number, Expression& expr,
                       std::string_view* first_name) {
    parser->ptr = start;
    const bool parsed = read_expression(parser, expr, first_name);
    const size_t expr_end = parser->ptr;
    // Only a complete operand: what follows the expression ends it. Otherwise
    // the line keeps what the older readers made of it, diagnostics included.
    // A symbol with tails other than one decimal offset is the expression of
    // its text, even where it reads no further.
    const bool arithmetic_tails = old == ValueRead::SYMBOL && expr_end == old_end &&
                                  !single_decimal_tail(std::string_view(parser->buf).substr(start, old_end - start));
    const bool take_expression = parsed && (old == ValueRead::NONE || expr_end > old_end || arithmetic_tails) &&
                                 operand_ends_at(parser, expr_end);
    if (!take_expression) {
        parser->ptr = old_end;
        return old;
    }
    if (!expr.names.empty()) return ValueRead::EXPRESSION;
    if (expression_constant(expr, number) == EvalStatus::DIVISION_BY_ZERO) {
        parser_error(parser, "Division by zero.");
        parser->evaluation_failed = true;
        return ValueRead::FAILED;
    }
    return ValueRead::NUMBER;
}

// read_value, in line where the operands are read: most values end where the
// older readers end, and only an expression is read by a call.
[[gnu::always_inline]] inline ValueRead read_value_here(Parser* parser, bool symbols, int32_t& number,
                                                        std::string_view& symbol, Expression& expr,
                                                        std::string_view* first_name) {
    skip_space(parser);
    const std::string& buf = parser->buf;
    const size_t start = parser->ptr;
    ValueRead old = ValueRead::NONE;
    size_t old_end = start;
    bool symbol_tails = false;  // the symbol has '+' or '-' tails
    // The older readers: eat_number, then eat_symbol_expr (a word, and more
    // words after each '+' or '-').
    if (read_number(parser, start, number, old_end)) {
        old = ValueRead::NUMBER;
    } else if (symbols) {
        const size_t word = word_end(buf, start);
        size_t end = word;
        while (end > start && end < buf.size() && (buf[end] == '+' || buf[end] == '-')) end = word_end(buf, end + 1);
        if (end > start) {
            symbol = std::string_view(buf.data() + start, end - start);
            old = ValueRead::SYMBOL;
            old_end = end;
            symbol_tails = end > word;
        }
    }
    parser->ptr = old_end;
    // Most values end where the older readers end: no expression is read then.
    if (old != ValueRead::NONE && !value_may_continue(parser, old_end) && (!symbol_tails || single_decimal_tail(symbol)))
        return old;
    return read_further(parser, start, old, old_end, number, expr, first_name);
}
}  // namespace

ValueRead read_value(Parser* parser, bool symbols, int32_t& number, std::string_view& symbol, Expression& expr,
                     std::string_view* first_name) {
    return read_value_here(parser, symbols, number, symbol, expr, first_name);
}

namespace {
// A symbolic operand: the symbol expression's text, or the expression kept in
// the table with its first label as the operand's symbol.
// A symbol expression was read into op.expr itself; first_name is the view of
// the expression's first label.
void set_symbolic(Parser* parser, Operand& op, ValueRead read, Expression& expr, std::string_view first_name) {
    if (read == ValueRead::SYMBOL) return;
    op.expr = first_name;
    op.expression = symtab_keep_expression(parser->program->symtab, std::move(expr));
}

// The register of an indexed operand: X, Y, SP or PC, or PCR, which is PC
// with the offset counted to the target given (pc_relative).
[[gnu::noinline]] bool eat_pcr(Parser* parser, Operand& op) {
    const std::string& buf = parser->buf;
    const size_t at = parser->ptr;  // after blanks
    if (at + 3 > buf.size() || !same_ignoring_case(std::string_view(buf).substr(at, 3), "pcr") ||
        (at + 3 < buf.size() && is_ident_char(buf[at + 3])))
        return false;
    parser->ptr = at + 3;
    op.reg = REG_PC;
    op.pc_relative = true;
    return true;
}
inline bool eat_index_register(Parser* parser, Operand& op) { return eat_xysp(parser, op.reg) || eat_pcr(parser, op); }

// After a symbolic offset: ",reg" that ends the operand makes it a 16-bit
// indexed operand, unless the statement wants a further operand and the
// register ends the line, which is how a second operand named like a register
// was always read. A label as the offset of PC is PC-relative, as of PCR.
bool symbolic_index(Parser* parser, Operand& op) {
    const size_t before = parser->ptr;
    if (!eat_char(parser, ',') || !eat_index_register(parser, op)) {
        parser->ptr = before;
        op.pc_relative = false;
        return false;
    }
    const size_t after_register = parser->ptr;
    const bool line_ends = at_end_of_line(parser);
    const bool operand_ends = line_ends || eat_char(parser, ',');
    parser->ptr = after_register;
    if (!operand_ends || (parser->more_operands && line_ends)) {
        parser->ptr = before;
        op.pc_relative = false;
        return false;
    }
    op.kind = OPND_IDX;
    if (op.reg == REG_PC) op.pc_relative = true;
    return true;
}
// A symbolic offset read as a number: a distance, the offset itself (a
// 16-bit one keeps its reference, no longer counted from the instruction's
// end), or else a PC-relative target.
void take_number(Operand& op, int32_t value, bool distance) {
    if (distance) {
        op.pc_relative = false;
        // The 16-bit form a symbol takes stays, with the same bytes.
        if (op.kind == OPND_IND16 || value < -255 || value > 254) return;
    }
    op.value = value;
    op.expr = {};
    op.expression = -1;
    op.symbol = nullptr;
}

// Named above its definition: the value a further assembly gives it.
[[gnu::noinline]] void settle_forward_offset(Parser* parser, Operand& op, const Symbol* symbol) {
    int32_t value = 0;
    bool distance = false;
    if (symtab_forward_value(parser->program->symtab, op.pc_relative ? ForwardKind::PC_OFFSET : ForwardKind::OFFSET,
                             op.expression, symbol, parser->line_no, parser->file, value, distance))
        take_number(op, value, distance);
}

// Known now: a distance is a number.
[[gnu::noinline]] void settle_offset_value(Parser* parser, Operand& op, const Symbol* symbol) {
    SymTab* table = parser->program->symtab;
    int32_t value = 0;
    ValueFailure failure;
    if (op.expression >= 0) {
        const Expression& expr = table->expressions[static_cast<size_t>(op.expression)];
        if (symtab_evaluate(table, expr, value, failure)) {
            if (symtab_is_distance(table, expr)) take_number(op, value, true);
            return;
        }
    } else {
        if (symtab_symbol_value(table, symbol, value, failure) && symtab_symbol_is_distance(table, symbol))
            take_number(op, value, true);
        return;
    }
    settle_forward_offset(parser, op, nullptr);
}

// A symbolic index offset whose value does not depend on where the program
// lies (a distance: symtab_is_distance) is a number: the shortest form that
// holds it, and as the offset of PC the offset itself. Known now, it is read
// here; named above its definition, the further assembly's value serves, as
// it does for a PC-relative target that is an equ of a number.
inline void settle_symbolic_offset(Parser* parser, Operand& op) {
    if (!parser->program) return;  // an operand read without a program (the reader's own tests)
    if (op.expression >= 0) {
        settle_offset_value(parser, op, nullptr);
        return;
    }
    // A name with a decimal tail is a label's address with an offset.
    for (const char c : op.expr)
        if (c == '+' || c == '-') return;
    // The symbol the operand's reference names, made now if it is new. A
    // label is an address, the most common case.
    Symbol* symbol = symtab_find_or_add(parser->program->symtab, op.expr);
    op.symbol = symbol;
    if (symbol->kind == SYM_LABEL) return;
    if (symbol->value) settle_offset_value(parser, op, symbol);
    else settle_forward_offset(parser, op, symbol);
}

// E,r+ E,r- E,+r E,-r with a symbol E named above its equ, where the
// reading is otherwise an error: the auto increment or decrement by the
// value a further assembly gives E, as if the equ stood above.
[[gnu::noinline]] bool forward_increment(Parser* parser, Operand& op) {
    if (!parser->program || op.expression >= 0 || op.expr.empty() || parser->ptr >= parser->buf.size() ||
        parser->buf[parser->ptr] != ',')
        return false;
    const Symbol* symbol = symtab_find_or_add(parser->program->symtab, op.expr);
    if (symbol->value) return false;
    const size_t before = parser->ptr;
    auto sign = [parser]() -> char {
        const std::string& buf = parser->buf;
        if (parser->ptr < buf.size() && (buf[parser->ptr] == '+' || buf[parser->ptr] == '-')) return buf[parser->ptr++];
        return 0;
    };
    int reg = REG_NONE;
    bool read = eat_char(parser, ',');
    const char pre = read ? sign() : 0;
    read = read && eat_xysp(parser, reg);
    const char post = read && !pre ? sign() : 0;
    if (!read || (pre == 0) == (post == 0) || !operand_ends_at(parser, parser->ptr)) {
        parser->ptr = before;
        return false;
    }
    int32_t value = 0;
    bool distance = false;
    if (!symtab_forward_value(parser->program->symtab, ForwardKind::VALUE, -1, symbol, parser->line_no, parser->file,
                              value, distance)) {
        parser->ptr = before;
        return false;
    }
    op.kind = pre == '+' ? OPND_PREINC : pre == '-' ? OPND_PREDEC : post == '+' ? OPND_POSTINC : OPND_POSTDEC;
    op.reg = reg;
    op.value = value;
    op.expr = {};
    op.symbol = nullptr;
    return true;
}

// A, B or D without a ',' after it, at `at`: the start of a value (a word
// like "a" or "b" that begins an expression is a hexadecimal number there),
// or alone, where no register can stand: the symbol of that spelling when the
// run defines one (taken so at first, see WordReadings), else an error.
enum class Alone { VALUE, SYMBOL, ERROR };
[[gnu::noinline]] Alone accumulator_alone(Parser* parser, Operand& op, size_t at) {
    const std::string_view word(parser->buf.data() + at, word_end(parser->buf, at) - at);
    const size_t after_register = parser->ptr;
    parser->ptr = at;
    Expression probe;
    if (word_is_symbol(parser, word) || (parse_expression(parser, probe) && parser->ptr > after_register)) {
        parser->ptr = at;
        return Alone::VALUE;
    }
    if (parser->words && !parser->words->as_registers.count(std::string(word)) &&
        operand_ends_at(parser, at + word.size())) {
        note_word_taken_as_symbol(parser, word);
        op.expr = word;
        op.value = 0;
        op.kind = OPND_ADDR;
        parser->ptr = at + word.size();
        return Alone::SYMBOL;
    }
    parser->ptr = at;
    parser_error(parser, "Illegal register: " + text_found(parser, at) + " does not stand alone here");
    return Alone::ERROR;
}

// A lone index register (ldab X, staa Y): the zero-offset form, unless the
// run defines a symbol of that spelling.
[[gnu::noinline]] bool lone_index_register(Parser* parser, Operand& op) {
    const std::string& buf = parser->buf;
    size_t length = 0;
    const int code = register_at(buf, static_cast<size_t>(op.expr.data() - buf.data()), length);
    if (code == REG_NONE || !((REGISTER_SET_XYSP >> code) & 1u) || length != op.expr.size() ||
        !operand_ends_at(parser, parser->ptr) || word_is_symbol(parser, op.expr))
        return false;
    note_word_read_otherwise(parser, op.expr, true);
    op.kind = OPND_IDX;
    op.reg = code;
    op.value = 0;
    op.expr = {};
    op.expression = -1;
    return true;
}
}  // namespace

namespace {
// The messages of an operand that cannot be read, each at the scan position
// (after blanks) and naming what stands there.
[[gnu::noinline]] void expected(Parser* parser, const char* wanted, const char* found = ": ") {
    skip_space(parser);
    if (at_end_of_line(parser)) {
        const char before = char_before(parser, parser->ptr);
        std::string message = wanted;
        if (before != '\0' && !is_ident_char(before)) message += std::string(" after '") + before + "'";
        parser_error(parser, message);
        return;
    }
    parser_error(parser, std::string(wanted) + found + text_found(parser, parser->ptr));
}
[[gnu::noinline]] void expected_index_register(Parser* parser) { expected(parser, "Expected register X, Y, SP or PC"); }
// Nothing where an operand was wanted: the statement reports what it wanted.
[[gnu::noinline]] bool nothing_or_bad_operand(Parser* parser) {
    if (at_end_of_line(parser)) {
        parser->operand_missing = true;
        return false;
    }
    parser_error(parser, "Bad operand: " + text_found(parser, parser->ptr));
    return false;
}
// A '[' operand that does not go on as it must: the comma, the register or
// the ']' that is missing.
[[gnu::noinline]] void bad_indirect(Parser* parser, bool comma_read, bool register_read) {
    if (!comma_read) expected(parser, "Expected comma", ", found ");
    else if (!register_read) expected_index_register(parser);
    else expected(parser, "Expected ']'", ", found ");
}
}  // namespace

// At the value behind a sign: a comma and an index register follow it (the
// scan position stays).
static bool signed_indexed_follows(Parser* parser) {
    const size_t at = parser->ptr;
    const size_t comma = parser->buf.find(',', at);
    bool found = false;
    if (comma != std::string::npos) {
        parser->ptr = comma + 1;
        int reg = 0;
        found = eat_xysp(parser, reg);
    }
    parser->ptr = at;
    return found;
}

bool parse_operand(Parser* parser, Operand& op) {
    op.kind = OPND_NONE;
    op.expr = {};
    op.expression = -1;
    op.symbol = nullptr;
    op.pc_relative = false;
    op.pcr_after = 0;
    op.least_form = 0;
    std::string_view& symbol = op.expr;  // a symbol expression is read into the operand itself
    std::string_view first_name;
    Expression& expr = parser->operand_expr;

    // One look at the first character tells the forms apart.
    skip_space(parser);
    const char first = parser->ptr < parser->buf.size() ? parser->buf[parser->ptr] : '\0';

    if (first == '#') {
        parser->ptr++;
        const ValueRead read = read_value_here(parser, true, op.value, symbol, expr, &first_name);
        switch (read) {
        case ValueRead::NUMBER: op.kind = OPND_IMM; return true;
        case ValueRead::SYMBOL:
        case ValueRead::EXPRESSION:
            set_symbolic(parser, op, read, expr, first_name);
            op.kind = OPND_IMM;
            return true;
        case ValueRead::FAILED: return false;
        case ValueRead::NONE: break;
        }
        expected(parser, "Expected integer or symbol");
        return false;
    }

    if (first == ',') {
        parser->ptr++;
        if (eat_xysp(parser, op.reg)) {
            op.value = 0;
            op.kind = OPND_IDX;
            return true;
        }
        expected_index_register(parser);
        return false;
    }

    const size_t before_register = parser->ptr;
    const char letter = ascii_upper(first);
    if ((letter == 'A' || letter == 'B' || letter == 'D') && eat_abd(parser, op.reg)) {
        if (!eat_char(parser, ',')) {
            switch (accumulator_alone(parser, op, before_register)) {
            case Alone::VALUE: break;
            case Alone::SYMBOL: return true;
            case Alone::ERROR: return false;
            }
        } else {
            if (!eat_xysp(parser, op.reg2)) {
                expected_index_register(parser);
                return false;
            }
            op.kind = OPND_ACCIDX;
            return true;
        }
    }

    // A '[' is read below; a value never starts with one. The scan position
    // is where `first` is (a register probe that fails returns to it).
    const ValueRead read =
        first == '[' ? ValueRead::NONE : read_value_here(parser, true, op.value, symbol, expr, &first_name);
    if (read == ValueRead::FAILED) return false;
    if (read == ValueRead::NUMBER) {
        size_t after_number = parser->ptr;
        if (!eat_char(parser, ',')) {
            op.kind = OPND_ADDR;
            return true;
        }
        // n,+r and n,-r; but in "movb $1234,-1,x" the address is followed by
        // the indexed operand -1,x (a sign, a value, a comma and a register).
        skip_space(parser);
        if (const char sign = parser->ptr < parser->buf.size() ? parser->buf[parser->ptr] : '\0';
            sign == '+' || sign == '-') {
            parser->ptr++;
            if (!eat_xysp(parser, op.reg)) {
                if (parser->more_operands && signed_indexed_follows(parser)) {
                    parser->ptr = after_number;
                    op.kind = OPND_ADDR;
                    return true;
                }
                expected_index_register(parser);
                return false;
            }
            op.kind = sign == '+' ? OPND_PREINC : OPND_PREDEC;
            return true;
        }
        if (eat_xysp(parser, op.reg)) {
            if (eat_char(parser, '+')) op.kind = OPND_POSTINC;
            else if (eat_char(parser, '-')) op.kind = OPND_POSTDEC;
            else op.kind = OPND_IDX;
            return true;
        }
        if (eat_index_register(parser, op)) {
            op.kind = OPND_IDX;
            return true;
        }
        parser->ptr = after_number;
        op.kind = OPND_ADDR;
        return true;
    }

    if (read == ValueRead::SYMBOL || read == ValueRead::EXPRESSION) {
        set_symbolic(parser, op, read, expr, first_name);
        op.value = 0;
        if (symbolic_index(parser, op)) settle_symbolic_offset(parser, op);
        else if (!(read == ValueRead::SYMBOL && op.expr.size() <= 2 && lone_index_register(parser, op)) &&
                 !(read == ValueRead::SYMBOL && parser->ptr < parser->buf.size() &&
                   parser->buf[parser->ptr] == ',' && forward_increment(parser, op)))
            op.kind = OPND_ADDR;
        return true;
    }

    if (eat_char(parser, '[')) {
        // [D,r]: the register D, not a word that begins with d.
        skip_space(parser);
        const size_t at = parser->ptr;
        const bool register_d = at < parser->buf.size() && ascii_upper(parser->buf[at]) == 'D' &&
                                !(at + 1 < parser->buf.size() && continues_name(parser->buf[at + 1]));
        if (register_d) {
            parser->ptr = at;
            eat_char(parser, 'd');
            op.reg = REG_D;
            const bool comma = eat_char(parser, ',');
            const bool index = comma && eat_xysp(parser, op.reg2);
            if (index && eat_char(parser, ']')) {
                op.kind = OPND_IND_D;
                return true;
            }
            bad_indirect(parser, comma, index);
            return false;
        }
        parser->ptr = at;
        const ValueRead offset = read_value(parser, true, op.value, symbol, expr, &first_name);
        if (offset == ValueRead::FAILED) return false;
        if (offset == ValueRead::NONE) {
            expected(parser, "Expected an offset");
            return false;
        }
        const bool comma = eat_char(parser, ',');
        const bool index = comma && (skip_space(parser), eat_index_register(parser, op));
        if (index && eat_char(parser, ']')) {
            if (offset != ValueRead::NUMBER) {
                set_symbolic(parser, op, offset, expr, first_name);
                op.value = 0;
                if (op.reg == REG_PC) op.pc_relative = true;
            }
            op.kind = OPND_IND16;
            if (op.pc_relative && offset != ValueRead::NUMBER) settle_symbolic_offset(parser, op);
            return true;
        }
        bad_indirect(parser, comma, index);
        return false;
    }

    return nothing_or_bad_operand(parser);
}
