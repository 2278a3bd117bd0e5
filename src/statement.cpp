#include "statement.h"

#include "Operand.h"
#include "Parser.h"
#include "Program.h"
#include "SymTab.h"
#include "assemble.h"
#include "opcode_tables.h"
#include "operand_parser.h"
#include "source.h"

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

LineResult encode(Parser* parser, const MnemonicEntry* entry, const Operand* ops,
                  void (*encoder)(const Encoding&)) {
    encoder(Encoding{entry, ops, parser->program, parser_site(parser)});
    return LineResult::CheckEnd;
}

// SEX names its two registers from narrower sets than TFR, with messages of its own.
bool read_sex_registers(Parser* parser, Operand* ops) {
    int first = 0, second = 0;
    if (!eat_abc(parser, first)) {
        parser_error(parser, "Invalid register.  Expected one of {A,B,CCR}.");
        return false;
    }
    if (!eat_char(parser, ',')) {
        parser_error(parser, "Expected comma.");
        return false;
    }
    if (!eat_dxys(parser, second)) {
        parser_error(parser, "Invalid register.  Expected one of {D,X,Y,SP}.");
        return false;
    }
    ops[0].kind = OPND_REG;
    ops[0].reg = first;
    ops[1].kind = OPND_REG;
    ops[1].reg = second;
    return true;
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
        if (entry->operand_count == 0) return encode(parser, entry, ops, assemble_general);
        if (entry->operand_count != 1) break;
        // TRAP and MODE written without an operand get their own message from the encoder.
        if ((entry->rule == RULE_TRAP || entry->rule == RULE_UNSUPPORTED) && at_end_of_line(parser))
            return encode(parser, entry, ops, assemble_general);
        [[fallthrough]];
    case CLS_GENERAL16:
        if (!read_operand(parser, ops[0], "Bad operand.")) return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_general);
    case CLS_ALIAS:
        if (entry->operand_count == 2 && !read_sex_registers(parser, ops)) return LineResult::CheckEnd;
        return encode(parser, entry, ops, assemble_alias);
    case CLS_BITOP:
        if (!read_operand(parser, ops[0], "Expected integer or label.") || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Bad operand."))
            return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_bit_op);
    case CLS_BRANCH:
        if (!read_operand(parser, ops[0], "Expected integer or label.")) return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_branch);
    case CLS_LBRANCH:
        if (!read_operand(parser, ops[0], "Expected integer or label.")) return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_long_branch);
    case CLS_LOOP:
        if (!read_register(parser, ops[0], eat_abdxysp) || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Bad operand."))
            return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_loop);
    case CLS_BITBRANCH:
        if (!read_operand(parser, ops[0], "Bad operand.") || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Expected integer.") || !read_comma(parser) ||
            !read_operand(parser, ops[2], "Bad operand."))
            return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_bit_branch);
    case CLS_CALL:
        if (!read_operand(parser, ops[0], "Bad operand.")) return LineResult::Abandon;
        if (eat_char(parser, ',') && !read_operand(parser, ops[1], "Bad operand.")) return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_call);
    case CLS_REGXFER:
        if (!read_register(parser, ops[0], eat_abcdxysp) || !read_comma(parser) ||
            !read_register(parser, ops[1], eat_abcdxysp))
            return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_transfer);
    case CLS_MOVB:
    case CLS_MOVW:
        if (!read_operand(parser, ops[0], "Bad operand.") || !read_comma(parser) ||
            !read_operand(parser, ops[1], "Bad operand."))
            return LineResult::Abandon;
        return encode(parser, entry, ops, assemble_move);
    case CLS_DIRECTIVE: break;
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
    size_t word_stop = word_start;
    while (word_stop < parser->buf.size() && is_ident_char(parser->buf[word_stop])) word_stop++;
    const std::string_view word(parser->buf.data() + word_start, word_stop - word_start);
    auto directive_is = [&](const char* keyword) { return word.size() == 3 && same_ignoring_case(word, keyword); };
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

    const MnemonicEntry* entry = nullptr;
    if (!eat_mnemonic(parser, entry)) return LineResult::CheckEnd;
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
