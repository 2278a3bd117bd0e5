// Operand records and their encoding: register codes, the fits_* predicates,
// the one chooser of the shortest indexed form, the one displacement rule, the
// encode_* emitters (bytes at the location counter, or placeholder bytes plus a
// reference), and the table-mode dispatch fitsMode/encode_mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "diag.h"
#include "opcode_tables.h"

struct Program;

enum OperandKind : int {
    OPND_NONE = 0,
    OPND_IMM = 1,
    OPND_ADDR = 2,
    OPND_PREDEC = 3,
    OPND_PREINC = 4,
    OPND_POSTDEC = 5,
    OPND_POSTINC = 6,
    OPND_IDX = 7,
    OPND_ACCIDX = 8,
    OPND_IND_D = 9,
    OPND_IND16 = 10,
    OPND_REG = 11,
};

enum RegisterCode : int {
    REG_NONE = 0,
    REG_A = 1,
    REG_B = 2,
    REG_CCR = 3,
    REG_D = 4,
    REG_X = 5,
    REG_Y = 6,
    REG_SP = 7,
    REG_PC = 8,
};

struct Operand {
    OperandKind kind = OPND_NONE;
    int32_t value = 0;
    int reg = REG_NONE;
    int reg2 = REG_NONE;
    // The symbol (of an expression: its first label), empty for a number: a
    // view into the statement's line, which outlives the operand.
    std::string_view expr;
    int32_t expression = -1;  // the table's index of an expression naming labels, or -1
    // PC-relative (expr,PCR, [expr,PCR], or a label as the offset of PC): the
    // value or symbol is the target address, and the offset encoded counts
    // from the address after the instruction, pcr_after bytes past the
    // indexed operand (pc_relative_form sets it and the value).
    bool pc_relative = false;
    int8_t pcr_after = 0;
    int8_t least_form = 0;  // the shortest indexed form allowed (an IndexedForm)
    int32_t line = 0;
    std::string file;
};

constexpr uint8_t PLACEHOLDER_BYTE = 0xAA;

int op_xysp(const Operand& op);
int op_abd(const Operand& op);
int op_abdxys(const Operand& op);
int op_abcdxys(const Operand& op);

// The fits_* of the table modes and fitsMode are inline: the instruction
// encoder asks them for row after row.
inline bool fits_opr8i(const Operand& op) { return op.kind == OPND_IMM && op.value >= -128 && op.value <= 255; }
inline bool fits_opr16i(const Operand& op) { return op.kind == OPND_IMM && op.value >= -65536 && op.value <= 65535; }
inline bool fits_opr8a(const Operand& op, Program*) {
    return op.kind == OPND_ADDR && op.expr.empty() && op.value >= -128 && op.value <= 255;
}
inline bool fits_opr16a(const Operand& op) { return op.kind == OPND_ADDR; }
bool fits_oprx0_xysp(const Operand& op);
bool fits_oprx9_xysp(const Operand& op);
bool fits_oprx16_xysp(const Operand& op);
bool fits_ind_d_xysp(const Operand& op);
bool fits_ind_oprx16_xysp(const Operand& op);
bool fits_msk8(const Operand& op);
bool fits_rel8(const Operand& op, Program* image);
bool fits_rel9(const Operand& op, Program* image);
bool fits_rel16(const Operand& op);

void encode_opr8(const Operand& op, Program* image);
void encode_opr16(const Operand& op, Program* image);
void encode_msk8(const Operand& op, Program* image);
// The numeric relative emitters return false, emitting nothing, when the real
// displacement does not fit its field (the caller reports it).
bool encode_rel8(const Operand& op, Program* image);
bool encode_rel9(const Operand& op, Program* image);
void encode_rel16(const Operand& op, Program* image);
void encode_oprx0_xysp(const Operand& op, Program* image);
void encode_oprx9_xysp(const Operand& op, Program* image);
void encode_oprx16_xysp(const Operand& op, Program* image);
void encode_ind_d_xysp(const Operand& op, Program* image);
void encode_ind_oprx16_xysp(const Operand& op, Program* image);

// The indexed forms, shortest first: the one-byte postbyte forms (5-bit
// offset, auto increment and decrement, accumulator offset), the 9-bit and
// 16-bit offsets, and the two indirect forms.
enum IndexedForm : int8_t { IDX_NONE, IDX_ONE_BYTE, IDX_9BIT, IDX_16BIT, IDX_IND_D, IDX_IND16 };
// The shortest indexed form the operand fits, or IDX_NONE.
IndexedForm indexed_form(const Operand& op);
// A PC-relative operand as it is encoded with its postbyte at postbyte_address
// and `after` bytes of the instruction behind the indexed operand: a number
// becomes the offset of the shortest form that holds it (counting that form's
// own length), a symbol the 16-bit form whose reference counts from the end.
Operand pc_relative_form(const Operand& op, uint32_t postbyte_address, int after);
// The postbyte and offset bytes of that form (one that indexed_form gave).
void encode_indexed(const Operand& op, IndexedForm form, Program* image);

// A relative operand is checked twice. The pre-check (fits_rel8, fits_rel9)
// measures the distance from the statement's first byte, as the location counter
// stands when the instruction begins; the real field holds the displacement
// from the byte after it, and a numeric target must fit that field as well
// (encode_rel8 and encode_rel9 refuse it otherwise).
int64_t displacement(int64_t target, uint32_t field_address, int field_size);
// A numeric target whose real displacement fits a one-byte field at
// field_address, within low..high; a symbol is judged at resolution.
bool numeric_displacement_fits(const Operand& op, uint32_t field_address, int64_t low, int64_t high);

inline bool fitsMode(const Operand& op, Program* image, int mode) {
    switch (mode) {
    case MODE_INH: return true;
    case MODE_IMM8: return fits_opr8i(op);
    case MODE_IMM16: return fits_opr16i(op);
    case MODE_DIR: return fits_opr8a(op, image);
    case MODE_EXT:
    case MODE_SPECIAL: return fits_opr16a(op);
    case MODE_IDX: return indexed_form(op) != IDX_NONE;
    default: fatal("Operand", "Mode not understood");
    }
}
void encode_mode(const Operand& op, Program* image, int mode);
