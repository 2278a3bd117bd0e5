#include "Parser.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "Program.h"
#include "SymTab.h"
#include "assemble.h"
#include "driver.h"
#include "source.h"

namespace {
inline bool ident(char c) { return ident_byte(c); }

// The character at i, or 0 past the end of the line.
inline char char_at(const Parser* parser, size_t i) { return i < parser->buf.size() ? parser->buf[i] : '\0'; }
inline bool at_text_end(const Parser* parser, size_t i) { return i >= parser->buf.size(); }
// ASCII case folding, as the C locale does it.
inline int lower(char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : static_cast<unsigned char>(c); }
inline bool is_hex_letter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

size_t word_end(const Parser* parser, size_t from) {
    const char* text = parser->buf.data();
    const size_t size = parser->buf.size();
    size_t i = from;
    while (i < size && ident(text[i])) i++;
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
        if (name[i] == '\0' || lower(text[i]) != lower(name[i])) return false;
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
    while (end < limit && ident(text[end])) end++;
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
    return parser;
}

void parser_error(Parser* parser, const std::string& message) {
    std::string extra;
    extra.reserve(parser->buf.size() * 2 + 8);
    extra += parser->buf;
    extra += '\n';
    size_t column = 0;
    size_t stop = parser->ptr < parser->buf.size() ? parser->ptr : parser->buf.size();
    for (size_t i = 0; i < stop; i++) column = parser->buf[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
    extra.append(column, '-');
    extra += "^\n";
    report(parser->file, parser->line_no, message, &extra);
}

void skip_space(Parser* parser) {
    if (!parser) fatal("Parser", "parser");
    const char* text = parser->buf.data();
    const size_t size = parser->buf.size();
    size_t i = parser->ptr;
    while (i < size && (text[i] == ' ' || text[i] == '\t')) i++;
    parser->ptr = i;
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

// split_comment without handing out the comment.
void cut_comment(Parser* parser) {
    bool comment = false;
    size_t cut = comment_cut(parser->buf, parser->ptr, comment);
    if (cut != std::string::npos) parser->buf.resize(cut);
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

bool is_ident_char(int c) { return c >= 0 && c < 256 && IDENT_CHAR_TABLE[c]; }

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
    for (size_t i = 0; i < length; i++)
        if (lower(parser->buf[parser->ptr + i]) != lower(word[i])) return false;
    if (ident(char_at(parser, parser->ptr + length))) return false;
    parser->ptr += length;
    return true;
}

bool eat_char(Parser* parser, char c) {
    skip_space(parser);
    if (at_text_end(parser, parser->ptr) || lower(parser->buf[parser->ptr]) != lower(c)) return false;
    parser->ptr++;
    return true;
}

bool at_end_of_line(Parser* parser) {
    skip_space(parser);
    if (at_text_end(parser, parser->ptr)) return true;
    char c = parser->buf[parser->ptr];
    return c == ';' || c == '\n' || c == '\r';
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
                if (hex_letter_seen || ident(char_at(parser, j + 1))) return false;
                base = 10;
                break;
            }
            if (d == 'h' || d == 'H') {
                if (ident(char_at(parser, j + 1))) return false;
                base = 16;
                break;
            }
            if (is_hex_letter(d)) {
                hex_letter_seen = true;
                base = 16;
                continue;
            }
            if (is_digit(d)) continue;
            if (ident(d)) return false;
            break;
        }
    }

    uint32_t value = 0;
    while (!at_text_end(parser, i)) {
        char d = parser->buf[i];
        uint32_t worth;
        if (is_digit(d)) worth = static_cast<uint32_t>(d - '0');
        else if (is_hex_letter(d)) worth = static_cast<uint32_t>(lower(d) - 'a' + 10);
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

bool parse_operand(Parser* parser, Operand& op) {
    op.kind = OPND_NONE;
    op.expr.clear();

    if (eat_char(parser, '#')) {
        if (eat_number(parser, op.value)) {
            op.kind = OPND_IMM;
            return true;
        }
        if (eat_symbol_expr(parser, op.expr)) {
            op.kind = OPND_IMM;
            return true;
        }
        parser_error(parser, "Expected integer or symbol");
        return false;
    }

    if (eat_char(parser, ',')) {
        if (eat_xysp(parser, op.reg)) {
            op.value = 0;
            op.kind = OPND_IDX;
            return true;
        }
        parser_error(parser, "Expected register {X,Y,SP,PC}");
        return false;
    }

    if (eat_abd(parser, op.reg)) {
        if (!eat_char(parser, ',')) {
            parser_error(parser, "Illegal register");
            return false;
        }
        if (!eat_xysp(parser, op.reg2)) {
            parser_error(parser, "Unexpected input");
            return false;
        }
        op.kind = OPND_ACCIDX;
        return true;
    }

    if (eat_number(parser, op.value)) {
        size_t after_number = parser->ptr;
        if (!eat_char(parser, ',')) {
            op.kind = OPND_ADDR;
            return true;
        }
        if (eat_char(parser, '+')) {
            if (!eat_xysp(parser, op.reg)) {
                parser_error(parser, "Expected register {X,Y,SP,PC}");
                return false;
            }
            op.kind = OPND_PREINC;
            return true;
        }
        if (eat_char(parser, '-')) {
            if (!eat_xysp(parser, op.reg)) {
                parser_error(parser, "Expected register {X,Y,SP,PC}");
                return false;
            }
            op.kind = OPND_PREDEC;
            return true;
        }
        if (eat_xysp(parser, op.reg)) {
            if (eat_char(parser, '+')) op.kind = OPND_POSTINC;
            else if (eat_char(parser, '-')) op.kind = OPND_POSTDEC;
            else op.kind = OPND_IDX;
            return true;
        }
        parser->ptr = after_number;
        op.kind = OPND_ADDR;
        return true;
    }

    if (eat_symbol_expr(parser, op.expr)) {
        op.kind = OPND_ADDR;
        return true;
    }

    if (eat_char(parser, '[')) {
        if (eat_char(parser, 'd')) {
            op.reg = REG_D;
            if (eat_char(parser, ',') && eat_xysp(parser, op.reg2) && eat_char(parser, ']')) {
                op.kind = OPND_IND_D;
                return true;
            }
            parser_error(parser, "Unexpected input");
            return false;
        }
        if (eat_number(parser, op.value) && eat_char(parser, ',') && eat_xysp(parser, op.reg) &&
            eat_char(parser, ']')) {
            op.kind = OPND_IND16;
            return true;
        }
        parser_error(parser, "Unexpected input");
        return false;
    }

    parser_error(parser, "Unexpected input");
    return false;
}

bool eat_mnemonic(Parser* parser, const MnemonicEntry*& out) {
    skip_space(parser);
    size_t end = word_end(parser, parser->ptr);
    out = mnemonic_lookup(parser->buf.data() + parser->ptr, end - parser->ptr);
    if (!out) return false;
    parser->ptr = end;
    return true;
}

namespace {
enum class LineResult { Next, CheckEnd, Abandon, EndSource };

struct LineState {
    std::string label;
    std::string text;
    Operand operands[3];
};

LineResult assemble_equ(Parser* parser, LineState& state) {
    int32_t number = 0;
    char literal = 0;
    std::string value;
    if (eat_number(parser, number)) value = std::to_string(number);
    else if (eat_string(parser, state.text)) value = "\"" + state.text + "\"";
    else if (eat_char_literal(parser, literal)) value = std::string{'\'', literal, '\''};
    else if (eat_symbol_expr(parser, state.text)) value = state.text;
    else {
        parser_error(parser, "Expected integer, string, literal char or symbol");
        return LineResult::Next;
    }
    symtab_add(parser->program->symtab, state.label, value, SYM_EQU, parser->line_no, parser->file);
    return LineResult::CheckEnd;
}

void assemble_fcb(Parser* parser, LineState& state) {
    Program* image = parser->program;
    do {
        int32_t number = 0;
        if (eat_number(parser, number)) {
            program_note_source(image, parser->line_no, parser->file, SRC_DATA);
            program_emit_byte(image, number);
        } else if (eat_string(parser, state.text)) {
            program_note_source(image, parser->line_no, parser->file, SRC_DATA);
            program_emit_string(image, state.text);
        } else if (eat_symbol_expr(parser, state.text)) {
            program_note_source(image, parser->line_no, parser->file, SRC_DATA);
            program_reference_byte(image, state.text, parser->line_no, parser->file);
            program_emit_byte(image, 0);
        } else {
            parser_error(parser, "Expected string, char, or integer");
        }
    } while (eat_char(parser, ','));
}

void assemble_fdb(Parser* parser, LineState& state) {
    Program* image = parser->program;
    do {
        int32_t number = 0;
        if (eat_number(parser, number)) {
            program_note_source(image, parser->line_no, parser->file, SRC_DATA);
            program_emit_word(image, number);
        } else if (eat_symbol_expr(parser, state.text)) {
            program_note_source(image, parser->line_no, parser->file, SRC_DATA);
            program_reference_word(image, state.text, parser->line_no, parser->file);
            program_emit_word(image, 0);
        } else {
            parser_error(parser, "Expected label or integer");
        }
    } while (eat_char(parser, ','));
}

// Reads one operand into op; on failure reports `message` and gives false.
bool read_operand(Parser* parser, Operand& op, const char* message) {
    if (parse_operand(parser, op)) return true;
    parser_error(parser, message);
    return false;
}

bool read_comma(Parser* parser) {
    if (eat_char(parser, ',')) return true;
    parser_error(parser, "Expected comma.");
    return false;
}

bool read_register(Parser* parser, Operand& op, bool (*reader)(Parser*, int&)) {
    if (reader(parser, op.reg)) {
        op.kind = OPND_REG;
        return true;
    }
    parser_error(parser, "Expected register.");
    return false;
}

LineResult assemble_instruction(Parser* parser, const MnemonicEntry* entry, LineState& state) {
    program_note_source(parser->program, parser->line_no, parser->file, SRC_CODE);
    Operand* ops = state.operands;
    // The three operands always name the same file: compared once per statement.
    const bool new_file = ops[0].file != parser->file;
    for (Operand& op : state.operands) {
        op.kind = OPND_NONE;
        op.value = 0;
        op.reg = REG_NONE;
        op.reg2 = REG_NONE;
        op.expr.clear();
        op.line = parser->line_no;
        if (new_file) op.file = parser->file;
    }
    switch (entry->mnemonic_class) {
    case CLS_GENERAL:
        if (entry->operand_count == 0) {
            assemble_general(parser, entry, ops);
            return LineResult::CheckEnd;
        }
        if (entry->operand_count != 1) break;
        // TRAP and MODE written without an operand get their own message from the encoder.
        if (((entry->name[0] == 'T' && std::strcmp(entry->name, "TRAP") == 0) ||
             (entry->name[0] == 'M' && std::strcmp(entry->name, "MODE") == 0)) &&
            at_end_of_line(parser)) {
            assemble_general(parser, entry, ops);
            return LineResult::CheckEnd;
        }
        [[fallthrough]];
    case CLS_GENERAL16:
        if (!read_operand(parser, ops[0], "Bad operand.")) return LineResult::Abandon;
        assemble_general(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_ALIAS:
        assemble_alias(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_BITOP:
        if (!read_operand(parser, ops[0], "Expected integer or label.") || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Bad operand."))
            return LineResult::Abandon;
        assemble_bit_op(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_BRANCH:
        if (!read_operand(parser, ops[0], "Expected integer or label.")) return LineResult::Abandon;
        assemble_branch(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_LBRANCH:
        if (!read_operand(parser, ops[0], "Expected integer or label.")) return LineResult::Abandon;
        assemble_long_branch(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_LOOP:
        if (!read_register(parser, ops[0], eat_abdxysp) || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Bad operand."))
            return LineResult::Abandon;
        assemble_loop(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_BITBRANCH:
        if (!read_operand(parser, ops[0], "Bad operand.") || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Expected integer.") || !read_comma(parser) ||
            !read_operand(parser, ops[2], "Bad operand."))
            return LineResult::Abandon;
        assemble_bit_branch(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_CALL:
        if (!read_operand(parser, ops[0], "Bad operand.")) return LineResult::Abandon;
        if (eat_char(parser, ',') && !read_operand(parser, ops[1], "Bad operand.")) return LineResult::Abandon;
        assemble_call(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_REGXFER:
        if (!read_register(parser, ops[0], eat_abcdxysp) || !read_comma(parser) ||
            !read_register(parser, ops[1], eat_abcdxysp))
            return LineResult::Abandon;
        assemble_transfer(parser, entry, ops);
        return LineResult::CheckEnd;
    case CLS_MOVB:
    case CLS_MOVW:
        if (!read_operand(parser, ops[0], "Bad operand.") || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Bad operand."))
            return LineResult::Abandon;
        assemble_move(parser, entry, ops);
        return LineResult::CheckEnd;
    default:
        break;
    }
    parser_error(parser, "Internal problem with instruction parsing.");
    return LineResult::Next;
}

LineResult assemble_line(Parser* parser, LineState& state) {
    Program* image = parser->program;
    parser->ptr = 0;
    cut_comment(parser);

    if (eat_label(parser, state.label)) {
        eat_char(parser, ':');
        if (eat_keyword(parser, "equ")) {
            LineResult result = assemble_equ(parser, state);
            if (result == LineResult::Next) return result;
        } else {
            program_define_label(image, state.label, parser->line_no, parser->file);
        }
    }

    // The directive keywords are all three letters: look at the word once.
    skip_space(parser);
    size_t word_start = parser->ptr;
    size_t word_length = word_end(parser, word_start) - word_start;
    auto directive_is = [&](const char* keyword) {
        return word_length == 3 && word_is(parser->buf.data() + word_start, 3, keyword);
    };
    int32_t number = 0;
    if (directive_is("org") && eat_keyword(parser, "org")) {
        if (!eat_number(parser, number)) {
            parser_error(parser, "Expected integer");
            return LineResult::Next;
        }
        program_set_pc(image, static_cast<uint32_t>(number));
        if (!at_end_of_line(parser)) parser_error(parser, "Expected end-of-line");
        return LineResult::Next;
    }
    if (directive_is("rmb") && eat_keyword(parser, "rmb")) {
        if (!eat_number(parser, number)) {
            parser_error(parser, "Expected integer");
            return LineResult::Next;
        }
        if (number < 0 || number > 0x8000) {
            parser_error(parser, "Integer out of range");
            return LineResult::Next;
        }
        program_note_source(image, parser->line_no, parser->file, SRC_DATA);
        program_advance_pc(image, number);
        return LineResult::CheckEnd;
    }
    if (directive_is("fcb") && eat_keyword(parser, "fcb")) {
        assemble_fcb(parser, state);
        return LineResult::CheckEnd;
    }
    if (directive_is("fdb") && eat_keyword(parser, "fdb")) {
        assemble_fdb(parser, state);
        return LineResult::CheckEnd;
    }
    if (directive_is("end") && eat_keyword(parser, "end")) return LineResult::EndSource;

    // eat_mnemonic on the word already measured.
    const MnemonicEntry* entry = mnemonic_lookup(parser->buf.data() + word_start, word_length);
    if (!entry) return LineResult::CheckEnd;
    parser->ptr = word_start + word_length;
    return assemble_instruction(parser, entry, state);
}
}  // namespace

bool assemble_source(Parser* parser, Source* source) {
    LineState state;
    while (source_read_line(source, parser->buf, parser->line_no, parser->file)) {
        LineResult result = assemble_line(parser, state);
        if (result == LineResult::EndSource || result == LineResult::Abandon) return true;
        if (result == LineResult::CheckEnd && !at_end_of_line(parser)) parser_error(parser, "Unknown instruction.");
    }
    return true;
}
