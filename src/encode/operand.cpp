// The encoding of operands: predicates, the shortest indexed form, the
// displacements and the emitters.
#include "encode/operand.h"

#include "base/diag.h"
#include "image/program.h"
#include "image/symtab.h"
#include "tables/opcode_tables.h"

namespace {
bool has_symbol(const Operand& op) { return !op.expr.empty(); }

int xysp_code(int reg, const char* message) {
    switch (reg) {
    case REG_X: return 0;
    case REG_Y: return 1;
    case REG_SP: return 2;
    case REG_PC: return 3;
    default: fatal("Operand", message);
    }
}

void record(const Operand& op, Program* image, ReferenceType type, BranchNote note = {}) {
    Reference* reference = nullptr;
    if (op.expression >= 0)
        reference = symtab_reference_expression(image->symtab, op.expression, program_pc(image), type, op.line, op.file);
    else if (op.symbol)
        reference = &symtab_reference_to(image->symtab, op.symbol, program_pc(image), type, op.line, op.file);
    else
        reference = &symtab_reference(image->symtab, op.expr, program_pc(image), type, op.line, op.file);
    if (reference) {
        reference->instruction = note.instruction;
        reference->detail = type == REF_WORD ? WORD_OPERAND : note.detail;
    }
}

// A symbolic operand's value as far as it is known now: false while some
// symbol of it has no value yet (or an expression cannot be evaluated).
bool symbolic_value_now(const Operand& op, Program* image, int64_t& value) {
    SymTab* table = image->symtab;
    int32_t result = 0;
    ValueFailure failure;
    if (op.expression < 0) {
        const Symbol* symbol = symtab_find(table, op.expr);
        if (!symbol || !symbol->value) return false;
        if (symbol->kind == SYM_LABEL) {
            value = symtab_value_number(*symbol->value);
            return true;
        }
        if (!symtab_symbol_value(table, symbol, result, failure)) return false;
        value = static_cast<uint32_t>(result);
        return true;
    }
    const Expression& expr = table->expressions[static_cast<size_t>(op.expression)];
    if (!symtab_evaluate(table, expr, result, failure)) return false;
    value = static_cast<uint16_t>(result);
    return true;
}

int64_t numeric_target(const Operand& op) { return static_cast<int64_t>(static_cast<uint16_t>(op.value)); }

bool is_xys(int reg) { return reg == REG_X || reg == REG_Y || reg == REG_SP; }
}  // namespace

int op_xysp(const Operand& op) {
    switch (op.kind) {
    case OPND_PREDEC:
    case OPND_PREINC:
    case OPND_POSTDEC:
    case OPND_POSTINC:
    case OPND_IDX:
    case OPND_IND16: return xysp_code(op.reg, "Bad register in xysp() case 1.");
    case OPND_ACCIDX:
    case OPND_IND_D: return xysp_code(op.reg2, "Bad register in xysp() case 2.");
    default: fatal("Operand", "Bad register in xysp() case 3.");
    }
}

int op_abd(const Operand& op) {
    if (op.kind != OPND_ACCIDX && op.kind != OPND_IND_D) fatal("Operand", "Bad register in abd() case 2.");
    switch (op.reg) {
    case REG_A: return 0;
    case REG_B: return 1;
    case REG_D: return 2;
    default: fatal("Operand", "Bad register in abd() case 1.");
    }
}

int op_abdxys(const Operand& op) {
    switch (op.reg) {
    case REG_A: return 0;
    case REG_B: return 1;
    case REG_D: return 4;
    case REG_X: return 5;
    case REG_Y: return 6;
    case REG_SP: return 7;
    default: return -1;
    }
}

int op_abcdxys(const Operand& op) { return op.reg == REG_CCR ? 2 : op_abdxys(op); }

// A symbolic offset always takes the 16-bit forms: its value is known only at resolution.
bool fits_oprx0_xysp(const Operand& op) {
    switch (op.kind) {
    case OPND_IDX: return !has_symbol(op) && op.value >= -16 && op.value <= 15;
    case OPND_PREDEC:
    case OPND_PREINC:
    case OPND_POSTDEC:
    case OPND_POSTINC: return !has_symbol(op) && is_xys(op.reg) && op.value >= 1 && op.value <= 8;
    case OPND_ACCIDX: return true;
    default: return false;
    }
}

bool fits_oprx9_xysp(const Operand& op) {
    return op.kind == OPND_IDX && !has_symbol(op) && op.value >= -255 && op.value <= 254;
}
// A constant offset from $8000 to $FFFF is the offset of those 16 bits, as an
// address wraps.
// A PC-relative offset (pc_relative_form) is any 16-bit offset, +32767 too.
bool fits_oprx16_xysp(const Operand& op) {
    return op.kind == OPND_IDX && ((op.value >= -32767 && op.value <= 32766) ||
                                   (op.value >= 0x8000 && op.value <= 0xFFFF) || (op.pc_relative && op.value == 0x7FFF));
}
bool fits_ind_d_xysp(const Operand& op) { return op.kind == OPND_IND_D; }
bool fits_ind_oprx16_xysp(const Operand& op) { return op.kind == OPND_IND16; }
bool fits_msk8(const Operand& op) {
    return (op.kind == OPND_IMM || op.kind == OPND_ADDR) && op.value >= -128 && op.value <= 255;
}
bool fits_rel16(const Operand& op) { return op.kind == OPND_ADDR; }

void encode_opr8(const Operand& op, Program* image) {
    if (has_symbol(op)) {
        record(op, image, REF_BYTE);
        program_emit_byte(image, PLACEHOLDER_BYTE);
    } else {
        program_emit_byte(image, op.value & 0xFF);
    }
}

void encode_opr16(const Operand& op, Program* image) {
    if (has_symbol(op)) {
        record(op, image, REF_WORD);
        program_emit_byte(image, PLACEHOLDER_BYTE);
        program_emit_byte(image, PLACEHOLDER_BYTE);
    } else {
        program_emit_word(image, op.value);
    }
}

void encode_msk8(const Operand& op, Program* image) {
    if (!has_symbol(op)) {
        program_emit_byte(image, op.value & 0xFF);
        return;
    }
    int32_t byte = PLACEHOLDER_BYTE;
    int64_t value = 0;
    if (symbolic_value_now(op, image, value)) byte = static_cast<int32_t>(value & 0xFF);
    record(op, image, REF_BYTE);
    program_emit_byte(image, byte);
}

void encode_rel8(const Operand& op, Program* image, BranchNote note) {
    if (has_symbol(op)) {
        record(op, image, REF_REL8, note);
        program_emit_byte(image, PLACEHOLDER_BYTE);
        return;
    }
    int64_t d = displacement(numeric_target(op), program_pc(image), 1);
    program_emit_byte(image, static_cast<int32_t>(d & 0xFF));
}

void encode_rel9(const Operand& op, Program* image, BranchNote note) {
    if (has_symbol(op)) {
        record(op, image, REF_REL9_BIT4, note);
        program_emit_byte(image, PLACEHOLDER_BYTE);
        return;
    }
    int64_t pc = program_pc(image);
    int64_t d = displacement(numeric_target(op), program_pc(image), 1);
    program_emit_byte(image, static_cast<int32_t>(d & 0xFF));
    if (d < 0) {
        uint32_t postbyte_at = static_cast<uint32_t>(pc - 1);
        program_patch_byte(image, postbyte_at, program_byte_at(image, postbyte_at) | 0x10);
    }
}

void encode_rel16(const Operand& op, Program* image) {
    if (has_symbol(op)) {
        record(op, image, REF_REL16);
        program_emit_byte(image, PLACEHOLDER_BYTE);
        program_emit_byte(image, PLACEHOLDER_BYTE);
        return;
    }
    int64_t d = displacement(numeric_target(op), program_pc(image), 2);
    program_emit_word(image, static_cast<int32_t>(d & 0xFFFF));
}

void encode_oprx0_xysp(const Operand& op, Program* image) {
    int32_t n = op.value;
    int32_t postbyte = 0;
    switch (op.kind) {
    case OPND_IDX: postbyte = op_xysp(op) * 64 + (n & 0x1F); break;
    case OPND_PREDEC: postbyte = op_xysp(op) * 64 + 0x20 + ((-n) & 0x0F); break;
    case OPND_PREINC: postbyte = op_xysp(op) * 64 + 0x20 + (n - 1); break;
    case OPND_POSTDEC: postbyte = op_xysp(op) * 64 + 0x30 + ((-n) & 0x0F); break;
    case OPND_POSTINC: postbyte = op_xysp(op) * 64 + 0x30 + (n - 1); break;
    case OPND_ACCIDX: postbyte = 0xE4 + op_xysp(op) * 8 + op_abd(op); break;
    case OPND_NONE:
    case OPND_IMM:
    case OPND_ADDR:
    case OPND_IND_D:
    case OPND_IND16:
    case OPND_REG: fatal("Operand", "Unable to handle operand type");
    }
    program_emit_byte(image, postbyte);
}

void encode_oprx9_xysp(const Operand& op, Program* image) {
    int32_t sign = (op.value >> 8) & 1;
    program_emit_byte(image, 0xE0 + op_xysp(op) * 8 + sign);
    program_emit_byte(image, op.value & 0xFF);
}

namespace {
// The 16-bit offset of a PC-relative operand, or else its 16-bit value.
void encode_offset16(const Operand& op, Program* image) {
    if (!op.pc_relative || !has_symbol(op)) {
        encode_opr16(op, image);
        return;
    }
    // A reference counting from the field's end, moved back by the bytes
    // that follow it in the instruction.
    SymTab* table = image->symtab;
    if (op.expression >= 0) {
        Expression& expr = table->expressions[static_cast<size_t>(op.expression)];
        expr.code.push_back({EXPR_NUMBER, op.pcr_after});
        expr.code.push_back({EXPR_SUB, 0});
        symtab_reference_expression(table, op.expression, program_pc(image), REF_REL16, op.line, op.file);
    } else {
        symtab_reference_offset(table, op.expr, program_pc(image), REF_REL16, -op.pcr_after, op.line, op.file);
    }
    program_emit_byte(image, PLACEHOLDER_BYTE);
    program_emit_byte(image, PLACEHOLDER_BYTE);
}
}  // namespace

void encode_oprx16_xysp(const Operand& op, Program* image) {
    program_emit_byte(image, 0xE2 + op_xysp(op) * 8);
    encode_offset16(op, image);
}

void encode_ind_d_xysp(const Operand& op, Program* image) { program_emit_byte(image, 0xE7 + op_xysp(op) * 8); }

void encode_ind_oprx16_xysp(const Operand& op, Program* image) {
    program_emit_byte(image, 0xE3 + op_xysp(op) * 8);
    encode_offset16(op, image);
}

Operand pc_relative_form(const Operand& op, uint32_t postbyte_address, int after) {
    Operand out = op;
    out.pcr_after = static_cast<int8_t>(after);
    if (has_symbol(op)) {
        out.least_form = IDX_16BIT;
        return out;
    }
    const int64_t target = static_cast<uint16_t>(op.value);
    auto offset = [&](int form_length) { return target - (static_cast<int64_t>(postbyte_address) + form_length + after); };
    if (op.kind == OPND_IDX) {
        if (const int64_t d = offset(1); d >= -16 && d <= 15) {
            out.value = static_cast<int32_t>(d);
            out.least_form = IDX_ONE_BYTE;
        } else if (const int64_t d9 = offset(2); d9 >= -255 && d9 <= 254) {
            out.value = static_cast<int32_t>(d9);
            out.least_form = IDX_9BIT;
        } else {
            out.value = static_cast<int32_t>(offset(3) & 0xFFFF);
            out.least_form = IDX_16BIT;
        }
    } else if (op.kind == OPND_IND16) {
        out.value = static_cast<int32_t>(offset(3) & 0xFFFF);
    }
    return out;
}

int64_t displacement(int64_t target, uint32_t field_address, int field_size) {
    return target - (static_cast<int64_t>(field_address) + field_size);
}

RelativeCheck check_relative(const Operand& op, Program* image, uint32_t measured_from, uint32_t field_address,
                             int64_t low, int64_t high) {
    RelativeCheck check;
    // The real field counts from `behind` bytes past where the pre-check does.
    const int64_t behind = static_cast<int64_t>(field_address) + 1 - measured_from;
    check.high_here = high - behind;
    int64_t target = op.value;
    if (has_symbol(op) && !symbolic_value_now(op, image, target)) return check;
    const int64_t before = target - measured_from;
    check.target = target;
    if (before < low || before > high) {
        check.verdict = RelativeVerdict::TOO_FAR;
        check.distance = displacement(target, field_address, 1);
        // A symbol known now that is no label: no distance makes it a target.
        if (has_symbol(op)) {
            const Symbol* symbol = symtab_find(image->symtab, op.expr);
            if (symbol && symbol->kind != SYM_LABEL) check.verdict = RelativeVerdict::NOT_ADDRESS;
        }
        return check;
    }
    if (has_symbol(op)) return check;
    const int64_t d = displacement(numeric_target(op), field_address, 1);
    if (d < low || d > high) {
        check.verdict = RelativeVerdict::TOO_FAR;
        check.distance = d;
    }
    return check;
}

std::string relative_target_text(const Operand& op, const RelativeCheck& check) {
    if (has_symbol(op) && op.expression < 0) return std::string(op.expr);
    return branch_target_text(check.target);
}

std::optional<Operand> forward_number(const Operand& op, Program* image, ForwardKind kind, bool known_serves) {
    if (!has_symbol(op)) return std::nullopt;
    SymTab* table = image->symtab;
    int32_t value = 0;
    bool distance = false;
    ValueFailure failure;
    const Symbol* symbol = op.expression >= 0 ? nullptr : symtab_find(table, op.expr);
    const bool known = op.expression >= 0
                           ? symtab_evaluate(table, table->expressions[static_cast<size_t>(op.expression)], value,
                                             failure)
                           : symbol && symbol->value && symtab_symbol_value(table, symbol, value, failure);
    if (known) {
        if (!known_serves) return std::nullopt;
        // A target's address, within 16 bits.
        if (op.expression >= 0) value = static_cast<uint16_t>(value);
    } else if (!symtab_forward_value(image->symtab, kind, op.expression,
                                     op.expression >= 0 ? nullptr : symtab_find_or_add(image->symtab, op.expr),
                                     op.line, op.file, value, distance)) {
        return std::nullopt;
    }
    Operand number = op;
    number.value = value;
    number.expr = {};
    number.expression = -1;
    number.symbol = nullptr;
    return number;
}

std::string address_misfit(const Operand& op) {
    if (op.kind != OPND_ADDR || has_symbol(op) || in_16_bits(op.value)) return "";
    return out_of_16_bits(op.value);
}

std::string value_misfit(int64_t value, const std::string& field) {
    return "Value " + std::to_string(value) + " does not fit in " + field;
}

std::string indexed_misfit(const Operand& op, bool one_byte) {
    if (has_symbol(op)) return "";
    switch (op.kind) {
    case OPND_IDX:
        if (one_byte) return fits_oprx0_xysp(op) ? "" : value_misfit(op.value, "5 bits");
        if (fits_oprx16_xysp(op)) return "";
        // The 16-bit form takes -32767..32766, and $8000..$FFFF as the offset of those 16 bits.
        if (in_16_bits(op.value)) return value_misfit(op.value, "a 16-bit offset (-32767..32766 or 32768..65535)");
        return out_of_16_bits(op.value);
    case OPND_PREDEC:
    case OPND_POSTDEC:
        if (!is_xys(op.reg) || (op.value >= 1 && op.value <= 8)) return "";
        return value_misfit(op.value, "an auto-decrement (1..8)");
    case OPND_PREINC:
    case OPND_POSTINC:
        if (!is_xys(op.reg) || (op.value >= 1 && op.value <= 8)) return "";
        return value_misfit(op.value, "an auto-increment (1..8)");
    default: return "";
    }
}

std::string immediate_misfit(const Operand& op, int bits) {
    if (op.kind != OPND_IMM || has_symbol(op)) return "";
    if (bits == 8) return fits_opr8i(op) ? "" : value_misfit(op.value, "8 bits");
    return fits_opr16i(op) ? "" : out_of_16_bits(op.value);
}

IndexedForm indexed_form(const Operand& op) {
    if (op.least_form <= IDX_ONE_BYTE && fits_oprx0_xysp(op)) return IDX_ONE_BYTE;
    if (op.least_form <= IDX_9BIT && fits_oprx9_xysp(op)) return IDX_9BIT;
    if (fits_oprx16_xysp(op)) return IDX_16BIT;
    if (fits_ind_d_xysp(op)) return IDX_IND_D;
    if (fits_ind_oprx16_xysp(op)) return IDX_IND16;
    return IDX_NONE;
}

void encode_indexed(const Operand& op, IndexedForm form, Program* image) {
    switch (form) {
    case IDX_ONE_BYTE: encode_oprx0_xysp(op, image); return;
    case IDX_9BIT: encode_oprx9_xysp(op, image); return;
    case IDX_16BIT: encode_oprx16_xysp(op, image); return;
    case IDX_IND_D: encode_ind_d_xysp(op, image); return;
    case IDX_IND16: encode_ind_oprx16_xysp(op, image); return;
    case IDX_NONE: break;
    }
    fatal("Operand", "Mode not understood");
}

void encode_mode(const Operand& op, Program* image, int mode) {
    switch (mode) {
    case MODE_INH: return;
    case MODE_IMM8:
    case MODE_DIR: encode_opr8(op, image); return;
    case MODE_IMM16:
    case MODE_EXT:
    case MODE_SPECIAL: encode_opr16(op, image); return;
    case MODE_IDX: encode_indexed(op, indexed_form(op), image); return;
    default: fatal("Operand", "Mode not understood");
    }
}
