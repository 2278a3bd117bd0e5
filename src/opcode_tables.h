// The CPU12 opcode map as constant data: page 1 indexed by the first opcode
// byte, page 2 by the byte after the 0x18 prefix; each row names its mnemonic
// and the addressing mode of the operand bytes that follow.
#pragma once

#include <cstdint>

enum OpcodeMode : int8_t {
    MODE_DIR = 0,
    MODE_EXT = 1,
    MODE_INH = 10,
    MODE_IMM8 = 11,
    MODE_IMM16 = 12,
    MODE_REL8 = 13,
    MODE_REL16 = 14,
    MODE_SPECIAL = 15,
    MODE_IDX = 52,
    MODE_PAGE2 = 99,
    MODE_MOVE_IMM_IDX = 100,
    MODE_MOVE_EXT_IDX = 101,
    MODE_MOVE_IDX_IDX = 102,
    MODE_MOVE_EXT_EXT = 103,
    MODE_MOVE_IMM_EXT = 104,
    MODE_MOVE_IDX_EXT = 105,
};

struct OpcodeEntry {
    const char* mnemonic;  // nullptr for the rows without a mnemonic
    int8_t mode;
};

constexpr uint8_t PAGE2_PREFIX = 0x18;

extern const OpcodeEntry opcode_page1[256];
extern const OpcodeEntry opcode_page2[256];
