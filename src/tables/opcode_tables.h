// The instruction tables as constant data: the mnemonic table (every
// instruction, and the directive words the language always had, with its
// class; the other directive words are in tables/directives.h), the CPU12 opcode map (page 1
// indexed by the first opcode byte, page 2 by the byte after the 0x18 prefix;
// each row names its mnemonic and the addressing mode of the operand bytes that
// follow), and, derived from them when the program is compiled, every
// mnemonic's opcode rows. Every encoder takes its opcodes from here.
// The reach of the branches and the 16-bit range of the fields, with their
// messages, are here too: the encoders and the resolution share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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
// The two rows of page 1 that no mnemonic names: the loop primitives (the
// operation is in the postbyte) and the register transfers.
constexpr uint8_t LOOP_OPCODE = 0x04;
constexpr uint8_t TRANSFER_OPCODE = 0xB7;
// The postbyte bit of a sign extension from D into a 16-bit register (SEX D,X: S12X only).
constexpr uint8_t SIGN_EXTEND_WIDE = 0x08;

extern const OpcodeEntry opcode_page1[256];
extern const OpcodeEntry opcode_page2[256];
// Page 2 of the S12X: the HCS12's, with the S12X instructions in most of its TRAP rows.
extern const OpcodeEntry opcode_page2_s12x[256];

// The CPU a statement is assembled for: the HCS12, or the S12X, which runs
// every HCS12 instruction and adds the instructions of s12x_mnemonic_table.
enum class Cpu : uint8_t { HCS12, S12X };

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

// How the table-driven encoder treats a mnemonic beyond its rows.
enum EncodingRule : int8_t {
    RULE_ROWS = 0,           // the first row whose mode the operand fits
    RULE_TRAP = 1,           // the trap number selects the row and follows the prefix
    RULE_UNSUPPORTED = 2,    // refused ("Unsupported instruction.")
    RULE_IDX_ONE_BYTE = 3,   // only the one-byte indexed forms are defined (TBL, ETBL)
    RULE_IDX_NOT_INDIRECT = 4,  // no indirect indexed forms (LEAS, LEAX, LEAY)
};

struct MnemonicEntry {
    const char* name;
    int32_t operand_count;
    MnemonicClass mnemonic_class;
    // The instruction whose opcode rows this word uses (BLO: BCS, LSL: ASL, an
    // alias: the instruction it stands for), or none: its own.
    const char* rows_of = nullptr;
    // What the opcode pages do not hold: the operation bits of a loop
    // primitive's postbyte, the transfer bit of EXG, an alias's operand byte.
    uint8_t code = 0;
    EncodingRule rule = RULE_ROWS;
};

constexpr int MNEMONIC_COUNT = 221;
extern const MnemonicEntry mnemonic_table[MNEMONIC_COUNT];
// The S12X's own instructions, found only for the S12X.
constexpr int S12X_MNEMONIC_COUNT = 74;
extern const MnemonicEntry s12x_mnemonic_table[S12X_MNEMONIC_COUNT];
inline bool is_s12x_instruction(const MnemonicEntry* entry) {
    return entry >= s12x_mnemonic_table && entry < s12x_mnemonic_table + S12X_MNEMONIC_COUNT;
}

// The entry of a word in any letter case, or nullptr (an S12X instruction
// only when cpu is the S12X).
const MnemonicEntry* mnemonic_lookup(const char* name, size_t length, Cpu cpu = Cpu::HCS12);
// The word of the characters of is_ident_char at text[0, size): its length in
// `length` and its entry, as mnemonic_lookup gives it (the key is built while
// the word is measured).
const MnemonicEntry* mnemonic_lookup_word(const char* text, size_t size, size_t& length, Cpu cpu = Cpu::HCS12);
inline const MnemonicEntry* mnemonic_lookup(const std::string& name, Cpu cpu = Cpu::HCS12) {
    return mnemonic_lookup(name.data(), name.size(), cpu);
}

struct OpcodeRow {
    bool page2;
    uint8_t opcode;
    int8_t mode;
};

// A mnemonic's opcode rows (of rows_of when it names one), page 1 from 0x00 to
// 0xFF, then page 2. TRAP, which selects its row by its operand, has none.
std::span<const OpcodeRow> opcode_rows(const MnemonicEntry* entry);
// The opcode of the mnemonic's row of that mode (the mode tells the page), or -1.
int opcode_of(const MnemonicEntry* entry, OpcodeMode mode);

// How far a branch's one-byte displacement reaches (the short branches and
// BRSET/BRCLR -128..127, the loop primitives -256..255), and the message of
// a target beyond it: "Branch to far is 510 bytes away; bra reaches -128..+127
// (lbra reaches every address)". distance counts from the address after the
// instruction; high_here is the upper end for a target known where the branch
// stands, which the pre-check may set below the reach; detail is a loop
// primitive's register code or a bit branch's length.
struct BranchReach {
    int low;
    int high;
};
BranchReach branch_reach(const MnemonicEntry* entry);
// How the message names a target given by a number or an expression: $1234
// (the number itself when it is no address, as -2).
std::string branch_target_text(int64_t address);
std::string branch_reach_message(const MnemonicEntry* entry, std::string_view target, int64_t distance,
                                 int64_t high_here, uint8_t detail);
// The entry of a reference's instruction (its index + 1, as a Reference keeps it), or nullptr for 0.
inline const MnemonicEntry* mnemonic_of_index(uint8_t instruction) {
    return instruction == 0 || instruction > MNEMONIC_COUNT ? nullptr : &mnemonic_table[instruction - 1];
}
static_assert(MNEMONIC_COUNT < 255, "a mnemonic index + 1 fits in a byte");
inline uint8_t mnemonic_index(const MnemonicEntry* entry) { return static_cast<uint8_t>(entry - mnemonic_table + 1); }

// A 16-bit field (an address, a 16-bit immediate or offset) takes -32768..65535.
constexpr int64_t LOW_16 = -32768, HIGH_16 = 65535;
inline bool in_16_bits(int64_t value) { return value >= LOW_16 && value <= HIGH_16; }
// The message of a value outside that range: "Value $10000 is out of the 16-bit range".
std::string out_of_16_bits(int64_t value);
// The warning of a data value outside its field, given as its low bits in
// `digits` hex digits: "Warning: Value 300 truncated to $2C".
std::string truncated_warning(int64_t value, uint32_t low_bits, int digits);
// The detail of the REF_WORD reference of an operand (an address, a 16-bit
// immediate or offset): a value outside the 16-bit range is an error there.
// A data word's reference keeps detail 0: its value is truncated with a warning.
constexpr uint8_t WORD_OPERAND = 1;
