// The mnemonic table and its lookup, and the properties of the two opcode
// pages that the encoders rely on.
#include <gtest/gtest.h>

#include <strings.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "encode/assemble.h"
#include "tables/opcode_tables.h"
#include "base/text.h"

namespace {

struct Group {
    int cls;
    int operands;
    const char* names;
};

// Every mnemonic by class and operand count.
const Group groups[] = {
    {CLS_GENERAL, 0,
     "ABA ASLA ASLB ASLD ASRA ASRB BGND CBA CLRA CLRB COMA COMB DAA DECA DECB DEX DEY EDIV EDIVS EMUL EMULS "
     "FDIV IDIV IDIVS INCA INCB INX INY LSRA LSRB LSRD MEM MUL NEGA NEGB NOP PSHA PSHB PSHC PSHD PSHX PSHY "
     "PULA PULB PULC PULD PULX PULY REV REVW ROLA ROLB RORA RORB RTC RTI RTS SBA STOP SWI TAB TBA TSTA TSTB "
     "WAI WAV WAVR"},
    {CLS_GENERAL, 1,
     "ADCA ADCB ADDA ADDB ANDA ANDB ANDCC ASL ASR BITA BITB CLR CMPA CMPB COM DEC EMACS EMAXD EMAXM EMIND "
     "EMINM EORA EORB ETBL INC JMP JSR LDA LDAA LDAB LDB LEAS LEAX LEAY LSL LSR MAXA MAXM MINA MINM MODE NEG "
     "ORA ORAA ORAB ORB ORCC ROL ROR SBCA SBCB STA STAA STAB STB STD STS STX STY SUBA SUBB TBL TRAP TST"},
    {CLS_ALIAS, 0,
     "ABX ABY CLC CLI CLV DES INS LSLA LSLB LSLD SEC SEI SEV TAP TPA TSX TSY TXS TYS XGDX XGDY"},
    {CLS_ALIAS, 2, "SEX"},
    {CLS_GENERAL16, 1, "ADDD CPD CPS CPX CPY LDD LDS LDX LDY SUBD"},
    {CLS_BRANCH, 1, "BCC BCS BEQ BGE BGT BHI BHS BLE BLO BLS BLT BMI BNE BPL BRA BRN BSR BVC BVS"},
    {CLS_LBRANCH, 1, "LBCC LBCS LBEQ LBGE LBGT LBHI LBHS LBLE LBLO LBLS LBLT LBMI LBNE LBPL LBRA LBRN LBVC LBVS"},
    {CLS_BITOP, 2, "BCLR BSET"},
    {CLS_BITBRANCH, 3, "BRCLR BRSET"},
    {CLS_CALL, 1, "CALL"},
    {CLS_MOVB, 2, "MOVB"},
    {CLS_MOVW, 2, "MOVW"},
    {CLS_LOOP, 2, "DBEQ DBNE IBEQ IBNE TBEQ TBNE"},
    {CLS_REGXFER, 2, "EXG TFR"},
    {CLS_DIRECTIVE, 0, "END EQU FCB FDB ORG RMB"},
};

std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(const char* s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST(MnemonicTable, SortedUniqueUpperCaseNames) {
    for (int i = 0; i < MNEMONIC_COUNT; i++) {
        const std::string name = mnemonic_table[i].name;
        EXPECT_GE(name.size(), 3u) << name;
        EXPECT_LE(name.size(), 5u) << name;
        for (char c : name) EXPECT_TRUE(c >= 'A' && c <= 'Z') << name;
        EXPECT_GE(mnemonic_table[i].operand_count, 0) << name;
        EXPECT_LE(mnemonic_table[i].operand_count, 3) << name;
        if (i > 0) {
            EXPECT_LT(strcasecmp(mnemonic_table[i - 1].name, mnemonic_table[i].name), 0) << name;
        }
    }
    EXPECT_STREQ(mnemonic_table[0].name, "ABA");
    EXPECT_STREQ(mnemonic_table[MNEMONIC_COUNT - 1].name, "XGDY");
}

TEST(MnemonicTable, ClassesAndOperandCounts) {
    static_assert(MNEMONIC_COUNT == 221);
    std::set<std::string> listed;
    size_t total = 0;
    for (const Group& g : groups) {
        for (const std::string& name : words(g.names)) {
            listed.insert(name);
            total++;
            const MnemonicEntry* e = mnemonic_lookup(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->mnemonic_class, g.cls) << name;
            EXPECT_EQ(e->operand_count, g.operands) << name;
        }
    }
    EXPECT_EQ(total, 221u);
    EXPECT_EQ(listed.size(), 221u);
    // Rows per class, counted in the table itself.
    std::map<std::pair<int, int>, int> rows;
    for (const MnemonicEntry& e : mnemonic_table) rows[{e.mnemonic_class, e.operand_count}]++;
    for (const Group& g : groups)
        EXPECT_EQ((rows[{g.cls, g.operands}]), static_cast<int>(words(g.names).size()))
            << "class " << g.cls << ", " << g.operands << " operands";
}

TEST(MnemonicLookup, EveryRowIsFoundInAnyCase) {
    for (const MnemonicEntry& e : mnemonic_table) {
        std::string name = e.name;
        EXPECT_EQ(mnemonic_lookup(name), &e) << name;
        EXPECT_EQ(mnemonic_lookup(lower(name)), &e) << name;
        std::string mixed = name;
        for (size_t i = 0; i < mixed.size(); i += 2) mixed[i] = static_cast<char>(std::tolower(mixed[i]));
        EXPECT_EQ(mnemonic_lookup(mixed), &e) << mixed;
        EXPECT_EQ(mnemonic_lookup(e.name, std::strlen(e.name)), &e) << name;
    }
}

TEST(MnemonicLookup, OnlyWholeNamesMatch) {
    const char* misses[] = {"", "A", "LD", "LDAX", "LDAAX", "ABAA", "XGDZ", "AAA", "ZZZZZ", "ldaa ", " ldaa",
                            "LDAA\n", "BRSETX", "B.Q", "lda_", "EQUS"};
    for (const char* word : misses) EXPECT_EQ(mnemonic_lookup(word), nullptr) << '"' << word << '"';
    const MnemonicEntry* bra = mnemonic_lookup("BRA");
    ASSERT_NE(bra, nullptr);
    EXPECT_STREQ(bra->name, "BRA");
    const MnemonicEntry* ldaa = mnemonic_lookup("LdAa");
    ASSERT_NE(ldaa, nullptr);
    EXPECT_STREQ(ldaa->name, "LDAA");
    // The length given is what counts, not a terminator further on.
    EXPECT_EQ(mnemonic_lookup("LDAAB", 4), ldaa);
    EXPECT_EQ(mnemonic_lookup("LDAAB", 2), nullptr);
    const std::string with_nul("NOP\0X", 5);
    EXPECT_EQ(mnemonic_lookup(with_nul), nullptr);
}

// The word measured and looked up at once agrees with measuring it first:
// every mnemonic in both cases and every miss above, followed by the end of
// the text, a blank, an operand character or more word characters. Each text
// is its own allocation of exactly its size, so a read past it is caught
// under the sanitizers.
TEST(MnemonicLookup, WordMeasuredAndLookedUpAtOnce) {
    std::vector<std::string> words = {"", "A", "LD", "LDAX", "LDAAX", "ABAA", "XGDZ", "ZZZZZ", "B.Q", "lda_", "EQUS",
                                      "ldaa1", "x", "_", "..", "123"};
    for (const MnemonicEntry& e : mnemonic_table) {
        words.push_back(e.name);
        words.push_back(lower(e.name));
    }
    for (const std::string& word : words) {
        for (const char* tail : {"", " x", "\t", ",x", "#1", "\n", ";c", "Q", "_1", ".b"}) {
            const std::string text = word + tail;
            const auto copy = std::make_unique<char[]>(text.size());
            std::memcpy(copy.get(), text.data(), text.size());
            size_t expected_length = 0;
            while (expected_length < text.size() && is_ident_char(text[expected_length])) expected_length++;
            size_t length = 12345;
            const MnemonicEntry* found = mnemonic_lookup_word(copy.get(), text.size(), length);
            EXPECT_EQ(length, expected_length) << '"' << text << '"';
            EXPECT_EQ(found, mnemonic_lookup(text.data(), expected_length)) << '"' << text << '"';
        }
    }
}

// Page-1 rows without a mnemonic: the loop primitives, the page-2 prefix, and
// the register transfers.
TEST(OpcodePages, RowsWithoutMnemonic) {
    for (int op = 0; op < 256; op++) {
        const bool special = op == 0x04 || op == 0x18 || op == 0xB7;
        EXPECT_EQ(opcode_page1[op].mnemonic == nullptr, special) << std::hex << op;
        ASSERT_NE(opcode_page2[op].mnemonic, nullptr) << std::hex << op;
    }
    EXPECT_EQ(opcode_page1[0x04].mode, MODE_REL8);
    EXPECT_EQ(opcode_page1[0x18].mode, MODE_PAGE2);
    EXPECT_EQ(opcode_page1[0xB7].mode, MODE_INH);
    EXPECT_EQ(PAGE2_PREFIX, 0x18);
    for (int op = 0; op < 256; op++) {
        EXPECT_EQ(opcode_page1[op].mode == MODE_PAGE2, op == 0x18) << std::hex << op;
        EXPECT_NE(opcode_page2[op].mode, MODE_PAGE2) << std::hex << op;
    }
}

TEST(OpcodePages, WavrRowIsLowerCaseAndOwnedByWavr) {
    EXPECT_STREQ(opcode_page1[0x3C].mnemonic, "wavr");
    EXPECT_EQ(opcode_page1[0x3C].mode, MODE_SPECIAL);
    const MnemonicEntry* e = mnemonic_lookup(opcode_page1[0x3C].mnemonic);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "WAVR");
    // No other row anywhere is in lower case.
    for (int page = 0; page < 2; page++)
        for (int op = 0; op < 256; op++) {
            const char* m = (page ? opcode_page2 : opcode_page1)[op].mnemonic;
            if (!m || (page == 0 && op == 0x3C)) continue;
            EXPECT_EQ(upper(m), m) << page << ":" << std::hex << op;
        }
}

TEST(OpcodePages, Page2TrapRows) {
    for (int op = 0; op < 256; op++) {
        const bool trap = (op >= 0x30 && op <= 0x39) || op >= 0x40;
        EXPECT_EQ(std::string(opcode_page2[op].mnemonic) == "TRAP", trap) << std::hex << op;
        if (trap) {
            EXPECT_EQ(opcode_page2[op].mode, MODE_INH) << std::hex << op;
        }
    }
    for (int op = 0; op < 256; op++)
        if (opcode_page1[op].mnemonic) {
            EXPECT_STRNE(opcode_page1[op].mnemonic, "TRAP") << std::hex << op;
        }
}

TEST(OpcodePages, RowsAgreeWithTheMnemonicTable) {
    const std::set<int> modes = {MODE_DIR,    MODE_EXT,     MODE_INH,          MODE_IMM8,         MODE_IMM16,
                                 MODE_REL8,   MODE_REL16,   MODE_SPECIAL,      MODE_IDX,          MODE_PAGE2,
                                 MODE_MOVE_IMM_IDX, MODE_MOVE_EXT_IDX, MODE_MOVE_IDX_IDX, MODE_MOVE_EXT_EXT,
                                 MODE_MOVE_IMM_EXT, MODE_MOVE_IDX_EXT};
    std::map<std::string, std::set<int>> pages;            // upper-case mnemonic -> pages it has rows on
    std::map<std::string, std::vector<int>> modes_of;       // upper-case mnemonic -> modes of its rows
    for (int page = 0; page < 2; page++)
        for (int op = 0; op < 256; op++) {
            const OpcodeEntry& row = (page ? opcode_page2 : opcode_page1)[op];
            EXPECT_TRUE(modes.count(row.mode)) << page << ":" << std::hex << op;
            if (!row.mnemonic) continue;
            const MnemonicEntry* e = mnemonic_lookup(row.mnemonic);
            ASSERT_NE(e, nullptr) << row.mnemonic;
            pages[upper(row.mnemonic)].insert(page);
            modes_of[upper(row.mnemonic)].push_back(row.mode);
        }
    for (const auto& [name, on] : pages) EXPECT_EQ(on.size(), 1u) << name << " has rows on both pages";

    const std::set<int> table_modes = {MODE_DIR, MODE_EXT, MODE_INH, MODE_IMM8, MODE_IMM16, MODE_SPECIAL, MODE_IDX};
    for (const MnemonicEntry& e : mnemonic_table) {
        const std::string name = e.name;
        const bool owns = modes_of.count(name) != 0;
        switch (e.mnemonic_class) {
        case CLS_GENERAL:
        case CLS_GENERAL16:
            // LSL and the short spellings take another instruction's rows; MODE has none.
            EXPECT_EQ(owns, e.rows_of == nullptr && name != "MODE") << name;
            for (int m : modes_of[name]) EXPECT_TRUE(table_modes.count(m)) << name << " mode " << m;
            if (e.operand_count == 0) {
                for (int m : modes_of[name]) EXPECT_TRUE(m == MODE_INH || m == MODE_SPECIAL) << name;
            }
            if (e.mnemonic_class == CLS_GENERAL16) {
                int imm16 = 0;
                for (int m : modes_of[name]) imm16 += m == MODE_IMM16;
                EXPECT_EQ(imm16, 1) << name;
            }
            break;
        case CLS_BRANCH:
            if (name == "BHS" || name == "BLO") {
                EXPECT_FALSE(owns) << name;
            } else {
                EXPECT_EQ(modes_of[name], std::vector<int>{MODE_REL8}) << name;
            }
            EXPECT_EQ(pages[name].count(1), 0u) << name;
            break;
        case CLS_LBRANCH:
            if (name == "LBHS" || name == "LBLO") {
                EXPECT_FALSE(owns) << name;
            } else {
                EXPECT_EQ(modes_of[name], std::vector<int>{MODE_REL16}) << name;
            }
            EXPECT_EQ(pages[name].count(0), 0u) << name;
            break;
        case CLS_MOVB:
        case CLS_MOVW:
            EXPECT_EQ(modes_of[name].size(), 6u) << name;
            for (int m : modes_of[name]) EXPECT_TRUE(m >= MODE_MOVE_IMM_IDX && m <= MODE_MOVE_IDX_EXT) << name;
            break;
        case CLS_ALIAS:
        case CLS_LOOP:
        case CLS_REGXFER:
        case CLS_DIRECTIVE:
            EXPECT_FALSE(owns) << name;
            break;
        default:
            break;
        }
    }
    // Moves are the only users of the move modes; relative modes belong to branches
    // (and the unnamed loop-primitive row).
    for (int page = 0; page < 2; page++)
        for (int op = 0; op < 256; op++) {
            const OpcodeEntry& row = (page ? opcode_page2 : opcode_page1)[op];
            if (!row.mnemonic) continue;
            const MnemonicEntry* e = mnemonic_lookup(row.mnemonic);
            if (row.mode == MODE_REL8) {
                EXPECT_EQ(e->mnemonic_class, CLS_BRANCH) << row.mnemonic;
            }
            if (row.mode == MODE_REL16) {
                EXPECT_EQ(e->mnemonic_class, CLS_LBRANCH) << row.mnemonic;
            }
        }
}

TEST(OpcodePages, FewRowsAnchoringTheMap) {
    struct Row {
        int page;
        int op;
        const char* mnemonic;
        int mode;
    };
    const Row rows[] = {
        {0, 0x00, "BGND", MODE_INH},  {0, 0x86, "LDAA", MODE_IMM8}, {0, 0xCC, "LDD", MODE_IMM16},
        {0, 0x20, "BRA", MODE_REL8},  {0, 0x07, "BSR", MODE_REL8},  {0, 0x17, "JSR", MODE_DIR},
        {0, 0xFF, "LDS", MODE_EXT},   {0, 0xA7, "NOP", MODE_INH},   {0, 0x6A, "STAA", MODE_IDX},
        {1, 0x0E, "TAB", MODE_INH},   {1, 0x06, "ABA", MODE_INH},   {1, 0x20, "LBRA", MODE_REL16},
        {1, 0x12, "EMACS", MODE_SPECIAL}, {1, 0x3C, "WAV", MODE_SPECIAL}, {1, 0x3E, "STOP", MODE_INH},
        {1, 0x3F, "ETBL", MODE_IDX},  {1, 0x00, "MOVW", MODE_MOVE_IMM_IDX}, {1, 0x0D, "MOVB", MODE_MOVE_IDX_EXT},
    };
    for (const Row& r : rows) {
        const OpcodeEntry& row = (r.page ? opcode_page2 : opcode_page1)[r.op];
        ASSERT_NE(row.mnemonic, nullptr);
        EXPECT_STREQ(row.mnemonic, r.mnemonic) << r.page << ":" << std::hex << r.op;
        EXPECT_EQ(row.mode, r.mode) << r.mnemonic;
    }
    // TAB exists only as page-2 row 0x0E.
    int tab_rows = 0;
    for (int page = 0; page < 2; page++)
        for (int op = 0; op < 256; op++) {
            const char* m = (page ? opcode_page2 : opcode_page1)[op].mnemonic;
            tab_rows += m && std::string(m) == "TAB";
        }
    EXPECT_EQ(tab_rows, 1);
}

}  // namespace

// same_bytes against memcmp at every length up to 40, with one byte differing
// at each place (the word pieces overlap differently at each length).
TEST(TextCompare, SameBytesAgreesWithMemcmp) {
    const std::string base = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    for (size_t length = 0; length <= base.size(); length++) {
        const std::string a = base.substr(0, length);
        ASSERT_TRUE(same_bytes(a, std::string(a))) << length;
        if (length > 0) {
            ASSERT_FALSE(same_bytes(a, base.substr(0, length - 1))) << length;
        }
        for (size_t at = 0; at < length; at++) {
            std::string b = a;
            b[at] = '_';
            ASSERT_FALSE(same_bytes(a, b)) << length << " at " << at;
        }
    }
}

namespace {
// The S12X's instructions: found only for the S12X, in any letter case, each
// with rows of its own behind the page 2 prefix; the HCS12's found for both.
TEST(S12XTable, FoundOnlyForTheS12XWithPage2Rows) {
    for (const MnemonicEntry& e : s12x_mnemonic_table) {
        const std::string name = e.name;
        EXPECT_EQ(mnemonic_lookup(name), nullptr) << name;
        EXPECT_EQ(mnemonic_lookup(lower(name), Cpu::S12X), &e) << name;
        size_t length = 0;
        const std::string line = lower(name) + " 0,x";
        EXPECT_EQ(mnemonic_lookup_word(line.data(), line.size(), length, Cpu::S12X), &e) << name;
        EXPECT_EQ(length, name.size()) << name;
        EXPECT_EQ(mnemonic_lookup_word(line.data(), line.size(), length), nullptr) << name;
        EXPECT_TRUE(is_s12x_instruction(&e)) << name;
        ASSERT_FALSE(opcode_rows(&e).empty()) << name;
        for (const OpcodeRow& row : opcode_rows(&e)) EXPECT_TRUE(row.page2) << name;
    }
    for (const MnemonicEntry& e : mnemonic_table) {
        EXPECT_EQ(mnemonic_lookup(e.name, std::strlen(e.name), Cpu::S12X), &e) << e.name;
        EXPECT_FALSE(is_s12x_instruction(&e)) << e.name;
    }
    // The aliases take the rows of the instruction they stand for.
    EXPECT_EQ(opcode_of(mnemonic_lookup("LSLW", Cpu::S12X), MODE_EXT), 0x78);
    EXPECT_EQ(opcode_of(mnemonic_lookup("LSLX", Cpu::S12X), MODE_INH), 0x48);
    EXPECT_EQ(opcode_of(mnemonic_lookup("GSTS", Cpu::S12X), MODE_EXT), 0x7F);
}
}  // namespace
