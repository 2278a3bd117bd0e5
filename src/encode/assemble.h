// The instruction encoders: the table-driven one with the branches, and the
// special families (bit operations, CALL, loop primitives, aliases, register
// transfers, moves). Each takes the mnemonic's table row, the operands as the
// statement loop read them, the image, and the site its diagnostics point at;
// opcodes come from the instruction tables, never from names. Each checks all
// its operands before its first byte: a statement that errs emits nothing and
// records no reference.
#pragma once

#include <cstdint>
#include <string>

#include "base/diag.h"
#include "encode/operand.h"
#include "tables/opcode_tables.h"

struct Program;

// One statement being encoded.
struct Encoding {
    const MnemonicEntry* entry;
    const Operand* operands;  // three; unused ones are OPND_NONE
    Program* image;
    CaretSite site;
    Cpu cpu = Cpu::HCS12;  // the CPU the statement is assembled for
};

void assemble_general(const Encoding& statement);
void assemble_branch(const Encoding& statement);
void assemble_long_branch(const Encoding& statement);
void assemble_bit_op(const Encoding& statement);
void assemble_bit_branch(const Encoding& statement);
void assemble_call(const Encoding& statement);
void assemble_loop(const Encoding& statement);
// The aliases: fixed instructions that stand for another one with a fixed
// operand, and SEX, a transfer of the two registers in its operands.
void assemble_alias(const Encoding& statement);
void assemble_transfer(const Encoding& statement);
void assemble_move(const Encoding& statement);
