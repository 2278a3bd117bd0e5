// The operand record: one operand of a statement as the operand parser read
// it, in one of the CPU12's addressing forms (its kind, value, registers and
// symbol), with the register codes it carries. The operand parser fills it
// (the scanner reads registers as these codes); the encoders
// (encode/operand.h) turn it into bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Symbol;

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
    // The symbol of expr when the reader looked it up already (its reference
    // then needs no second look-up); whatever changes expr resets it.
    Symbol* symbol = nullptr;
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
