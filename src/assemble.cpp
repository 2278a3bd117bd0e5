/*
 * Turns one statement into CPU12 machine code at the end of the program image. Each assemble_
 * function tests the operand forms with the fits_ predicates or indexed_form, takes the opcode
 * from the instruction tables, then emits prefix, opcode and operand bytes in the order the CPU
 * reads them. Addresses for PC-relative operands are worked out from program_pc before the opcode
 * is emitted, so they have to count the opcode bytes that are still to come. A statement that
 * matches nothing gets a message at its site, and the functions return no status.
 */
#include "assemble.h"

#include <optional>

#include "Operand.h"
#include "Program.h"

namespace {
void error(const Encoding& statement, const char* message) { report_caret(statement.site, message); }

// The prefix has to come first, because it makes the CPU look up the next byte in its second
// opcode page. Callers write the operand bytes straight afterwards.
void emit_row(Program* image, const OpcodeRow& row) {
    if (row.page2) program_emit_byte(image, PAGE2_PREFIX);
    program_emit_byte(image, row.opcode);
}

// Whether the CPU defines the instruction with this indexed form: TBL and
// ETBL only with the one-byte forms, the LEA instructions without the
// indirect forms; other postbytes would assemble into instructions the CPU
// does not execute.
bool indexed_form_defined(const MnemonicEntry* entry, IndexedForm form) {
    // The row rules end in true for whatever form they are given, even IDX_NONE, so both callers
    // rule out IDX_NONE before they ask.
    switch (entry->rule) {
    case RULE_IDX_ONE_BYTE: return form == IDX_ONE_BYTE;
    case RULE_IDX_NOT_INDIRECT: return form != IDX_IND_D && form != IDX_IND16;
    case RULE_ROWS:
    case RULE_TRAP:
    case RULE_UNSUPPORTED: break;
    }
    return true;
}

// An indexed row with a PC-relative operand: its postbyte follows the opcode
// (and its page prefix), and nothing follows the operand. False when the
// operand does not fit the row.
[[gnu::noinline]] bool emit_pc_relative_row(const Encoding& statement, const OpcodeRow& row) {
    Program* image = statement.image;
    // The conversion needs the address of the postbyte, which is not emitted yet. For a statement
    // at 0x1000 that is 0x1001 after a plain opcode and 0x1002 after a prefixed one. The final 0
    // says that no bytes follow the operand.
    const Operand indexed = pc_relative_form(statement.operands[0], program_pc(image) + (row.page2 ? 2u : 1u), 0);
    const IndexedForm form = indexed_form(indexed);
    // This test comes before the first emit, so after false the caller can go on to the next row
    // without a stray opcode in the image.
    if (form == IDX_NONE || !indexed_form_defined(statement.entry, form)) return false;
    emit_row(image, row);
    encode_indexed(indexed, form, image);
    return true;
}

// TRAP selects its row by its operand: the trap number n itself follows the prefix.
void assemble_trap(const Encoding& statement) {
    const Operand& op = statement.operands[0];
    // A value that still carries an expression is refused, since the number is range-checked and
    // emitted here at once.
    bool numeric = (op.kind == OPND_IMM || op.kind == OPND_ADDR) && op.expr.empty();
    int32_t n = op.value;
    // Two ranges are valid with a gap between them: 0x39 and 0x40 are accepted, 0x3A to 0x3F are
    // not.
    if (!numeric || !((n >= 0x30 && n <= 0x39) || (n >= 0x40 && n <= 0xFF))) {
        error(statement, "Can't match operand types.");
        return;
    }
    program_emit_byte(statement.image, PAGE2_PREFIX);
    program_emit_byte(statement.image, n);
}
}  // namespace

// Walks the mnemonic's rows in table order and encodes the first one whose mode fits the operand.
// Row order therefore decides which encoding wins when several would fit, and reordering the table
// changes the output. The two special rules are handled first because they do not go through the
// rows.
void assemble_general(const Encoding& statement) {
    const MnemonicEntry* entry = statement.entry;
    Program* image = statement.image;
    const Operand& op = statement.operands[0];
    if (entry->rule == RULE_UNSUPPORTED) {
        error(statement, "Unsupported instruction.");
        return;
    }
    if (entry->rule == RULE_TRAP) {
        assemble_trap(statement);
        return;
    }
    const std::span<const OpcodeRow> rows = opcode_rows(entry);
    for (const OpcodeRow& row : rows) {
        // A copy, because the mode may be replaced below for this row while the table stays
        // constant.
        int mode = row.mode;
        if (mode == MODE_IDX) {
            // PC-relative operands need their own path, since the offset depends on the length of
            // this particular row's opcode. A row that does not fit only moves the search along.
            if (op.pc_relative) {
                if (!emit_pc_relative_row(statement, row)) continue;
                return;
            }
            const IndexedForm form = indexed_form(op);
            if (form == IDX_NONE || !indexed_form_defined(entry, form)) continue;
            emit_row(image, row);
            encode_indexed(op, form, image);
            return;
        }
        // REV, REVW, WAV and WAVR take no operand: their rows encode no operand bytes.
        if (mode == MODE_SPECIAL && entry->operand_count == 0) mode = MODE_INH;
        // An inherent row fits every operand and encodes no operand bytes.
        if (mode != MODE_INH && !fitsMode(op, image, mode)) continue;
        emit_row(image, row);
        if (mode != MODE_INH) encode_mode(op, image, mode);
        return;
    }
    // Reached when no row fitted. An empty row list means the table has nothing for this mnemonic,
    // which no change of operand could cure, so it gets a different message.
    error(statement, rows.empty() ? "Internal error scanning instruction table." : "Can't match operand types.");
}

void assemble_branch(const Encoding& statement) {
    Program* image = statement.image;
    const Operand& op = statement.operands[0];
    // Read before the opcode is emitted, so pc is the address of the instruction itself.
    const uint16_t pc = program_pc(image);
    // The displacement byte sits at pc + 1. The cast keeps that address within 16 bits, so an
    // opcode at 0xFFFF has its displacement at 0x0000. The limits are those of a signed byte.
    if (!fits_rel8(op, image) || !numeric_displacement_fits(op, static_cast<uint16_t>(pc + 1), -128, 127)) {
        error(statement, "Invalid branch target.");
        return;
    }
    // A negative result means the mnemonic has no row of this mode. It is tested before anything
    // is emitted.
    const int opcode = opcode_of(statement.entry, MODE_REL8);
    if (opcode < 0) {
        error(statement, "Unknown branch.");
        return;
    }
    program_emit_byte(image, opcode);
    encode_rel8(op, image);
}

// Makes no distance test as assemble_branch does, because a 16-bit displacement reaches the whole
// 64K address space. The prefix is written unconditionally, as long branches live on the second
// opcode page.
void assemble_long_branch(const Encoding& statement) {
    Program* image = statement.image;
    const Operand& op = statement.operands[0];
    if (!fits_rel16(op)) {
        error(statement, "Invalid branch target.");
        return;
    }
    const int opcode = opcode_of(statement.entry, MODE_REL16);
    if (opcode < 0) {
        error(statement, "Unknown long branch.");
        return;
    }
    program_emit_byte(image, PAGE2_PREFIX);
    program_emit_byte(image, opcode);
    encode_rel16(op, image);
}

namespace {
// The memory operand of BSET, BCLR, BRSET and BRCLR with its opcode: direct,
// extended, or a direct (not indirect) indexed form; `after` bytes follow it.
bool emit_bit_memory(const Encoding& statement, const Operand& given, int after) {
    Program* image = statement.image;
    const MnemonicEntry* entry = statement.entry;
    // Holds the converted operand for as long as the reference op may point at it, so it must stay
    // declared outside the if.
    std::optional<Operand> relative;
    // The opcodes here are one byte long, so the postbyte is at pc + 1. The bytes in `after` lie
    // between the operand and the next instruction, and the PC-relative offset has to allow for
    // them.
    if (given.pc_relative) relative = pc_relative_form(given, program_pc(image) + 1u, after);
    const Operand& op = relative ? *relative : given;
    const IndexedForm form = indexed_form(op);
    // Direct is tried before extended, so an address that fits both takes the shorter encoding.
    if (fits_opr8a(op, image)) {
        program_emit_byte(image, opcode_of(entry, MODE_DIR));
        encode_opr8(op, image);
    } else if (fits_opr16a(op)) {
        program_emit_byte(image, opcode_of(entry, MODE_EXT));
        encode_opr16(op, image);
    } else if (form == IDX_ONE_BYTE || form == IDX_9BIT || form == IDX_16BIT) {
        program_emit_byte(image, opcode_of(entry, MODE_IDX));
        encode_indexed(op, form, image);
    } else {
        error(statement, "Invalid address mode for operand 1.");
        return false;
    }
    return true;
}

// The result lets assemble_bit_branch stop before it encodes a displacement behind a missing mask.
bool emit_mask(const Encoding& statement, const Operand& op) {
    if (!fits_msk8(op)) {
        error(statement, "Operand 2 must be IMMEDIATE.");
        return false;
    }
    encode_msk8(op, statement.image);
    return true;
}
}  // namespace

void assemble_bit_op(const Encoding& statement) {
    // One byte, the mask, follows the memory operand.
    if (!emit_bit_memory(statement, statement.operands[0], 1)) return;
    emit_mask(statement, statement.operands[1]);
}

void assemble_bit_branch(const Encoding& statement) {
    Program* image = statement.image;
    // Two bytes follow the memory operand here: the mask and the branch displacement.
    if (!emit_bit_memory(statement, statement.operands[0], 2)) return;
    if (!emit_mask(statement, statement.operands[1])) return;
    const Operand& target = statement.operands[2];
    // The target is tested last because the memory operand varies in length, so the place of the
    // displacement is known only once the opcode, operand and mask are in the image. encode_rel8
    // can refuse too, and its result counts as much as the test before it.
    if (!fits_rel8(target, image) || !encode_rel8(target, image)) error(statement, "Invalid branch address.");
}

// The page operand decides which targets are allowed. With a page, the target is extended or
// direct indexed and the page byte comes last; without one, only the indirect indexed forms are
// accepted.
void assemble_call(const Encoding& statement) {
    Program* image = statement.image;
    const Operand& page = statement.operands[1];
    // A page byte follows the indexed operand, unless the form is indirect.
    const Operand& given = statement.operands[0];
    std::optional<Operand> relative;
    // The last argument is the number of bytes after the operand: 1 when a page byte will follow,
    // 0 otherwise.
    if (given.pc_relative) relative = pc_relative_form(given, program_pc(image) + 1u, page.kind != OPND_NONE ? 1 : 0);
    const Operand& target = relative ? *relative : given;
    const IndexedForm form = indexed_form(target);
    const int extended = opcode_of(statement.entry, MODE_EXT);
    const int indexed = opcode_of(statement.entry, MODE_IDX);
    if (page.kind != OPND_NONE) {
        if (fits_opr16a(target)) {
            program_emit_byte(image, extended);
            encode_opr16(target, image);
        } else if (form == IDX_ONE_BYTE || form == IDX_9BIT || form == IDX_16BIT) {
            program_emit_byte(image, indexed);
            encode_indexed(target, form, image);
        } else {
            error(statement, "Invalid operand 1.");
            return;
        }
        if (fits_opr8a(page, image)) encode_opr8(page, image);
        else error(statement, "Must specify a target page in operand 2.");
        return;
    }
    // Without a page only the indirect forms, which find the page in memory.
    if (form == IDX_IND_D || form == IDX_IND16) {
        program_emit_byte(image, indexed);
        encode_indexed(target, form, image);
    } else {
        error(statement, "Invalid operand.");
    }
}

void assemble_loop(const Encoding& statement) {
    Program* image = statement.image;
    // The register lookup gives -1 for an operand it does not accept, so this must be ruled out
    // before the code is used in the postbyte.
    int code = op_abdxys(statement.operands[0]);
    if (code == -1) {
        error(statement, "Invalid register in operand 1.");
        return;
    }
    program_emit_byte(image, LOOP_OPCODE);
    // The table's code selects the loop operation and the register number is added to it, so one
    // opcode serves the whole family.
    program_emit_byte(image, code + statement.entry->code);
    const Operand& target = statement.operands[1];
    // The displacement has nine bits, one more than the byte after the postbyte can hold; its sign
    // belongs in the postbyte.
    if (!fits_rel9(target, image) || !encode_rel9(target, image)) error(statement, "Invalid branch target.");
}

void assemble_alias(const Encoding& statement) {
    const MnemonicEntry* entry = statement.entry;
    Program* image = statement.image;
    // SEX is TFR of its two registers; the others have no operands.
    if (entry->operand_count == 2) {
        assemble_transfer(statement);
        return;
    }
    const std::span<const OpcodeRow> rows = opcode_rows(entry);
    if (rows.empty()) {
        // An alias of TFR or EXG: the transfer opcode and its register byte.
        program_emit_byte(image, TRANSFER_OPCODE);
        program_emit_byte(image, entry->code);
        return;
    }
    // The instruction it stands for: its first row, then the fixed operand byte if it takes one.
    emit_row(image, rows.front());
    // An inherent row is complete with its opcode, so a further byte would be read as the next
    // instruction.
    if (rows.front().mode != MODE_INH) program_emit_byte(image, entry->code);
}

void assemble_transfer(const Encoding& statement) {
    int source = op_abcdxys(statement.operands[0]);
    int destination = op_abcdxys(statement.operands[1]);
    // Both registers are checked before returning, so a statement with two bad operands gets both
    // messages.
    if (source == -1) error(statement, "Invalid register in operand 1.");
    if (destination == -1) error(statement, "Invalid register in operand 2.");
    if (source == -1 || destination == -1) return;
    program_emit_byte(statement.image, TRANSFER_OPCODE);
    // The source goes in the high four bits and the destination in the low four: codes 1 and 2
    // give 0x12. The table's code is then added, which lets the same function serve different
    // mnemonics.
    program_emit_byte(statement.image, source * 16 + destination + statement.entry->code);
}

// Picks one of six opcodes from the pair of source and destination forms. An immediate can only be
// a source, so the destination is either an address or indexed.
void assemble_move(const Encoding& statement) {
    Program* image = statement.image;
    const MnemonicEntry* entry = statement.entry;
    if (statement.operands[0].pc_relative || statement.operands[1].pc_relative) {
        error(statement, "Moves take no PC-relative operand.");
        return;
    }
    program_emit_byte(image, PAGE2_PREFIX);
    const bool byte_move = entry->mnemonic_class == CLS_MOVB;
    const Operand& src = statement.operands[0];
    const Operand& dst = statement.operands[1];
    // A word move also accepts an immediate that fits a byte, but emit_immediate still writes it
    // as two bytes, as the instruction length requires.
    bool src_immediate = byte_move ? fits_opr8i(src) : (fits_opr8i(src) || fits_opr16i(src));
    auto emit_immediate = [&] {
        if (byte_move) encode_opr8(src, image);
        else encode_opr16(src, image);
    };
    bool src_address = fits_opr16a(src), dst_address = fits_opr16a(dst);
    bool src_indexed = fits_oprx0_xysp(src), dst_indexed = fits_oprx0_xysp(dst);
    auto emit_opcode = [&](OpcodeMode mode) { program_emit_byte(image, opcode_of(entry, mode)); };
    if (src_immediate && dst_address) {
        emit_opcode(MODE_MOVE_IMM_EXT);
        emit_immediate();
        encode_opr16(dst, image);
    } else if (src_immediate && dst_indexed) {
        emit_opcode(MODE_MOVE_IMM_IDX);
        // The indexed postbyte goes ahead of the immediate although it belongs to the destination;
        // the CPU expects it directly after the opcode.
        encode_oprx0_xysp(dst, image);
        emit_immediate();
    } else if (src_address && dst_address) {
        emit_opcode(MODE_MOVE_EXT_EXT);
        encode_opr16(src, image);
        encode_opr16(dst, image);
    } else if (src_address && dst_indexed) {
        emit_opcode(MODE_MOVE_EXT_IDX);
        // Here too the destination's postbyte comes before the source address.
        encode_oprx0_xysp(dst, image);
        encode_opr16(src, image);
    } else if (src_indexed && dst_address) {
        emit_opcode(MODE_MOVE_IDX_EXT);
        encode_oprx0_xysp(src, image);
        encode_opr16(dst, image);
    } else if (src_indexed && dst_indexed) {
        emit_opcode(MODE_MOVE_IDX_IDX);
        // With two indexed operands the source comes first.
        encode_oprx0_xysp(src, image);
        encode_oprx0_xysp(dst, image);
    } else {
        error(statement, "Invalid operand.");
    }
}
