// The statement loop: a line's comment, label and statement word, the
// directives it acts on (equ, org, the reservations, ALIGN, OFFSET, end; the
// data directives through data_directives.h), the operands each instruction
// class reads, and the readings a refused line is tried with again.
#include "encode/statement.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text.h"
#include "encode/assemble.h"
#include "encode/data_directives.h"
#include "encode/leftover.h"
#include "encode/operand.h"
#include "image/listing.h"
#include "image/program.h"
#include "image/symtab.h"
#include "input/raw_line.h"
#include "input/source.h"
#include "syntax/operand_parser.h"
#include "syntax/parser.h"
#include "syntax/spelling.h"
#include "tables/directives.h"
#include "tables/opcode_tables.h"

namespace {
enum class LineResult { Next, CheckEnd, EndSource, BeginMacro };

struct LineState {
    std::string_view label;  // in the line
    std::string text;
    Operand operands[3];
    size_t word_start = 0;        // where the statement's word starts
    bool after_equ = false;       // it follows an equ's value
    bool encoded = false;         // the instruction's operands were read whole and handed to its encoder
    DataScratch data;             // a data directive's, kept for the next
};

// The first ';' or newline of buf, or npos: sixteen bytes at a time where
// the line is that long, eight where it is shorter (most lines end in their
// newline and have no ';').
inline size_t first_semicolon_or_newline(const std::string& buf) {
    const char* text = buf.data();
    const size_t size = buf.size();
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i semicolon = _mm_set1_epi8(';'), newline = _mm_set1_epi8('\n');
        // Bit i set: byte i of the 16 at `at` is one of the two.
        auto found = [&](size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, semicolon), _mm_cmpeq_epi8(v, newline))));
        };
        size_t at = 0;
        for (; at + 16 <= size; at += 16)
            if (const unsigned bits = found(at)) return at + static_cast<size_t>(std::countr_zero(bits));
        if (at == size) return std::string::npos;
        // The last 16 bytes, overlapping those already seen.
        const unsigned bits = found(size - 16) >> (at - (size - 16));
        return bits ? at + static_cast<size_t>(std::countr_zero(bits)) : std::string::npos;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        if (size >= 8 && size <= 16) {
            constexpr uint64_t ONES = 0x0101010101010101ull;
            auto found = [&](size_t at) {
                uint64_t x;
                std::memcpy(&x, text + at, 8);
                return zero_bytes(x ^ (ONES * ';')) | zero_bytes(x ^ (ONES * '\n'));
            };
            // Two words that may overlap: the first eight bytes and the last eight.
            if (const uint64_t bits = found(0)) return static_cast<size_t>(std::countr_zero(bits)) / 8;
            if (const uint64_t bits = found(size - 8)) return size - 8 + static_cast<size_t>(std::countr_zero(bits)) / 8;
            return std::string::npos;
        }
    }
    const size_t semicolon = buf.find(';');
    return semicolon != std::string::npos ? semicolon : buf.find('\n');
}

// The statement loop's directive of that spelling, or null.
inline const DirectiveWord* directive_of(std::string_view word) { return directive_of(word, DirectiveStage::STATEMENT); }

// Where the statement's comment starts: the first ';' that no quoted text
// holds (a quote counts only when it is closed on the line), or else the first
// newline; npos when there is neither. The text of fcc is quoted by any
// delimiter.
size_t comment_start(const std::string& buf) {
    size_t semicolon = first_semicolon_or_newline(buf);
    if (semicolon == std::string::npos) return semicolon;
    if (buf[semicolon] == '\n') {
        // The first ';' counts wherever it is; without one the newline ends the statement.
        const size_t newline = semicolon;
        semicolon = buf.find(';', newline + 1);
        if (semicolon == std::string::npos) return newline;
    }
    // Most lines: no quote in front of the first ';' and no fcc.
    const bool quoted = std::memchr(buf.data(), '"', semicolon) || std::memchr(buf.data(), '\'', semicolon);
    size_t fcc_text = std::string::npos;
    {
        size_t at = 0;
        while (at < buf.size() && is_ident_char(buf[at])) at++;  // a label
        if (at < buf.size() && buf[at] == ':') at++;
        at = blanks_end(buf.data(), buf.size(), at);
        // An indented label "word:", as the statement reader takes it.
        const size_t word = word_end(buf, at);
        auto instruction_or_none = [&] {
            const MnemonicEntry* named = mnemonic_lookup(buf.data() + at, word - at);
            return !named || named->mnemonic_class != CLS_DIRECTIVE;
        };
        if (at > 0 && word > at && word < buf.size() && buf[word] == ':' && instruction_or_none() &&
            !directive_of(std::string_view(buf).substr(at, word - at)))
            at = blanks_end(buf.data(), buf.size(), word + 1);
        if (buf.size() - at > 4 && same_ignoring_case(std::string_view(buf).substr(at, 3), "fcc") &&
            (buf[at + 3] == ' ' || buf[at + 3] == '\t')) {
            at += 3;
            while (at < buf.size() && (buf[at] == ' ' || buf[at] == '\t')) at++;
            fcc_text = at;
        }
    }
    if (!quoted && fcc_text == std::string::npos) return semicolon;
    for (size_t at = 0; at < buf.size(); at++) {
        const char c = buf[at];
        if (c == ';') return at;
        if (c == '\n') {
            // A ';' after the newline still counts, as it always did.
            const size_t semicolon = buf.find(';', at);
            return semicolon != std::string::npos ? semicolon : at;
        }
        if (c == '"' || c == '\'' || at == fcc_text) {
            const size_t close = buf.find_first_of(std::string{c, '\n'}, at + 1);
            if (close != std::string::npos && buf[close] == c) at = close;
        }
    }
    return std::string::npos;
}

// Whether an equ's value now equals a new value of its name: a number, or an
// expression (none: a text that is neither, which equals nothing).
bool same_value_now(SymTab* table, const Symbol* equ, bool plain_number, int32_t number, const Expression* expr) {
    int32_t old_value = 0, new_value = number;
    ValueFailure failure;
    if (!symtab_symbol_value(table, equ, old_value, failure)) return false;
    if (!plain_number && (!expr || !symtab_evaluate(table, *expr, new_value, failure))) return false;
    return old_value == new_value;
}

LineResult assemble_equ(Parser* parser, LineState& state) {
    skip_space(parser);
    const size_t start = parser->ptr;
    int32_t number = 0;
    char literal = 0;
    std::string value;
    bool read = true;
    bool plain_number = false;  // the value text is a decimal number
    if (eat_number(parser, number)) {
        value = std::to_string(number);
        plain_number = true;
    }
    else if (eat_string(parser, state.text)) value = "\"" + state.text + "\"";
    else if (eat_char_literal(parser, literal)) value = std::string{'\'', literal, '\''};
    else if (eat_symbol_expr(parser, state.text)) value = state.text;
    else read = false;
    // An expression that reads further: a number's decimal text, or one that
    // names labels in parentheses, so that a use reads it as one operand.
    const size_t old_end = parser->ptr;
    Expression expr;
    if (read && !value_may_continue(parser, old_end)) {
        // The value as the older readers read it.
    } else if (parser->ptr = start; parse_expression(parser, expr) && (!read || parser->ptr > old_end) &&
                                     operand_ends_at(parser, parser->ptr)) {
        if (expr.names.empty()) {
            if (expression_constant(expr, number) != EvalStatus::OK) {
                parser_error(parser, "Division by zero.");
                return LineResult::Next;
            }
            value = std::to_string(number);
            plain_number = true;
        } else {
            value.assign(1, '(');
            value.append(parser->buf, start, parser->ptr - start);
            value.push_back(')');
        }
        read = true;
    } else {
        parser->ptr = old_end;
    }
    if (!read) {
        parser_error(parser, "Expected integer, string, literal char or symbol");
        return LineResult::Next;
    }
    SymTab* table = parser->program->symtab;
    // A use above the definition takes the value text as an expression, read
    // here as the line reads it ('*' is this line's address).
    Expression value_expr;
    bool has_expression = false;
    if (!plain_number) {
        Parser reader;
        reader.program = parser->program;
        reader.diag = parser->diag;
        reader.words = parser->words;
        reader.location = parser->location;
        reader.file = parser->file;
        reader.line_no = parser->line_no;
        reader.buf = value;
        has_expression = parse_expression(&reader, value_expr) && at_end_of_line(&reader);
    }
    const std::string name(state.label);
    const Symbol* earlier = symtab_find(table, name);
    // The same definition in other words (L + 1 and L+1, or a file included
    // twice whose second reading is substituted) is no second definition.
    if (earlier && earlier->kind == SYM_EQU && earlier->value && *earlier->value != value &&
        same_value_now(table, earlier, plain_number, number, has_expression ? &value_expr : nullptr))
        return LineResult::CheckEnd;
    const Symbol* symbol = symtab_add(table, name, value, SYM_EQU, parser->line_no, parser->file);
    if (has_expression && symbol->kind == SYM_EQU && symbol->value == value)
        symtab_set_equ_expression(table, symbol, std::move(value_expr));
    return LineResult::CheckEnd;
}

std::string lower_name(const MnemonicEntry* entry) { return lower_case(entry->name); }

// A value needed at once (org, rmb, ds): false after reporting.
bool immediate_value(Parser* parser, int32_t& number) {
    Expression& expr = parser->operand_expr;
    std::string_view unused_symbol;
    switch (read_value(parser, false, number, unused_symbol, expr)) {
    case ValueRead::NUMBER: return true;
    case ValueRead::EXPRESSION: return evaluate_now(parser, expr, number);
    case ValueRead::FAILED: parser->evaluation_failed = false; return false;
    case ValueRead::SYMBOL:
    case ValueRead::NONE: break;
    }
    parser_error(parser, "Expected integer");
    return false;
}

// How many operands the statement of the entry takes, in words, for the
// message of a missing one.
const char* operands_taken(const MnemonicEntry* entry) {
    switch (entry->mnemonic_class) {
    case CLS_BITBRANCH: return "three";
    case CLS_BITOP:
    case CLS_MOVB:
    case CLS_MOVW:
    case CLS_LOOP:
    case CLS_REGXFER: return "two";
    case CLS_CALL: return "an address and a page";
    case CLS_ALIAS: return entry->operand_count == 2 ? "two" : "one";
    default: return "one";
    }
}

// Nothing at the scan position where the statement wants an operand.
[[gnu::noinline]] void missing_operand(Parser* parser, const MnemonicEntry* entry) {
    skip_space(parser);
    if (char_before(parser, parser->ptr) == ',') parser_error(parser, "Expected an operand after ','");
    else parser_error(parser, "Expected an operand: " + lower_name(entry) + " takes " + operands_taken(entry));
}

// Reads one operand into op; false when it cannot (reported).
// more: the statement wants a further operand after this one.
// In line at each use: it only wraps parse_operand.
[[gnu::always_inline]] inline bool read_operand(Parser* parser, Operand& op, const MnemonicEntry* entry,
                                                bool more = false) {
    parser->more_operands = more;
    const bool read = parse_operand(parser, op);
    parser->more_operands = false;
    if (read) return true;
    // An expression that could not be evaluated is reported already.
    parser->evaluation_failed = false;
    if (parser->operand_missing) {
        parser->operand_missing = false;
        missing_operand(parser, entry);
    }
    return false;
}

[[gnu::noinline]] bool comma_missing(Parser* parser, const MnemonicEntry* entry) {
    if (at_end_of_line(parser)) missing_operand(parser, entry);
    else parser_error(parser, "Expected comma, found " + text_found(parser, parser->ptr));
    return false;
}
inline bool read_comma(Parser* parser, const MnemonicEntry* entry) {
    return eat_char(parser, ',') || comma_missing(parser, entry);
}

// set_names: the registers the reader takes, for its message.
[[gnu::noinline]] bool register_missing(Parser* parser, const MnemonicEntry* entry, const char* set_names) {
    if (at_end_of_line(parser)) missing_operand(parser, entry);
    else parser_error(parser, std::string("Expected register ") + set_names + ": " + text_found(parser, parser->ptr));
    return false;
}
inline bool read_register(Parser* parser, Operand& op, bool (*reader)(Parser*, int&), const MnemonicEntry* entry,
                          const char* set_names) {
    if (reader(parser, op.reg)) {
        op.kind = OPND_REG;
        return true;
    }
    return register_missing(parser, entry, set_names);
}
constexpr const char* TRANSFER_REGISTERS = "A, B, CCR, D, X, Y, SP or PC";
constexpr const char* LOOP_REGISTERS = "A, B, D, X, Y, SP or PC";

// In line at each use, as read_operand. Text left after the operands is
// found first: the statement is then reported and emits nothing.
[[gnu::always_inline]] inline LineResult encode(Parser* parser, const MnemonicEntry* entry, LineState& state,
                                                void (*encoder)(const Encoding&)) {
    const size_t end = parser->ptr;
    if (!at_end_of_line(parser)) {
        report_leftover(parser, entry);
        return LineResult::Next;
    }
    parser->ptr = end;
    state.encoded = true;
    Operand* ops = state.operands;
    // Only a symbolic operand records a reference, which names the file.
    for (int i = 0; i < 3; i++)
        if (!ops[i].expr.empty() && ops[i].file != parser->file) ops[i].file = parser->file;
    encoder(Encoding{entry, ops, parser->program, parser_site(parser), parser->cpu});
    return LineResult::Next;
}

// SEX names its two registers from narrower sets than TFR, with messages of its own.
bool read_sex_registers(Parser* parser, Operand* ops, const MnemonicEntry* entry) {
    int first = 0, second = 0;
    // The S12X also extends D into X or Y.
    const bool s12x = parser->cpu == Cpu::S12X;
    if (!eat_register_of(parser, first, s12x ? REGISTER_SET_ABC | register_bit(REG_D) : REGISTER_SET_ABC)) {
        if (at_end_of_line(parser)) missing_operand(parser, entry);
        else parser_error(parser, std::string("Invalid register.  Expected one of ") +
                                      (s12x ? "{A,B,CCR,D}: " : "{A,B,CCR}: ") + text_found(parser, parser->ptr));
        return false;
    }
    if (!read_comma(parser, entry)) return false;
    const bool wide = first == REG_D;
    if (!eat_register_of(parser, second, wide ? register_bit(REG_X) | register_bit(REG_Y) : REGISTER_SET_DXYS)) {
        if (at_end_of_line(parser)) missing_operand(parser, entry);
        else parser_error(parser, std::string("Invalid register.  Expected one of ") +
                                      (wide ? "{X,Y}: " : "{D,X,Y,SP}: ") + text_found(parser, parser->ptr));
        return false;
    }
    ops[0].kind = OPND_REG;
    ops[0].reg = first;
    ops[1].kind = OPND_REG;
    ops[1].reg = second;
    return true;
}

// Reads the instruction's operands from the scan position and encodes them.
// In line in assemble_instruction, as it always was there.
[[gnu::always_inline]] inline LineResult read_and_encode(Parser* parser, const MnemonicEntry* entry, LineState& state) {
    Operand* ops = state.operands;
    switch (entry->mnemonic_class) {
    case CLS_GENERAL:
        if (entry->operand_count == 0) return encode(parser, entry, state, assemble_general);
        if (entry->operand_count != 1) break;
        // TRAP and MODE written without an operand get their own message from the encoder.
        if ((entry->rule == RULE_TRAP || entry->rule == RULE_UNSUPPORTED) && at_end_of_line(parser))
            return encode(parser, entry, state, assemble_general);
        [[fallthrough]];
    case CLS_GENERAL16:
        if (!read_operand(parser, ops[0], entry)) return LineResult::Next;
        return encode(parser, entry, state, assemble_general);
    case CLS_ALIAS:
        if (entry->operand_count == 2 && !read_sex_registers(parser, ops, entry)) return LineResult::Next;
        return encode(parser, entry, state, assemble_alias);
    case CLS_BITOP:
        if (!read_operand(parser, ops[0], entry, true) || !read_comma(parser, entry) ||
            !read_operand(parser, ops[1], entry))
            return LineResult::Next;
        return encode(parser, entry, state, assemble_bit_op);
    case CLS_BRANCH:
        if (!read_operand(parser, ops[0], entry)) return LineResult::Next;
        return encode(parser, entry, state, assemble_branch);
    case CLS_LBRANCH:
        if (!read_operand(parser, ops[0], entry)) return LineResult::Next;
        return encode(parser, entry, state, assemble_long_branch);
    case CLS_LOOP:
        if (!read_register(parser, ops[0], eat_abdxysp, entry, LOOP_REGISTERS) || !read_comma(parser, entry) ||
            !read_operand(parser, ops[1], entry))
            return LineResult::Next;
        return encode(parser, entry, state, assemble_loop);
    case CLS_BITBRANCH:
        if (!read_operand(parser, ops[0], entry, true) || !read_comma(parser, entry) ||
            !read_operand(parser, ops[1], entry, true) || !read_comma(parser, entry) ||
            !read_operand(parser, ops[2], entry))
            return LineResult::Next;
        return encode(parser, entry, state, assemble_bit_branch);
    case CLS_CALL:
        if (!read_operand(parser, ops[0], entry, true)) return LineResult::Next;
        if (eat_char(parser, ',') && !read_operand(parser, ops[1], entry)) return LineResult::Next;
        return encode(parser, entry, state, assemble_call);
    case CLS_REGXFER:
        if (!read_register(parser, ops[0], eat_abcdxysp, entry, TRANSFER_REGISTERS) || !read_comma(parser, entry) ||
            !read_register(parser, ops[1], eat_abcdxysp, entry, TRANSFER_REGISTERS))
            return LineResult::Next;
        return encode(parser, entry, state, assemble_transfer);
    case CLS_MOVB:
    case CLS_MOVW:
        if (!read_operand(parser, ops[0], entry, true) || !read_comma(parser, entry) ||
            !read_operand(parser, ops[1], entry))
            return LineResult::Next;
        return encode(parser, entry, state, assemble_move);
    case CLS_DIRECTIVE:
        // equ without a label.
        parser_error(parser, lower_name(entry) + " needs a label: NAME " + lower_name(entry) + " VALUE");
        return LineResult::Next;
    }
    parser_error(parser, "Internal problem with instruction parsing.");
    return LineResult::Next;
}

LineResult assemble_instruction(Parser* parser, const MnemonicEntry* entry, LineState& state);

// Where the operand field [from, end of buf) holds, outside quotes, a run of
// blanks followed by '*': the old trailing comment with a blank after its
// star; npos when it holds none.
size_t star_comment_cut(const std::string& buf, size_t from) {
    for (size_t at = from; at < buf.size(); at++) {
        const char c = buf[at];
        if (c == '"' || c == '\'') {
            const size_t close = buf.find(c, at + 1);
            if (close == std::string::npos) return std::string::npos;
            at = close;
        } else if (c == ' ' || c == '\t') {
            const size_t next = blanks_end(buf.data(), buf.size(), at);
            if (next < buf.size() && buf[next] == '*') return at;
            at = next - 1;
        }
    }
    return std::string::npos;
}

// The operand field [from, end of buf) with the blanks between its words
// made commas (the first blank of each run), when the blanks split it into
// exactly `count` parts outside quotes and parentheses; empty otherwise.
std::string blank_separated_operands(const std::string& buf, size_t from, size_t count) {
    std::string out = buf;
    size_t at = blanks_end(buf.data(), buf.size(), from);
    size_t parts = 0;
    int depth = 0;
    while (at < buf.size()) {
        parts++;
        // One part: up to a blank outside quotes and parentheses.
        for (; at < buf.size(); at++) {
            const char c = buf[at];
            if ((c == ' ' || c == '\t') && depth == 0) break;
            if (c == '(' || c == '[') depth++;
            else if ((c == ')' || c == ']') && depth > 0) depth--;
            else if (c == '"' || c == '\'') {
                const size_t close = buf.find(c, at + 1);
                if (close == std::string::npos) return {};
                at = close;
            }
        }
        if (at >= buf.size()) break;
        const size_t next = blanks_end(buf.data(), buf.size(), at);
        if (next >= buf.size()) break;
        out[at] = ',';
        at = next;
    }
    if (parts != count) return {};
    return out;
}

// How many operands the instruction of the entry takes when it takes more
// than one (0 otherwise).
size_t operand_count_of(const MnemonicEntry* entry) {
    switch (entry->mnemonic_class) {
    case CLS_BITBRANCH: return 3;
    case CLS_BITOP:
    case CLS_MOVB:
    case CLS_MOVW:
    case CLS_LOOP:
    case CLS_REGXFER:
    case CLS_CALL: return 2;
    case CLS_ALIAS: return entry->operand_count == 2 ? 2 : 0;
    default: return 0;
    }
}

void clear_operands(Parser* parser, LineState& state) {
    for (Operand& op : state.operands) {
        op.kind = OPND_NONE;
        op.value = 0;
        op.reg = REG_NONE;
        op.reg2 = REG_NONE;
        op.expr = {};
        op.expression = -1;
        op.line = parser->line_no;
    }
}

// An instruction whose operands could not be read (reported since mark):
// the older readings of its operand field are tried, each with the
// diagnostics of the one before taken back: the field cut before a blank and
// '*' (a trailing comment), the field's words separated by blanks instead of
// commas, and both. The first that reads whole is assembled; when none does,
// the line is read as it was, with its diagnostics.
[[gnu::noinline]] LineResult other_readings(Parser* parser, const MnemonicEntry* entry, LineState& state,
                                            uint64_t mark, size_t operands_at, LineResult result) {
    Diagnostics& diag = *parser->diag;
    if (diag_errors_since(diag, mark) == 0) return result;  // warnings only
    const std::string original = parser->buf;
    std::string candidates[3];
    const size_t cut = star_comment_cut(original, operands_at);
    if (cut != std::string::npos) candidates[0] = original.substr(0, cut);
    if (const size_t count = operand_count_of(entry); count > 1) {
        candidates[1] = blank_separated_operands(original, operands_at, count);
        if (cut != std::string::npos) candidates[2] = blank_separated_operands(candidates[0], operands_at, count);
    }
    const uint16_t pc = program_pc(parser->program);
    for (std::string& candidate : candidates) {
        if (candidate.empty() || !diag_rollback(diag, mark)) continue;
        parser->buf = std::move(candidate);
        parser->ptr = operands_at;
        state.encoded = false;
        result = assemble_instruction(parser, entry, state);
        // A reading the encoder refused and that placed nothing (a branch
        // out of reach) is no better than the line as it was.
        if (state.encoded && (diag_errors_since(diag, mark) == 0 || program_pc(parser->program) != pc)) return result;
    }
    if (parser->buf == original || !diag_rollback(diag, mark)) return LineResult::Next;
    parser->buf = original;
    parser->ptr = operands_at;
    return assemble_instruction(parser, entry, state);
}

[[gnu::noinline]] LineResult assemble_instruction(Parser* parser, const MnemonicEntry* entry, LineState& state) {
    program_note_source(parser->program, parser->line_no, parser->file, SRC_CODE);
    // The file is given to the symbolic operands only, by encode.
    clear_operands(parser, state);
    return read_and_encode(parser, entry, state);
}

// An instruction from the scan position; where its operand field is refused
// before anything is encoded, the older readings of it (other_readings).
inline LineResult assemble_instruction_or_other(Parser* parser, const MnemonicEntry* entry, LineState& state) {
    const uint64_t mark = diag_mark(*parser->diag);
    const size_t operands_at = parser->ptr;
    state.encoded = false;
    const LineResult result = assemble_instruction(parser, entry, state);
    if (state.encoded || parser->diag->count == mark) [[likely]]
        return result;
    return other_readings(parser, entry, state, mark, operands_at, result);
}

// The quiet readers below tell whether the text after a new directive word is
// a complete form of it, without reporting anything: a line that is not keeps
// the diagnostics it always had (the word was unknown).
bool quiet_value(Parser* parser, bool symbols) {
    const size_t start = parser->ptr;
    int32_t number = 0;
    std::string symbol;
    size_t end = start;
    if (eat_number(parser, number)) end = std::max(end, parser->ptr);
    parser->ptr = start;
    if (symbols && eat_symbol_expr(parser, symbol)) end = std::max(end, parser->ptr);
    parser->ptr = start;
    Expression expr;
    if (parse_expression(parser, expr)) end = std::max(end, parser->ptr);
    parser->ptr = end;
    return end > start;
}

bool quiet_quoted(Parser* parser, char quote, size_t min_length) {
    skip_space(parser);
    const std::string& buf = parser->buf;
    const size_t open = parser->ptr;
    if (open >= buf.size() || buf[open] != quote) return false;
    const size_t close = buf.find_first_of(std::string{quote, '\n', '\0'}, open + 1);
    if (close == std::string::npos || buf[close] != quote || close - open - 1 < min_length) return false;
    parser->ptr = close + 1;
    return true;
}

bool complete_form(Parser* parser, const DirectiveWord& row) {
    const size_t start = parser->ptr;
    bool complete = true;
    switch (row.form) {
    case DirectiveForm::AS_EVER:
    case DirectiveForm::ANY: return true;
    case DirectiveForm::IN_OFFSET_BLOCK: return parser->offset_counter.has_value();
    case DirectiveForm::READER: return false;
    case DirectiveForm::NOTHING: break;
    case DirectiveForm::VALUE:
        skip_space(parser);
        complete = quiet_value(parser, false);
        break;
    case DirectiveForm::VALUES:
    case DirectiveForm::BYTE_VALUES:
        do {
            skip_space(parser);
            complete = quiet_value(parser, true) || (row.form == DirectiveForm::BYTE_VALUES &&
                                                     (quiet_quoted(parser, '"', 0) || quiet_quoted(parser, '\'', 2)));
        } while (complete && eat_char(parser, ','));
        break;
    case DirectiveForm::TEXT: {
        skip_space(parser);
        const std::string& buf = parser->buf;
        complete = parser->ptr < buf.size() && buf[parser->ptr] != '\n' && quiet_quoted(parser, buf[parser->ptr], 0);
        break;
    }
    case DirectiveForm::STRING: complete = quiet_quoted(parser, '"', 0); break;
    }
    complete = complete && at_end_of_line(parser);
    parser->ptr = start;
    return complete;
}


// The label in state.label: an equ when the keyword follows, an address
// otherwise. False when an equ without a readable value ends the line.
bool define_label(Parser* parser, LineState& state) {
    skip_space(parser);
    const bool may_be_equ = parser->ptr < parser->buf.size() && ascii_upper(parser->buf[parser->ptr]) == 'E';
    if (may_be_equ && eat_keyword(parser, "equ")) {
        state.after_equ = true;
        return assemble_equ(parser, state) != LineResult::Next;
    }
    Program* image = parser->program;
    if (parser->offset_counter) {
        // In an OFFSET block a label is a constant, as if an equ of the counter.
        // A name that is an equ already (an earlier field) has been replaced by
        // its value in the line: that number must not become a name whose
        // value every later use of the number would take.
        if (state.label[0] >= '0' && state.label[0] <= '9') {
            const size_t after = parser->ptr;
            parser->ptr = 0;
            parser_error(parser, "Redefinition of symbol: the label is an equ already.");
            parser->ptr = after;
            return true;
        }
        symtab_add(image->symtab, std::string(state.label), std::to_string(*parser->offset_counter), SYM_EQU,
                   parser->line_no, parser->file);
        return true;
    }
    symtab_define_label(image->symtab, state.label, program_pc(image), parser->line_no, parser->file);
    return true;
}

// An OFFSET block lays out a structure: nothing in it emits bytes.
bool emits_bytes(Directive directive) {
    return directive == Directive::BYTES || directive == Directive::WORDS || directive == Directive::LONGS ||
           directive == Directive::FCC;
}
LineResult outside_offset_block(Parser* parser) {
    parser_error(parser, "Only labels, equ, ds, rmb and align stand in an OFFSET block.");
    return LineResult::Next;
}

// Ends an OFFSET block: the location counter is what it was before it.
void end_offset_block(Parser* parser) {
    if (!parser->offset_counter) return;
    parser->pc_moved = true;
    parser->offset_counter.reset();
    program_set_pc(parser->program, parser->offset_saved_pc);
}

// Whether the line's statement ends an OFFSET block before it is read: an
// instruction or a directive that emits bytes (the section open before goes
// on), and ORG, whose '*' is the location counter again. The
// label of such a line is an address. Only read inside a block.
[[gnu::noinline]] bool statement_ends_offset_block(const std::string& buf) {
    size_t at = 0;
    while (at < buf.size() && is_ident_char(buf[at])) at++;
    auto word_at = [&](size_t from) {
        while (from < buf.size() && (buf[from] == ' ' || buf[from] == '\t')) from++;
        return std::string_view(buf).substr(from, word_end(buf, from) - from);
    };
    if (at < buf.size() && buf[at] == ':') at++;
    std::string_view word = word_at(at);
    // An indented label with a colon: the statement's word follows it.
    const size_t after = static_cast<size_t>(word.data() - buf.data()) + word.size();
    if (!word.empty() && after < buf.size() && buf[after] == ':') word = word_at(after + 1);
    if (word.empty()) return false;
    size_t length = 0;
    const MnemonicEntry* entry = mnemonic_lookup_word(word.data(), word.size(), length);
    if (entry && length == word.size() && entry->mnemonic_class != CLS_DIRECTIVE) return true;
    const DirectiveWord* directive = directive_of(word);
    return directive && (emits_bytes(directive->directive) || directive->directive == Directive::ORG);
}

// ALIGN n: zero bytes up to a multiple of n (in an OFFSET block, the counter).
void assemble_align(Parser* parser, int32_t alignment) {
    if (alignment < 1 || alignment > 256 || (alignment & (alignment - 1)) != 0) {
        parser_error(parser, "Alignment must be a power of two from 1 to 256.");
        return;
    }
    const uint32_t mask = static_cast<uint32_t>(alignment) - 1;
    if (parser->offset_counter) {
        // The counter is within -32768..$10000: the sum cannot overflow.
        const int32_t aligned = static_cast<int32_t>((static_cast<uint32_t>(*parser->offset_counter) + mask) & ~mask);
        if (aligned > HIGH_16 + 1) {
            parser_error(parser, out_of_16_bits(aligned));
            return;
        }
        *parser->offset_counter = aligned;
        return;
    }
    Program* image = parser->program;
    if ((program_pc(image) & mask) == 0) return;
    program_note_source(image, parser->line_no, parser->file, SRC_DATA);
    while ((program_pc(image) & mask) != 0) program_emit_byte(image, 0);
}

// An unknown word where the statement's word stands, or text left after a
// complete statement.
[[gnu::noinline]] void report_line_end(Parser* parser, LineState& state) {
    if (parser->ptr != state.word_start || state.after_equ) {
        report_leftover(parser, nullptr);
        return;
    }
    const std::string& buf = parser->buf;
    const size_t end = word_end(buf, parser->ptr);
    if (end == parser->ptr) {
        parser_error(parser, "Expected an instruction, found " + text_found(parser, parser->ptr));
        return;
    }
    const std::string_view word = std::string_view(buf).substr(parser->ptr, end - parser->ptr);
    parser_error(parser, "Unknown instruction: " + text_found(parser, parser->ptr) +
                             spelling_suggestion(word, parser->program->symtab, parser->spelling, parser->cpu));
}

// A directive whose operands do not have the form it takes: what is wrong.
[[gnu::noinline]] LineResult incomplete_form(Parser* parser, LineState& state, const DirectiveWord& row) {
    const std::string name(row.word);
    bool reported = false;
    switch (row.form) {
    case DirectiveForm::VALUES:
    case DirectiveForm::BYTE_VALUES:
        reported = !assemble_data(parser, state.data, row.directive == Directive::BYTES   ? DataSize::BYTE
                                                 : row.directive == Directive::WORDS ? DataSize::WORD
                                                                                     : DataSize::LONG,
                                  false);
        break;
    case DirectiveForm::TEXT: reported = !assemble_fcc(parser, false); break;
    case DirectiveForm::NOTHING:
        skip_space(parser);
        parser_error(parser, name + " takes no operand: " + text_found(parser, parser->ptr));
        reported = true;
        break;
    case DirectiveForm::VALUE:
    case DirectiveForm::STRING: {
        skip_space(parser);
        const size_t start = parser->ptr;
        const bool read = row.form == DirectiveForm::VALUE ? quiet_value(parser, false) : quiet_quoted(parser, '"', 0);
        const char* wanted = row.form == DirectiveForm::VALUE ? "a value" : "a string";
        if (read && !at_end_of_line(parser)) report_leftover(parser, nullptr);
        else if (at_end_of_line(parser)) parser_error(parser, "Expected an operand: " + name + " takes " + wanted);
        else parser_error(parser, std::string("Expected ") + wanted + " after " + name + ", found " +
                                      text_found(parser, start));
        reported = true;
        break;
    }
    case DirectiveForm::IN_OFFSET_BLOCK:
        parser->ptr = state.word_start;
        parser_error(parser, name + " ends an OFFSET block, and none is open");
        reported = true;
        break;
    case DirectiveForm::AS_EVER:
    case DirectiveForm::ANY:
    case DirectiveForm::READER: break;
    }
    if (reported) return LineResult::Next;
    parser->ptr = state.word_start;
    return LineResult::CheckEnd;
}

// A CPU directive: the statements after it are assembled for that CPU, and
// the listing says so.
[[gnu::noinline]] void switch_cpu(Parser* parser, Cpu cpu) {
    parser->cpu = cpu;
    parser->program->symtab->s12x = cpu == Cpu::S12X;
    if (parser->listing) listing_add(*parser->listing, ListingLine::CPU_BEGINS, parser->line_no, cpu_name(cpu));
}

// Data refused (reported since mark, nothing emitted): the line cut before a
// blank and '*' is assembled instead where it is accepted, with the refused
// reading's diagnostics taken back; otherwise the line as it was.
template <typename Assemble>
[[gnu::noinline]] void data_with_star_cut(Parser* parser, uint64_t mark, size_t start, Assemble& assemble) {
    Diagnostics& diag = *parser->diag;
    const size_t cut = star_comment_cut(parser->buf, start);
    if (cut == std::string::npos || !diag_rollback(diag, mark)) return;
    std::string original = parser->buf;
    parser->buf.resize(cut);
    parser->ptr = start;
    if (assemble() || !diag_rollback(diag, mark)) return;
    parser->buf = std::move(original);
    parser->ptr = start;
    assemble();
}
// The operands of fcb, fdb, dc.l or fcc from the scan position: emitted, or
// reported with nothing emitted.
[[gnu::noinline]] void assemble_data_directive(Parser* parser, LineState& state, Directive directive) {
    auto assemble = [&] {
        switch (directive) {
        case Directive::BYTES: return assemble_data(parser, state.data, DataSize::BYTE);
        case Directive::WORDS: return assemble_data(parser, state.data, DataSize::WORD);
        case Directive::LONGS: return assemble_data(parser, state.data, DataSize::LONG);
        default: return assemble_fcc(parser);
        }
    };
    const uint64_t mark = diag_mark(*parser->diag);
    const size_t start = parser->ptr;
    if (assemble() || parser->diag->count == mark || diag_errors_since(*parser->diag, mark) == 0) [[likely]]
        return;
    data_with_star_cut(parser, mark, start, assemble);
}

// A directive whose operands do not have its form, but have it when the line
// is cut before a blank and '*' (the old trailing comment, `fcb $FF * mask`):
// the line is cut there. False (the line as it was) otherwise.
[[gnu::noinline]] bool cut_star_comment(Parser* parser, const DirectiveWord& row) {
    std::string& buf = parser->buf;
    const size_t cut = star_comment_cut(buf, parser->ptr);
    if (cut == std::string::npos) return false;
    std::string original = buf;
    buf.resize(cut);
    if (complete_form(parser, row)) return true;
    buf = std::move(original);
    return false;
}

// The statement loop's directives that an unknown word before them makes a
// label of: those that lay out or emit bytes.
bool lays_out(Directive directive) {
    switch (directive) {
    case Directive::ORG:
    case Directive::RESERVE:
    case Directive::ALIGN:
    case Directive::EVEN:
    case Directive::BYTES:
    case Directive::WORDS:
    case Directive::LONGS:
    case Directive::FCC: return true;
    default: return false;
    }
}

// An indented name with a '$' in it (Vec$1:), which no mnemonic has: word
// becomes the whole name, entry none, where a colon or equ follows it, or
// where the word before the '$' names no instruction or directive (which
// keeps its operand: ldaa$10).
[[gnu::noinline]] void indented_name_with_dollar(const std::string& buf, size_t word_start, std::string_view& word,
                                                 const MnemonicEntry*& entry) {
    const size_t end = name_end(buf.data(), buf.size(), word_start);
    if ((!entry && !directive_of(word)) ||
        (end < buf.size() && (buf[end] == ':' || equ_label_length(buf, word_start) != 0))) {
        word = std::string_view(buf.data() + word_start, end - word_start);
        entry = nullptr;
    }
}

// The unknown word at word_start, alone at the front of an indented line and
// followed after blanks by an instruction or a directive that lays out bytes
// (`   PORTB  ds.w 1`), taken as a label with a warning: true with
// state.label the word and the scan position after it, false (nothing done)
// otherwise.
bool take_label_without_colon(Parser* parser, LineState& state, size_t word_start, std::string_view word) {
    const std::string& buf = parser->buf;
    const size_t after = word_start + word.size();
    if (word.empty() || parser->first_column_label != 0 || blanks_end(buf.data(), buf.size(), 0) != word_start ||
        (word[0] >= '0' && word[0] <= '9') || after >= buf.size() || (buf[after] != ' ' && buf[after] != '\t'))
        return false;
    const Symbol* symbol = symtab_find(parser->program->symtab, word);
    if (symbol && symbol->kind == SYM_MACRO) return false;
    // A macro's name in other letter case is its call (with its own warning).
    if (!symbol && source_macro_in_other_case(parser->program->symtab, word)) return false;
    const size_t next = blanks_end(buf.data(), buf.size(), after);
    const size_t next_end = word_end(buf, next);
    if (next_end == next || (next_end < buf.size() && buf[next_end] == ':')) return false;
    const MnemonicEntry* entry = mnemonic_lookup(buf.data() + next, next_end - next, parser->cpu);
    const DirectiveWord* directive = directive_of(std::string_view(buf).substr(next, next_end - next));
    if (!(entry && entry->mnemonic_class != CLS_DIRECTIVE) && !(directive && lays_out(directive->directive)))
        return false;
    report_warning(*parser->diag, parser->file, parser->line_no,
                   "Warning: " + std::string(word) + " taken as a label (indented, no colon)");
    state.label = word;
    parser->ptr = after;
    return true;
}

// take_label_without_colon, and the label defined: where the statement after
// it starts; word_start when the word is no such label, 0 when the line ends
// (an equ that was refused).
[[gnu::noinline]] size_t indented_label_without_colon(Parser* parser, LineState& state, size_t word_start,
                                                      std::string_view word) {
    if (!take_label_without_colon(parser, state, word_start, word)) return word_start;
    if (!define_label(parser, state)) return 0;
    skip_space(parser);
    return parser->ptr;
}

LineResult assemble_line(Parser* parser, LineState& state) {
    Program* image = parser->program;
    std::string& buf = parser->buf;
    parser->ptr = 0;
    parser->location = program_pc(image);
    parser->first_column_label = 0;
    state.after_equ = false;
    // A '*' in the first column starts a comment line.
    if (!buf.empty() && buf[0] == '*') return LineResult::Next;
    const size_t comment = comment_start(buf);
    if (comment != std::string::npos) buf.resize(comment);
    // In an OFFSET block '*' is the block's counter, until a statement ends it.
    if (parser->offset_counter) [[unlikely]] {
        if (statement_ends_offset_block(buf)) {
            // The location counter is back where the block began: the
            // statement places its bytes there (an ORG moves it on its own).
            end_offset_block(parser);
            parser->pc_moved = false;
        }
        parser->location = parser->offset_counter ? *parser->offset_counter : program_pc(image);
    }

    // Most lines are indented: no label to read.
    if (!buf.empty() && is_ident_char(buf[0])) {
        const size_t end = name_end(buf.data(), buf.size(), 0);
        state.label = std::string_view(buf.data(), end);
        // "CPU S12X" in the first column is the directive, not a label.
        if (end == 3 && (buf[0] | 0x20) == 'c') {
            if (const std::optional<Cpu> cpu = cpu_directive(buf, 0)) {
                switch_cpu(parser, *cpu);
                return LineResult::Next;
            }
        }
        parser->first_column_label = end;
        parser->ptr = end;
        eat_char(parser, ':');
        // NAME MACRO: the lines up to ENDM are the body of the macro NAME.
        skip_space(parser);
        if (parser->ptr < buf.size() && ascii_upper(buf[parser->ptr]) == 'M') {
            const size_t keyword_end = word_end(buf, parser->ptr);
            const DirectiveWord* keyword =
                directive_of(std::string_view(buf).substr(parser->ptr, keyword_end - parser->ptr));
            if (keyword && keyword->directive == Directive::MACRO && operand_ends_at(parser, keyword_end) &&
                (keyword_end >= buf.size() || buf[keyword_end] != ','))
                return LineResult::BeginMacro;
        }
        if (!define_label(parser, state)) return LineResult::Next;
    }

    skip_space(parser);
    size_t word_start = parser->ptr;
    // The word and its entry, looked up while it is measured.
    const MnemonicEntry* entry = nullptr;
    auto measure = [&] {
        size_t length = 0;
        entry = mnemonic_lookup_word(buf.data() + word_start, buf.size() - word_start, length, parser->cpu);
        return std::string_view(buf.data() + word_start, length);
    };
    std::string_view word = measure();
    if (word_start > 0 && !word.empty() && word_start + word.size() < buf.size() &&
        buf[word_start + word.size()] == '$') [[unlikely]]
        indented_name_with_dollar(buf, word_start, word, entry);
    // An indented word followed by ':' is a label too, also where it names
    // an instruction ("tab:"), unless it names a directive other than end,
    // which keeps what it did there ("org:" was an org without a value);
    // "end:" is a label like the others, alone or with a statement after it
    // ("end" without the colon ends the source). An indented word that names
    // neither, followed by equ, is an equ as in the first column.
    if (word_start > 0 && !word.empty() && word_start + word.size() < buf.size() &&
        (!entry || entry->mnemonic_class == CLS_DIRECTIVE || buf[word_start + word.size()] == ':')) {
        const size_t after = word_start + word.size();
        const DirectiveWord* directive = directive_of(word);
        const bool named = directive || entry;
        const bool colon = buf[after] == ':';
        const bool instruction = entry && entry->mnemonic_class != CLS_DIRECTIVE;
        const bool label =
            colon && (!named || instruction || (directive && directive->directive == Directive::END));
        // Not a number: that is an equ name the line's substitution replaced.
        const bool equ = !named && !colon && !(buf[word_start] >= '0' && buf[word_start] <= '9') &&
                         equ_label_length(buf, word_start) != 0;
        if (label || equ) {
            state.label = word;
            parser->ptr = after + (colon ? 1 : 0);
            if (!define_label(parser, state)) return LineResult::Next;
            skip_space(parser);
            word_start = parser->ptr;
            word = measure();
        }
    }

    bool label_without_colon = false;
dispatch:
    state.word_start = word_start;
    // Instructions are the most common words: looked up first (no directive is a mnemonic).
    if (entry && entry->mnemonic_class != CLS_DIRECTIVE) {
        parser->ptr = word_start + word.size();
        if (parser->offset_counter) return outside_offset_block(parser);
        return assemble_instruction_or_other(parser, entry, state);
    }
    const DirectiveWord* directive = word.empty() ? nullptr : directive_of(word);
    if (directive && parser->offset_counter && emits_bytes(directive->directive)) {
        parser->ptr = word_start + word.size();
        return outside_offset_block(parser);
    }
    if (directive) {
        parser->ptr = word_start + word.size();
        if (!complete_form(parser, *directive) && !cut_star_comment(parser, *directive))
            return incomplete_form(parser, state, *directive);
        int32_t number = 0;
        switch (directive->directive) {
        case Directive::ORG:
            parser->pc_moved = true;
            end_offset_block(parser);
            if (!immediate_value(parser, number)) return LineResult::Next;
            if (!in_16_bits(number)) {
                parser_error(parser, out_of_16_bits(number));
                return LineResult::Next;
            }
            program_set_pc(image, static_cast<uint32_t>(number));
            if (!at_end_of_line(parser)) parser_error(parser, "Expected end-of-line");
            return LineResult::Next;
        case Directive::RESERVE:
            if (!immediate_value(parser, number)) return LineResult::Next;
            if (number < 0 || number > 0x8000 / directive->size) {
                parser_error(parser, "Integer out of range");
                return LineResult::Next;
            }
            if (!at_end_of_line(parser)) return LineResult::CheckEnd;
            if (parser->offset_counter) {
                // The fields lie within the 16-bit range: the counter reaches
                // $10000 at most (and stays far from int's limits).
                const int64_t after = int64_t{*parser->offset_counter} + int64_t{number} * directive->size;
                if (after > HIGH_16 + 1) {
                    parser_error(parser, out_of_16_bits(after));
                    return LineResult::Next;
                }
                *parser->offset_counter = static_cast<int32_t>(after);
                return LineResult::CheckEnd;
            }
            program_note_source(image, parser->line_no, parser->file, SRC_DATA);
            program_advance_pc(image, number * directive->size);
            return LineResult::CheckEnd;
        case Directive::ALIGN:
            if (!immediate_value(parser, number)) return LineResult::Next;
            if (const size_t end = parser->ptr; at_end_of_line(parser)) parser->ptr = end;
            else return LineResult::CheckEnd;
            assemble_align(parser, number);
            return LineResult::Next;
        case Directive::EVEN: assemble_align(parser, 2); return LineResult::CheckEnd;
        case Directive::OFFSET:
            if (!immediate_value(parser, number)) return LineResult::Next;
            if (!in_16_bits(number)) {
                parser_error(parser, out_of_16_bits(number));
                return LineResult::Next;
            }
            // A block in a block starts over; the location counter to go back to stays.
            if (!parser->offset_counter) parser->offset_saved_pc = program_pc(image);
            parser->offset_counter = number;
            return LineResult::CheckEnd;
        case Directive::SECTION: end_offset_block(parser); return LineResult::Next;
        case Directive::BYTES:
        case Directive::WORDS:
        case Directive::LONGS:
        case Directive::FCC: assemble_data_directive(parser, state, directive->directive); return LineResult::Next;
        case Directive::END: return LineResult::EndSource;
        case Directive::FAIL:
            if (eat_string(parser, state.text)) report(*parser->diag, parser->file, parser->line_no, state.text);
            else parser_error(parser, "Expected string");
            return LineResult::CheckEnd;
        case Directive::IGNORED: return LineResult::Next;
        case Directive::EQU: break;
        // MACRO acts behind a name (above); the reader's words reach here
        // only where the reader did not take them: unknown, as they were.
        case Directive::MACRO:
            parser->ptr = word_start;
            parser_error(parser, "macro needs a name: NAME macro");
            return LineResult::Next;
        case Directive::INCLUDE:
        case Directive::IFDEF:
        case Directive::IFNDEF:
        case Directive::IF:
        case Directive::ELSE:
        case Directive::ENDIF:
        case Directive::ENDM:
        case Directive::MEXIT: parser->ptr = word_start; return LineResult::CheckEnd;
        case Directive::NONE: break;
        }
    }

    if (!entry && word.size() == 3) {
        if (const std::optional<Cpu> cpu = cpu_directive(buf, word_start)) {
            switch_cpu(parser, *cpu);
            return LineResult::Next;
        }
    }
    // An unknown indented word before an instruction or a directive is a label.
    if (!entry && !directive && !label_without_colon && word_start > 0 && !word.empty()) [[unlikely]] {
        const size_t next = indented_label_without_colon(parser, state, word_start, word);
        if (next == 0) return LineResult::Next;
        if (next != word_start) {
            label_without_colon = true;
            word_start = next;
            word = measure();
            goto dispatch;
        }
    }
    // A directive word of the table that is no statement directive (equ without a label).
    if (!entry) return LineResult::CheckEnd;
    parser->ptr = word_start + word.size();
    return assemble_instruction(parser, entry, state);
}
}  // namespace

namespace {
// The statements an "end" leaves unread, counted and named at its line.
[[gnu::noinline]] void report_lines_after_end(Parser* parser, Source* source) {
    const size_t left = source_statements_left(source);
    if (left == 0) return;
    report_warning(*parser->diag, parser->file, parser->line_no,
                   "Warning: " + std::to_string(left) + (left == 1 ? " line after end is" : " lines after end are") +
                       " not assembled");
}
}  // namespace

void assemble_source(Parser* parser, Source* source) {
    LineState state;
    while (source_read_line(source, parser->buf, parser->line_no, parser->file)) {
        const uint16_t start = program_pc(parser->program);
        LineResult result = assemble_line(parser, state);
        if (parser->listing) {
            const uint16_t end = program_pc(parser->program);
            if (!parser->pc_moved && end != start) listing_place(*parser->listing, start, static_cast<uint16_t>(end - start));
            parser->pc_moved = false;
        }
        if (result == LineResult::EndSource) {
            report_lines_after_end(parser, source);
            return;
        }
        if (result == LineResult::BeginMacro) {
            source_begin_macro(source, std::string(state.label));
            continue;
        }
        if (result == LineResult::CheckEnd && !at_end_of_line(parser)) {
            // An unknown word may call a macro the reader did not take: read again as that call.
            if (parser->ptr == state.word_start && !state.after_equ && source_call_again(source, parser->buf, parser->ptr))
                continue;
            report_line_end(parser, state);
        }
    }
}
