// The instruction encoders: the table-driven one and the special families.
#include "encode/assemble.h"

#include <optional>
#include <string_view>

#include "encode/operand.h"
#include "image/program.h"

namespace {
void error(const Encoding& statement, const std::string& message) { report_caret(statement.site, message); }

void emit_row(Program* image, const OpcodeRow& row) {
    if (row.page2) program_emit_byte(image, PAGE2_PREFIX);
    program_emit_byte(image, row.opcode);
}

// Whether the CPU defines the instruction with this indexed form: TBL and
// ETBL only with the one-byte forms, the LEA instructions without the
// indirect forms; other postbytes would assemble into instructions the CPU
// does not execute.
bool indexed_form_defined(const MnemonicEntry* entry, IndexedForm form) {
    switch (entry->rule) {
    case RULE_IDX_ONE_BYTE: return form == IDX_ONE_BYTE;
    case RULE_IDX_NOT_INDIRECT: return form != IDX_IND_D && form != IDX_IND16;
    case RULE_ROWS:
    case RULE_TRAP:
    case RULE_UNSUPPORTED: break;
    }
    return true;
}

// A numeric PC-relative target outside the 16-bit range: reported, true.
[[gnu::noinline]] bool pc_target_out_of_range(const Encoding& statement, const Operand& op) {
    if (!op.expr.empty() || in_16_bits(op.value)) return false;
    error(statement, out_of_16_bits(op.value));
    return true;
}

// An indexed row with a PC-relative operand: its postbyte follows the opcode
// (and its page prefix), and nothing follows the operand. False when the
// operand does not fit the row.
[[gnu::noinline]] bool emit_pc_relative_row(const Encoding& statement, const OpcodeRow& row) {
    Program* image = statement.image;
    const Operand* given = &statement.operands[0];
    // TBL and ETBL take only the one-byte forms, which a symbol's 16-bit
    // offset never fits: the target's value, known now or from a further
    // assembly, serves as a number.
    std::optional<Operand> number;
    if (statement.entry->rule == RULE_IDX_ONE_BYTE && !given->expr.empty() &&
        (number = forward_number(*given, image, ForwardKind::TARGET, true)))
        given = &*number;
    const Operand indexed = pc_relative_form(*given, program_pc(image) + (row.page2 ? 2u : 1u), 0);
    const IndexedForm form = indexed_form(indexed);
    if (form == IDX_NONE || !indexed_form_defined(statement.entry, form)) return false;
    emit_row(image, row);
    encode_indexed(indexed, form, image);
    return true;
}

// Whether row n of that page 2 is a trap (n from 0x30 on).
bool trap_row(const OpcodeEntry* page2, int n) {
    return n >= 0x30 && n <= 0xFF && page2[n].mnemonic && std::string_view(page2[n].mnemonic) == "TRAP";
}

// The trap numbers of the S12X, whose instructions take most of the page 2
// rows that are traps on the HCS12: "$30..$34, $49..$4F, ...".
[[gnu::noinline]] std::string s12x_trap_numbers() {
    std::string text;
    auto trap = [](int n) { return trap_row(opcode_page2_s12x, n); };
    auto hex = [](int n) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        return std::string{'$', HEX[n >> 4], HEX[n & 15]};
    };
    for (int n = 0x30; n < 256; n++) {
        if (!trap(n) || trap(n - 1)) continue;
        int last = n;
        while (trap(last + 1)) last++;
        if (!text.empty()) text += ", ";
        text += last == n ? hex(n) : hex(n) + ".." + hex(last);
    }
    return text;
}

// TRAP selects its row by its operand: the trap number n itself follows the
// prefix. The numbers are those of the TRAP rows of the CPU's page 2.
void assemble_trap(const Encoding& statement) {
    const Operand& op = statement.operands[0];
    bool numeric = (op.kind == OPND_IMM || op.kind == OPND_ADDR) && op.expr.empty();
    int32_t n = op.value;
    if (!numeric && (op.kind == OPND_IMM || op.kind == OPND_ADDR)) {
        // An equ below: its value, as if it stood above.
        if (const std::optional<Operand> number = forward_number(op, statement.image, ForwardKind::VALUE, false)) {
            numeric = true;
            n = number->value;
        }
    }
    if (!numeric) {
        error(statement, "Can't match operand types.");
        return;
    }
    const OpcodeEntry* page2 = statement.cpu == Cpu::S12X ? opcode_page2_s12x : opcode_page2;
    if (!trap_row(page2, n)) {
        error(statement, "Value " + std::to_string(n) + " is not a trap number (trap takes " +
                             (statement.cpu == Cpu::S12X ? s12x_trap_numbers() + " on the S12X)"
                                                         : std::string("$30..$39 and $40..$FF)")));
        return;
    }
    program_emit_byte(statement.image, PAGE2_PREFIX);
    program_emit_byte(statement.image, n);
}

// Why no row of the instruction fits the operand, when its value is what is
// wrong: an immediate or an indexed offset or amount out of its field ("" otherwise).
std::string general_misfit(const MnemonicEntry* entry, const Operand& op) {
    bool immediate8 = false, immediate16 = false, indexed = false;
    for (const OpcodeRow& row : opcode_rows(entry)) {
        immediate8 = immediate8 || row.mode == MODE_IMM8;
        immediate16 = immediate16 || row.mode == MODE_IMM16;
        indexed = indexed || row.mode == MODE_IDX;
    }
    if (op.kind == OPND_IMM) return immediate8 ? immediate_misfit(op, 8) : immediate16 ? immediate_misfit(op, 16) : "";
    if (op.kind == OPND_ADDR) return address_misfit(op);
    if (indexed && !op.pc_relative) return indexed_misfit(op, entry->rule == RULE_IDX_ONE_BYTE);
    return "";
}
}  // namespace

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
    if (op.pc_relative && pc_target_out_of_range(statement, op)) return;
    const std::span<const OpcodeRow> rows = opcode_rows(entry);
    for (const OpcodeRow& row : rows) {
        int mode = row.mode;
        if (mode == MODE_IDX) {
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
    if (rows.empty()) {
        error(statement, "Internal error scanning instruction table.");
        return;
    }
    const std::string misfit = general_misfit(entry, op);
    error(statement, misfit.empty() ? std::string("Can't match operand types.") : misfit);
}

namespace {
// A relative target that check_relative refused: not an address, or out of reach.
void report_reach(const Encoding& statement, const Operand& target, const RelativeCheck& check, uint8_t detail) {
    if (check.verdict == RelativeVerdict::NOT_ADDRESS) {
        error(statement, "Symbol is not an address: " + std::string(target.expr));
        return;
    }
    error(statement, branch_reach_message(statement.entry, relative_target_text(target, check), check.distance,
                                          check.high_here, detail));
}

BranchNote note_of(const Encoding& statement, uint8_t detail) { return {mnemonic_index(statement.entry), detail}; }

// A numeric branch target outside the 16-bit range: reported, true.
bool target_out_of_range(const Encoding& statement, const Operand& target) {
    const std::string misfit = address_misfit(target);
    if (misfit.empty()) return false;
    error(statement, misfit);
    return true;
}

// A relative target checked before anything is emitted: an address (else
// not_address is reported), within the 16-bit range and within the
// instruction's reach, measured from measured_from for its displacement at
// field. detail: what the message of a target out of reach names.
bool relative_target_fits(const Encoding& statement, const Operand& target, uint32_t measured_from, uint32_t field,
                          uint8_t detail, const char* not_address) {
    if (target.kind != OPND_ADDR) {
        error(statement, not_address);
        return false;
    }
    if (target_out_of_range(statement, target)) return false;
    const BranchReach reach = branch_reach(statement.entry);
    const RelativeCheck check = check_relative(target, statement.image, measured_from, field, reach.low, reach.high);
    if (check.verdict == RelativeVerdict::FITS) return true;
    report_reach(statement, target, check, detail);
    return false;
}
}  // namespace

void assemble_branch(const Encoding& statement) {
    Program* image = statement.image;
    const Operand& op = statement.operands[0];
    const uint16_t pc = program_pc(image);
    // Measured from the opcode byte; the displacement follows it.
    if (!relative_target_fits(statement, op, pc, pc + 1u, 0, "Invalid branch target.")) return;
    const int opcode = opcode_of(statement.entry, MODE_REL8);
    if (opcode < 0) {
        error(statement, "Unknown branch.");
        return;
    }
    program_emit_byte(image, opcode);
    encode_rel8(op, image, note_of(statement, 0));
}

void assemble_long_branch(const Encoding& statement) {
    Program* image = statement.image;
    const Operand& op = statement.operands[0];
    if (!fits_rel16(op)) {
        error(statement, "Invalid branch target.");
        return;
    }
    if (target_out_of_range(statement, op)) return;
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
// The form of the memory operand of BSET, BCLR, BRSET and BRCLR: direct,
// extended, or a direct (not indirect) indexed form; mode MODE_INH when it
// fits none.
struct MemoryForm {
    OpcodeMode mode = MODE_INH;
    IndexedForm form = IDX_NONE;
};

MemoryForm bit_memory_form(const Operand& op, Program* image) {
    if (fits_opr8a(op, image)) return {MODE_DIR, IDX_NONE};
    if (fits_opr16a(op)) return {MODE_EXT, IDX_NONE};
    const IndexedForm form = indexed_form(op);
    if (form == IDX_ONE_BYTE || form == IDX_9BIT || form == IDX_16BIT) return {MODE_IDX, form};
    return {};
}

// The bytes of the memory operand after its opcode.
int memory_length(const MemoryForm& memory) {
    switch (memory.mode) {
    case MODE_DIR: return 1;
    case MODE_EXT: return 2;
    default: return memory.form == IDX_ONE_BYTE ? 1 : memory.form == IDX_9BIT ? 2 : 3;
    }
}

// The instruction's row of that mode (its first row when it has none of it).
const OpcodeRow& row_of(const MnemonicEntry* entry, OpcodeMode mode) {
    const std::span<const OpcodeRow> rows = opcode_rows(entry);
    for (const OpcodeRow& row : rows)
        if (row.mode == mode) return row;
    return rows.front();
}

void emit_bit_memory(const Encoding& statement, const Operand& op, const MemoryForm& memory) {
    Program* image = statement.image;
    emit_row(image, row_of(statement.entry, memory.mode));
    switch (memory.mode) {
    case MODE_DIR: encode_opr8(op, image); return;
    case MODE_EXT: encode_opr16(op, image); return;
    default: encode_indexed(op, memory.form, image); return;
    }
}

// What is wrong with a memory operand that fits no form.
std::string memory_problem(const Operand& op) {
    if (std::string address = address_misfit(op); !address.empty()) return address;
    const std::string misfit = indexed_misfit(op, false);
    return misfit.empty() ? std::string("Invalid address mode for operand 1.") : misfit;
}

// What is wrong with a mask, or "".
std::string mask_problem(const Operand& op) {
    if (fits_msk8(op)) return "";
    if ((op.kind == OPND_IMM || op.kind == OPND_ADDR) && op.expr.empty()) return value_misfit(op.value, "8 bits");
    return "Operand 2 must be IMMEDIATE.";
}
}  // namespace

namespace {
// The memory operand and the mask of BSET, BCLR, BRSET and BRCLR, checked
// before anything is emitted: the memory operand as it is encoded (a
// PC-relative one as its offset, kept in `relative`, with `after` bytes
// behind it) and its form, or null after reporting.
const Operand* checked_bit_operands(const Encoding& statement, int after, std::optional<Operand>& relative,
                                    MemoryForm& memory) {
    Program* image = statement.image;
    const Operand& given = statement.operands[0];
    if (given.pc_relative && pc_target_out_of_range(statement, given)) return nullptr;
    // The postbyte follows the opcode and its page prefix (BTAS).
    const uint32_t postbyte = program_pc(image) + (row_of(statement.entry, MODE_IDX).page2 ? 2u : 1u);
    if (given.pc_relative) relative = pc_relative_form(given, postbyte, after);
    const Operand& op = relative ? *relative : given;
    memory = bit_memory_form(op, image);
    if (memory.mode == MODE_INH) {
        error(statement, memory_problem(op));
        return nullptr;
    }
    if (const std::string problem = mask_problem(statement.operands[1]); !problem.empty()) {
        error(statement, problem);
        return nullptr;
    }
    return &op;
}
}  // namespace

void assemble_bit_op(const Encoding& statement) {
    std::optional<Operand> relative;
    MemoryForm memory;
    const Operand* op = checked_bit_operands(statement, 1, relative, memory);
    if (!op) return;
    emit_bit_memory(statement, *op, memory);
    encode_msk8(statement.operands[1], statement.image);
}

void assemble_bit_branch(const Encoding& statement) {
    Program* image = statement.image;
    const uint16_t pc = program_pc(image);
    std::optional<Operand> relative;
    MemoryForm memory;
    const Operand* checked = checked_bit_operands(statement, 2, relative, memory);
    if (!checked) return;
    const Operand& op = *checked;
    const Operand& mask = statement.operands[1];
    const Operand& target = statement.operands[2];
    // The displacement is the last byte, after the opcode, the operand and the
    // mask; the window is measured from it.
    const uint32_t field = pc + 1u + static_cast<uint32_t>(memory_length(memory)) + 1u;
    const uint8_t length = static_cast<uint8_t>(field - pc + 1);
    if (!relative_target_fits(statement, target, field, field, length, "Invalid branch address.")) return;
    emit_bit_memory(statement, op, memory);
    encode_msk8(mask, image);
    encode_rel8(target, image, note_of(statement, length));
}

void assemble_call(const Encoding& statement) {
    Program* image = statement.image;
    const Operand* page_given = &statement.operands[1];
    // A page named above its equ: the equ's value, as if it stood above.
    std::optional<Operand> page_number;
    if (!page_given->expr.empty() && page_given->kind == OPND_ADDR &&
        (page_number = forward_number(*page_given, image, ForwardKind::VALUE, false)))
        page_given = &*page_number;
    const Operand& page = *page_given;
    // A page byte follows the indexed operand, unless the form is indirect.
    const Operand& given = statement.operands[0];
    std::optional<Operand> relative;
    if (given.pc_relative && pc_target_out_of_range(statement, given)) return;
    if (given.pc_relative) relative = pc_relative_form(given, program_pc(image) + 1u, page.kind != OPND_NONE ? 1 : 0);
    const Operand& target = relative ? *relative : given;
    const IndexedForm form = indexed_form(target);
    const int extended = opcode_of(statement.entry, MODE_EXT);
    const int indexed = opcode_of(statement.entry, MODE_IDX);
    if (page.kind != OPND_NONE) {
        const bool direct = form == IDX_ONE_BYTE || form == IDX_9BIT || form == IDX_16BIT;
        if (!fits_opr16a(target) && !direct) {
            const std::string misfit =
                target.kind == OPND_ADDR ? address_misfit(target) : indexed_misfit(target, false);
            error(statement, misfit.empty() ? std::string("Invalid operand 1.") : misfit);
            return;
        }
        if (!fits_opr8a(page, image)) {
            const bool number = page.kind == OPND_ADDR && page.expr.empty();
            error(statement, number ? value_misfit(page.value, "8 bits")
                                    : std::string("Must specify a target page in operand 2."));
            return;
        }
        if (fits_opr16a(target)) {
            program_emit_byte(image, extended);
            encode_opr16(target, image);
        } else {
            program_emit_byte(image, indexed);
            encode_indexed(target, form, image);
        }
        encode_opr8(page, image);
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
    int code = op_abdxys(statement.operands[0]);
    if (code == -1) {
        error(statement, "Invalid register in operand 1.");
        return;
    }
    const Operand& target = statement.operands[1];
    // The displacement follows 04 and the postbyte; the window is measured from it.
    const uint32_t field = program_pc(image) + 2u;
    const uint8_t detail = static_cast<uint8_t>(code);
    if (!relative_target_fits(statement, target, field, field, detail, "Invalid branch target.")) return;
    program_emit_byte(image, LOOP_OPCODE);
    program_emit_byte(image, code + statement.entry->code);
    encode_rel9(target, image, note_of(statement, detail));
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
    if (rows.front().mode != MODE_INH) program_emit_byte(image, entry->code);
}

void assemble_transfer(const Encoding& statement) {
    int source = op_abcdxys(statement.operands[0]);
    int destination = op_abcdxys(statement.operands[1]);
    if (source == -1) error(statement, "Invalid register in operand 1.");
    if (destination == -1) error(statement, "Invalid register in operand 2.");
    if (source == -1 || destination == -1) return;
    int postbyte = source * 16 + destination + statement.entry->code;
    // SEX of D, which only the S12X reads, sets the wide-source bit.
    if (statement.entry->mnemonic_class == CLS_ALIAS && statement.operands[0].reg == REG_D)
        postbyte |= SIGN_EXTEND_WIDE;
    program_emit_byte(statement.image, TRANSFER_OPCODE);
    program_emit_byte(statement.image, postbyte);
}

void assemble_move(const Encoding& statement) {
    Program* image = statement.image;
    const MnemonicEntry* entry = statement.entry;
    if (statement.operands[0].pc_relative || statement.operands[1].pc_relative) {
        error(statement, "Moves take no PC-relative operand.");
        return;
    }
    const bool byte_move = entry->mnemonic_class == CLS_MOVB;
    const Operand& src = statement.operands[0];
    const Operand& dst = statement.operands[1];
    bool src_immediate = byte_move ? fits_opr8i(src) : (fits_opr8i(src) || fits_opr16i(src));
    bool src_address = fits_opr16a(src), dst_address = fits_opr16a(dst);
    // The HCS12 moves take the one-byte indexed forms, the S12X's every form.
    const bool every_form = statement.cpu == Cpu::S12X;
    auto move_indexed = [every_form](const Operand& op) {
        return every_form ? indexed_form(op) != IDX_NONE : fits_oprx0_xysp(op);
    };
    auto encode_move_indexed = [every_form, image](const Operand& op) {
        if (every_form) encode_indexed(op, indexed_form(op), image);
        else encode_oprx0_xysp(op, image);
    };
    bool src_indexed = move_indexed(src), dst_indexed = move_indexed(dst);
    const bool src_fits = src_immediate || src_address || src_indexed;
    const bool dst_fits = dst_address || dst_indexed;
    if (!src_fits || !dst_fits) {
        // An offset named above its equ: the equ's value, as if it stood above.
        Operand numbers[3] = {src, dst, statement.operands[2]};
        bool taken = false;
        for (int i = 0; i < 2; i++) {
            if (numbers[i].kind != OPND_IDX || numbers[i].expr.empty()) continue;
            if (std::optional<Operand> number = forward_number(numbers[i], image, ForwardKind::VALUE, false)) {
                numbers[i] = *number;
                taken = true;
            }
        }
        if (taken) {
            assemble_move(Encoding{entry, numbers, image, statement.site});
            return;
        }
        // An operand of a kind the move takes, whose value is out of its
        // field, is named; any other is the wrong kind of operand.
        const std::string src_misfit = src_fits                ? ""
                                       : src.kind == OPND_IMM  ? immediate_misfit(src, byte_move ? 8 : 16)
                                       : src.kind == OPND_ADDR ? address_misfit(src)
                                                               : indexed_misfit(src, !every_form);
        const std::string dst_misfit = dst_fits || dst.kind == OPND_IMM ? ""
                                       : dst.kind == OPND_ADDR           ? address_misfit(dst)
                                                                         : indexed_misfit(dst, !every_form);
        const bool wrong_kind = (!src_fits && src_misfit.empty()) || (!dst_fits && dst_misfit.empty());
        error(statement, wrong_kind ? std::string("Invalid operand.") : !src_misfit.empty() ? src_misfit : dst_misfit);
        return;
    }
    program_emit_byte(image, PAGE2_PREFIX);
    auto emit_immediate = [&] {
        if (byte_move) encode_opr8(src, image);
        else encode_opr16(src, image);
    };
    auto emit_opcode = [&](OpcodeMode mode) { program_emit_byte(image, opcode_of(entry, mode)); };
    if (src_immediate && dst_address) {
        emit_opcode(MODE_MOVE_IMM_EXT);
        emit_immediate();
        encode_opr16(dst, image);
    } else if (src_immediate && dst_indexed) {
        emit_opcode(MODE_MOVE_IMM_IDX);
        encode_move_indexed(dst);
        emit_immediate();
    } else if (src_address && dst_address) {
        emit_opcode(MODE_MOVE_EXT_EXT);
        encode_opr16(src, image);
        encode_opr16(dst, image);
    } else if (src_address && dst_indexed) {
        emit_opcode(MODE_MOVE_EXT_IDX);
        encode_move_indexed(dst);
        encode_opr16(src, image);
    } else if (src_indexed && dst_address) {
        emit_opcode(MODE_MOVE_IDX_EXT);
        encode_move_indexed(src);
        encode_opr16(dst, image);
    } else {
        emit_opcode(MODE_MOVE_IDX_IDX);
        encode_move_indexed(src);
        encode_move_indexed(dst);
    }
}
