// Operand records and their encoding: register codes, the fits_* predicates,
// the encode_* emitters (bytes at the location counter, or placeholder bytes
// plus a reference), and the table-mode dispatch fitsMode/encode_mode.
#pragma once

#include <cstdint>
#include <string>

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
    int kind = OPND_NONE;
    int32_t value = 0;
    int reg = REG_NONE;
    int reg2 = REG_NONE;
    std::string expr;
    int32_t line = 0;
    std::string file;
};

constexpr uint8_t PLACEHOLDER_BYTE = 0xAA;

int op_xysp(const Operand& op);
int op_abd(const Operand& op);
int op_abdxys(const Operand& op);
int op_abcdxys(const Operand& op);

bool fits_opr8i(const Operand& op);
bool fits_opr16i(const Operand& op);
bool fits_opr8a(const Operand& op, Program* image);
bool fits_opr16a(const Operand& op);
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

bool fitsMode(const Operand& op, Program* image, int mode);
void encode_mode(const Operand& op, Program* image, int mode);
