// The encoding of operand records (syntax/operand_record.h): the register
// codes of postbytes, the fits_* predicates, the one chooser of the shortest
// indexed form, the one displacement rule, the encode_* emitters (bytes at the
// location counter, or placeholder bytes plus a reference), and the
// table-mode dispatch fitsMode/encode_mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/diag.h"
#include "image/word_readings.h"
#include "syntax/operand_record.h"
#include "tables/opcode_tables.h"

struct Program;

constexpr uint8_t PLACEHOLDER_BYTE = 0xAA;

int op_xysp(const Operand& op);
int op_abd(const Operand& op);
int op_abdxys(const Operand& op);
int op_abcdxys(const Operand& op);

// The fits_* of the table modes and fitsMode are inline: the instruction
// encoder asks them for row after row.
inline bool fits_opr8i(const Operand& op) { return op.kind == OPND_IMM && op.value >= -128 && op.value <= 255; }
inline bool fits_opr16i(const Operand& op) { return op.kind == OPND_IMM && in_16_bits(op.value); }
inline bool fits_opr8a(const Operand& op, Program*) {
    return op.kind == OPND_ADDR && op.expr.empty() && op.value >= -128 && op.value <= 255;
}
// A symbolic address is judged at resolution, when its value is known.
inline bool fits_opr16a(const Operand& op) { return op.kind == OPND_ADDR && (!op.expr.empty() || in_16_bits(op.value)); }
bool fits_oprx0_xysp(const Operand& op);
bool fits_oprx9_xysp(const Operand& op);
bool fits_oprx16_xysp(const Operand& op);
bool fits_ind_d_xysp(const Operand& op);
bool fits_ind_oprx16_xysp(const Operand& op);
bool fits_msk8(const Operand& op);
bool fits_rel16(const Operand& op);

void encode_opr8(const Operand& op, Program* image);
void encode_opr16(const Operand& op, Program* image);
void encode_msk8(const Operand& op, Program* image);
// What a branch's reference keeps for the message of a target out of reach
// (see Reference): the instruction's mnemonic index + 1 and its detail.
struct BranchNote {
    uint8_t instruction = 0;
    uint8_t detail = 0;
};
// The relative emitters take a target that check_relative passed.
void encode_rel8(const Operand& op, Program* image, BranchNote note);
void encode_rel9(const Operand& op, Program* image, BranchNote note);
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

// A relative operand (an OPND_ADDR) is checked twice before anything of its
// instruction is emitted. The pre-check measures the distance from
// `measured_from`, an address before the field (the opcode byte of a short
// branch, the field itself for the others); the real field holds the
// displacement from the byte after it, and a numeric target must fit that
// as well. A symbol without a value yet is judged at resolution.
enum class RelativeVerdict { FITS, TOO_FAR, NOT_ADDRESS };
struct RelativeCheck {
    RelativeVerdict verdict = RelativeVerdict::FITS;
    int64_t distance = 0;   // TOO_FAR: the target minus the address after the field
    int64_t high_here = 0;  // the farthest distance forward that both checks pass
    int64_t target = 0;     // TOO_FAR: the target address
};
RelativeCheck check_relative(const Operand& op, Program* image, uint32_t measured_from, uint32_t field_address,
                             int64_t low, int64_t high);
int64_t displacement(int64_t target, uint32_t field_address, int field_size);
// How a branch's message names a target that check gave: the symbol, or
// the address of a number or an expression.
std::string relative_target_text(const Operand& op, const RelativeCheck& check);

// A symbolic operand where only a number serves (a trap number, a page, a
// move's offset, the target of a one-byte PC-relative form), on the way to
// an error: the value a further assembly gives a symbol named above its
// definition (see WordReadings), as if it stood above. known_serves: a value
// known now serves too (else the reading of today stands). Returns the
// operand as that number, or nothing.
std::optional<Operand> forward_number(const Operand& op, Program* image, ForwardKind kind, bool known_serves);

// The message of a numeric address (an OPND_ADDR) outside the 16-bit range, or "".
std::string address_misfit(const Operand& op);

// The messages of a value that does not fit its field, or "" when the value
// is not what is wrong: "Value 300 does not fit in 8 bits".
std::string value_misfit(int64_t value, const std::string& field);
// Of an indexed operand: its offset or its auto-increment amount. one_byte
// when only the one-byte forms are taken (a 5-bit offset).
std::string indexed_misfit(const Operand& op, bool one_byte);
// Of an immediate with a number: 8 or 16 bits.
std::string immediate_misfit(const Operand& op, int bits);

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
