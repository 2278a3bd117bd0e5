// The mnemonic table with its lookup, and the instruction encoders: the
// table-driven one with the branches, and the special families (bit operations,
// CALL, loop primitives, aliases, register transfers, moves).
#pragma once

#include <cstdint>
#include <string>

#include "Operand.h"

struct Parser;

enum MnemonicClass : int32_t {
    CLS_GENERAL = 1,
    CLS_ALIAS = 2,
    CLS_GENERAL16 = 3,
    CLS_BRANCH = 4,
    CLS_LBRANCH = 5,
    CLS_BITOP = 6,
    CLS_BITBRANCH = 7,
    CLS_CALL = 8,
    CLS_MOVB = 9,
    CLS_MOVW = 10,
    CLS_LOOP = 11,
    CLS_REGXFER = 12,
    CLS_DIRECTIVE = 13,
};

struct MnemonicEntry {
    const char* name;
    int32_t operand_count;
    int32_t mnemonic_class;
};

constexpr int MNEMONIC_COUNT = 215;
extern const MnemonicEntry mnemonic_table[MNEMONIC_COUNT];

const MnemonicEntry* mnemonic_lookup(const char* name, size_t length);
inline const MnemonicEntry* mnemonic_lookup(const std::string& name) {
    return mnemonic_lookup(name.data(), name.size());
}

void assemble_general(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_branch(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_long_branch(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_bit_op(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_bit_branch(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_call(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_loop(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_alias(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_transfer(Parser* parser, const MnemonicEntry* entry, Operand* operands);
void assemble_move(Parser* parser, const MnemonicEntry* entry, Operand* operands);
