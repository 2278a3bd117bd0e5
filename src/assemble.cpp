#include "assemble.h"

#include <cstring>
#include <vector>

#include "Operand.h"
#include "Parser.h"
#include "Program.h"
#include "SymTab.h"
#include "opcode_tables.h"

// Every instruction and directive word, sorted by name for binary search.
const MnemonicEntry mnemonic_table[MNEMONIC_COUNT] = {
    {"ABA", 0, CLS_GENERAL},
    {"ABX", 0, CLS_ALIAS},
    {"ABY", 0, CLS_ALIAS},
    {"ADCA", 1, CLS_GENERAL},
    {"ADCB", 1, CLS_GENERAL},
    {"ADDA", 1, CLS_GENERAL},
    {"ADDB", 1, CLS_GENERAL},
    {"ADDD", 1, CLS_GENERAL16},
    {"ANDA", 1, CLS_GENERAL},
    {"ANDB", 1, CLS_GENERAL},
    {"ANDCC", 1, CLS_GENERAL},
    {"ASL", 1, CLS_GENERAL},
    {"ASLA", 0, CLS_GENERAL},
    {"ASLB", 0, CLS_GENERAL},
    {"ASLD", 0, CLS_GENERAL},
    {"ASR", 1, CLS_GENERAL},
    {"ASRA", 0, CLS_GENERAL},
    {"ASRB", 0, CLS_GENERAL},
    {"BCC", 1, CLS_BRANCH},
    {"BCLR", 2, CLS_BITOP},
    {"BCS", 1, CLS_BRANCH},
    {"BEQ", 1, CLS_BRANCH},
    {"BGE", 1, CLS_BRANCH},
    {"BGND", 0, CLS_GENERAL},
    {"BGT", 1, CLS_BRANCH},
    {"BHI", 1, CLS_BRANCH},
    {"BHS", 1, CLS_BRANCH},
    {"BITA", 1, CLS_GENERAL},
    {"BITB", 1, CLS_GENERAL},
    {"BLE", 1, CLS_BRANCH},
    {"BLO", 1, CLS_BRANCH},
    {"BLS", 1, CLS_BRANCH},
    {"BLT", 1, CLS_BRANCH},
    {"BMI", 1, CLS_BRANCH},
    {"BNE", 1, CLS_BRANCH},
    {"BPL", 1, CLS_BRANCH},
    {"BRA", 1, CLS_BRANCH},
    {"BRCLR", 3, CLS_BITBRANCH},
    {"BRN", 1, CLS_BRANCH},
    {"BRSET", 3, CLS_BITBRANCH},
    {"BSET", 2, CLS_BITOP},
    {"BSR", 1, CLS_BRANCH},
    {"BVC", 1, CLS_BRANCH},
    {"BVS", 1, CLS_BRANCH},
    {"CALL", 1, CLS_CALL},
    {"CBA", 0, CLS_GENERAL},
    {"CLC", 0, CLS_ALIAS},
    {"CLI", 0, CLS_ALIAS},
    {"CLR", 1, CLS_GENERAL},
    {"CLRA", 0, CLS_GENERAL},
    {"CLRB", 0, CLS_GENERAL},
    {"CLV", 0, CLS_ALIAS},
    {"CMPA", 1, CLS_GENERAL},
    {"CMPB", 1, CLS_GENERAL},
    {"COM", 1, CLS_GENERAL},
    {"COMA", 0, CLS_GENERAL},
    {"COMB", 0, CLS_GENERAL},
    {"CPD", 1, CLS_GENERAL16},
    {"CPS", 1, CLS_GENERAL16},
    {"CPX", 1, CLS_GENERAL16},
    {"CPY", 1, CLS_GENERAL16},
    {"DAA", 0, CLS_GENERAL},
    {"DBEQ", 2, CLS_LOOP},
    {"DBNE", 2, CLS_LOOP},
    {"DEC", 1, CLS_GENERAL},
    {"DECA", 0, CLS_GENERAL},
    {"DECB", 0, CLS_GENERAL},
    {"DES", 0, CLS_ALIAS},
    {"DEX", 0, CLS_GENERAL},
    {"DEY", 0, CLS_GENERAL},
    {"EDIV", 0, CLS_GENERAL},
    {"EDIVS", 0, CLS_GENERAL},
    {"EMACS", 1, CLS_GENERAL},
    {"EMAXD", 1, CLS_GENERAL},
    {"EMAXM", 1, CLS_GENERAL},
    {"EMIND", 1, CLS_GENERAL},
    {"EMINM", 1, CLS_GENERAL},
    {"EMUL", 0, CLS_GENERAL},
    {"EMULS", 0, CLS_GENERAL},
    {"END", 0, CLS_DIRECTIVE},
    {"EORA", 1, CLS_GENERAL},
    {"EORB", 1, CLS_GENERAL},
    {"EQU", 0, CLS_DIRECTIVE},
    {"ETBL", 1, CLS_GENERAL},
    {"EXG", 2, CLS_REGXFER},
    {"FCB", 0, CLS_DIRECTIVE},
    {"FDB", 0, CLS_DIRECTIVE},
    {"FDIV", 0, CLS_GENERAL},
    {"IBEQ", 2, CLS_LOOP},
    {"IBNE", 2, CLS_LOOP},
    {"IDIV", 0, CLS_GENERAL},
    {"IDIVS", 0, CLS_GENERAL},
    {"INC", 1, CLS_GENERAL},
    {"INCA", 0, CLS_GENERAL},
    {"INCB", 0, CLS_GENERAL},
    {"INS", 0, CLS_ALIAS},
    {"INX", 0, CLS_GENERAL},
    {"INY", 0, CLS_GENERAL},
    {"JMP", 1, CLS_GENERAL},
    {"JSR", 1, CLS_GENERAL},
    {"LBCC", 1, CLS_LBRANCH},
    {"LBCS", 1, CLS_LBRANCH},
    {"LBEQ", 1, CLS_LBRANCH},
    {"LBGE", 1, CLS_LBRANCH},
    {"LBGT", 1, CLS_LBRANCH},
    {"LBHI", 1, CLS_LBRANCH},
    {"LBHS", 1, CLS_LBRANCH},
    {"LBLE", 1, CLS_LBRANCH},
    {"LBLO", 1, CLS_LBRANCH},
    {"LBLS", 1, CLS_LBRANCH},
    {"LBLT", 1, CLS_LBRANCH},
    {"LBMI", 1, CLS_LBRANCH},
    {"LBNE", 1, CLS_LBRANCH},
    {"LBPL", 1, CLS_LBRANCH},
    {"LBRA", 1, CLS_LBRANCH},
    {"LBRN", 1, CLS_LBRANCH},
    {"LBVC", 1, CLS_LBRANCH},
    {"LBVS", 1, CLS_LBRANCH},
    {"LDAA", 1, CLS_GENERAL},
    {"LDAB", 1, CLS_GENERAL},
    {"LDD", 1, CLS_GENERAL16},
    {"LDS", 1, CLS_GENERAL16},
    {"LDX", 1, CLS_GENERAL16},
    {"LDY", 1, CLS_GENERAL16},
    {"LEAS", 1, CLS_GENERAL},
    {"LEAX", 1, CLS_GENERAL},
    {"LEAY", 1, CLS_GENERAL},
    {"LSL", 1, CLS_GENERAL},
    {"LSLA", 0, CLS_ALIAS},
    {"LSLB", 0, CLS_ALIAS},
    {"LSLD", 0, CLS_ALIAS},
    {"LSR", 1, CLS_GENERAL},
    {"LSRA", 0, CLS_GENERAL},
    {"LSRB", 0, CLS_GENERAL},
    {"LSRD", 0, CLS_GENERAL},
    {"MAXA", 1, CLS_GENERAL},
    {"MAXM", 1, CLS_GENERAL},
    {"MEM", 0, CLS_GENERAL},
    {"MINA", 1, CLS_GENERAL},
    {"MINM", 1, CLS_GENERAL},
    {"MODE", 1, CLS_GENERAL},
    {"MOVB", 2, CLS_MOVB},
    {"MOVW", 2, CLS_MOVW},
    {"MUL", 0, CLS_GENERAL},
    {"NEG", 1, CLS_GENERAL},
    {"NEGA", 0, CLS_GENERAL},
    {"NEGB", 0, CLS_GENERAL},
    {"NOP", 0, CLS_GENERAL},
    {"ORAA", 1, CLS_GENERAL},
    {"ORAB", 1, CLS_GENERAL},
    {"ORCC", 1, CLS_GENERAL},
    {"ORG", 0, CLS_DIRECTIVE},
    {"PSHA", 0, CLS_GENERAL},
    {"PSHB", 0, CLS_GENERAL},
    {"PSHC", 0, CLS_GENERAL},
    {"PSHD", 0, CLS_GENERAL},
    {"PSHX", 0, CLS_GENERAL},
    {"PSHY", 0, CLS_GENERAL},
    {"PULA", 0, CLS_GENERAL},
    {"PULB", 0, CLS_GENERAL},
    {"PULC", 0, CLS_GENERAL},
    {"PULD", 0, CLS_GENERAL},
    {"PULX", 0, CLS_GENERAL},
    {"PULY", 0, CLS_GENERAL},
    {"REV", 0, CLS_GENERAL},
    {"REVW", 0, CLS_GENERAL},
    {"RMB", 0, CLS_DIRECTIVE},
    {"ROL", 1, CLS_GENERAL},
    {"ROLA", 0, CLS_GENERAL},
    {"ROLB", 0, CLS_GENERAL},
    {"ROR", 1, CLS_GENERAL},
    {"RORA", 0, CLS_GENERAL},
    {"RORB", 0, CLS_GENERAL},
    {"RTC", 0, CLS_GENERAL},
    {"RTI", 0, CLS_GENERAL},
    {"RTS", 0, CLS_GENERAL},
    {"SBA", 0, CLS_GENERAL},
    {"SBCA", 1, CLS_GENERAL},
    {"SBCB", 1, CLS_GENERAL},
    {"SEC", 0, CLS_ALIAS},
    {"SEI", 0, CLS_ALIAS},
    {"SEV", 0, CLS_ALIAS},
    {"SEX", 2, CLS_ALIAS},
    {"STAA", 1, CLS_GENERAL},
    {"STAB", 1, CLS_GENERAL},
    {"STD", 1, CLS_GENERAL},
    {"STOP", 0, CLS_GENERAL},
    {"STS", 1, CLS_GENERAL},
    {"STX", 1, CLS_GENERAL},
    {"STY", 1, CLS_GENERAL},
    {"SUBA", 1, CLS_GENERAL},
    {"SUBB", 1, CLS_GENERAL},
    {"SUBD", 1, CLS_GENERAL16},
    {"SWI", 0, CLS_GENERAL},
    {"TAB", 0, CLS_GENERAL},
    {"TAP", 0, CLS_ALIAS},
    {"TBA", 0, CLS_GENERAL},
    {"TBEQ", 2, CLS_LOOP},
    {"TBL", 1, CLS_GENERAL},
    {"TBNE", 2, CLS_LOOP},
    {"TFR", 2, CLS_REGXFER},
    {"TPA", 0, CLS_ALIAS},
    {"TRAP", 1, CLS_GENERAL},
    {"TST", 1, CLS_GENERAL},
    {"TSTA", 0, CLS_GENERAL},
    {"TSTB", 0, CLS_GENERAL},
    {"TSX", 0, CLS_ALIAS},
    {"TSY", 0, CLS_ALIAS},
    {"TXS", 0, CLS_ALIAS},
    {"TYS", 0, CLS_ALIAS},
    {"WAI", 0, CLS_GENERAL},
    {"WAV", 0, CLS_GENERAL},
    {"WAVR", 0, CLS_GENERAL},
    {"XGDX", 0, CLS_ALIAS},
    {"XGDY", 0, CLS_ALIAS},
};

namespace {
// A name of up to 5 letters, upper-cased and packed high byte first, so that
// comparing keys compares the names alphabetically.
uint64_t mnemonic_key(const char* name, size_t length) {
    uint64_t key = 0;
    for (size_t i = 0; i < 5; i++) {
        unsigned char c = i < length ? static_cast<unsigned char>(name[i]) : 0;
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        key = key << 8 | c;
    }
    return key;
}

// mnemonic_key of a name of 1 to 5 letters in one pass; 0 when some character
// is no letter.
uint64_t letters_key(const char* name, size_t length) {
    uint64_t key = 0;
    for (size_t i = 0; i < length; i++) {
        // Clearing bit 5 upper-cases a letter and leaves every other character outside A-Z.
        const unsigned upper = static_cast<unsigned char>(name[i]) & ~0x20u;
        if (upper - 'A' > 'Z' - 'A') return 0;
        key = key << 8 | upper;
    }
    return key << 8 * (5 - length);
}
}  // namespace

const MnemonicEntry* mnemonic_lookup(const char* name, size_t length) {
    // Names are 3 to 5 letters; any other word (digits, '_' or '.' included) matches none.
    if (length <= 2 || length > 5) return nullptr;
    // An open-addressing table over the packed keys: one probe for most words.
    static constexpr size_t SLOTS = 1024;
    struct Slot {
        uint64_t key;
        const MnemonicEntry* entry;
    };
    static const std::vector<Slot> slots = [] {
        std::vector<Slot> table(SLOTS, Slot{0, nullptr});
        for (const MnemonicEntry& entry : mnemonic_table) {
            uint64_t key = mnemonic_key(entry.name, std::strlen(entry.name));
            size_t i = (key * 0x9E3779B97F4A7C15ull) >> 54;
            while (table[i].entry) i = (i + 1) % SLOTS;
            table[i] = Slot{key, &entry};
        }
        return table;
    }();
    uint64_t key = letters_key(name, length);
    if (key == 0) return nullptr;
    for (size_t i = (key * 0x9E3779B97F4A7C15ull) >> 54; slots[i].entry; i = (i + 1) % SLOTS)
        if (slots[i].key == key) return slots[i].entry;
    return nullptr;
}

namespace {
struct OpcodeRow {
    bool page2;
    uint8_t opcode;
    int8_t mode;
};

// For every mnemonic, its opcode rows in the order the encoders scan them:
// page 1 from 0x00 to 0xFF, then page 2. Built once from the opcode pages.
const std::vector<OpcodeRow>& rows_of(const MnemonicEntry* entry) {
    static const std::vector<std::vector<OpcodeRow>> index = [] {
        std::vector<std::vector<OpcodeRow>> rows(MNEMONIC_COUNT);
        for (int page = 0; page < 2; page++) {
            const OpcodeEntry* table = page == 0 ? opcode_page1 : opcode_page2;
            for (int opcode = 0; opcode < 256; opcode++) {
                const char* name = table[opcode].mnemonic;
                if (!name) continue;
                const MnemonicEntry* owner = mnemonic_lookup(name, std::strlen(name));
                if (!owner) continue;
                rows[owner - mnemonic_table].push_back(
                    OpcodeRow{page == 1, static_cast<uint8_t>(opcode), table[opcode].mode});
            }
        }
        return rows;
    }();
    return index[entry - mnemonic_table];
}

inline bool is_named(const MnemonicEntry* entry, const char* name) {
    // strcmp written out: the names are short and most differ at once.
    const char* own = entry->name;
    for (; *own == *name; own++, name++)
        if (*own == '\0') return true;
    return false;
}

const MnemonicEntry* entry_named(const char* name) { return mnemonic_lookup(name, std::strlen(name)); }

// The table-driven mnemonics that need a rule of their own, looked up once.
struct SpecialEntries {
    const MnemonicEntry* mode = entry_named("MODE");
    const MnemonicEntry* trap = entry_named("TRAP");
    const MnemonicEntry* lsl = entry_named("LSL");
    const MnemonicEntry* asl = entry_named("ASL");
    const MnemonicEntry* tbl = entry_named("TBL");
    const MnemonicEntry* etbl = entry_named("ETBL");
    const MnemonicEntry* leas = entry_named("LEAS");
    const MnemonicEntry* leax = entry_named("LEAX");
    const MnemonicEntry* leay = entry_named("LEAY");
};

const SpecialEntries& special() {
    static const SpecialEntries entries;
    return entries;
}

Program* image_of(Parser* parser) { return parser->program; }

// The CPU defines TBL and ETBL only with the one-byte indexed forms, and the
// LEA instructions without the indirect forms; other postbytes would assemble
// into instructions the CPU does not execute.
bool indexed_form_defined(const MnemonicEntry* entry, const Operand& op) {
    const SpecialEntries& e = special();
    if (entry == e.tbl || entry == e.etbl) return fits_oprx0_xysp(op);
    if (entry == e.leas || entry == e.leax || entry == e.leay)
        return !fits_ind_d_xysp(op) && !fits_ind_oprx16_xysp(op);
    return true;
}

// TRAP selects its row by its operand: the trap number n itself follows the prefix.
void assemble_trap(Parser* parser, const Operand& op) {
    bool numeric = (op.kind == OPND_IMM || op.kind == OPND_ADDR) && op.expr.empty();
    int32_t n = op.value;
    if (!numeric || !((n >= 0x30 && n <= 0x39) || (n >= 0x40 && n <= 0xFF))) {
        parser_error(parser, "Can't match operand types.");
        return;
    }
    program_emit_byte(image_of(parser), PAGE2_PREFIX);
    program_emit_byte(image_of(parser), n);
}

// A numeric target whose real displacement (from the end of the field) fits.
bool numeric_displacement_fits(const Operand& op, uint32_t field_address, int64_t low, int64_t high) {
    if (!op.expr.empty()) return true;
    int64_t d = static_cast<int64_t>(static_cast<uint16_t>(op.value)) - (static_cast<int64_t>(field_address) + 1);
    return d >= low && d <= high;
}
}  // namespace

void assemble_general(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    const Operand& op = operands[0];
    const SpecialEntries& e = special();
    if (entry == e.mode) {
        parser_error(parser, "Unsupported instruction.");
        return;
    }
    if (entry == e.trap) {
        assemble_trap(parser, op);
        return;
    }
    const MnemonicEntry* source = entry == e.lsl ? e.asl : entry;
    const std::vector<OpcodeRow>& rows = rows_of(source);
    for (const OpcodeRow& row : rows) {
        int mode = row.mode;
        if (mode == MODE_IDX && !indexed_form_defined(entry, op)) continue;
        // REV, REVW, WAV and WAVR take no operand: their rows encode no operand bytes.
        if (mode == MODE_SPECIAL && entry->operand_count == 0) mode = MODE_INH;
        if (!fitsMode(op, image, mode)) continue;
        if (row.page2) program_emit_byte(image, PAGE2_PREFIX);
        program_emit_byte(image, row.opcode);
        encode_mode(op, image, mode);
        return;
    }
    parser_error(parser, rows.empty() ? "Internal error scanning instruction table." : "Can't match operand types.");
}

void assemble_branch(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    const Operand& op = operands[0];
    if (is_named(entry, "BLO")) entry = entry_named("bcs");
    else if (is_named(entry, "BHS")) entry = entry_named("bcc");
    uint16_t pc = program_pc(image);
    if (!fits_rel8(op, image) || !numeric_displacement_fits(op, static_cast<uint16_t>(pc + 1), -128, 127)) {
        parser_error(parser, "Invalid branch target.");
        return;
    }
    for (const OpcodeRow& row : rows_of(entry)) {
        if (row.page2) continue;
        program_emit_byte(image, row.opcode);
        encode_rel8(op, image);
        return;
    }
    parser_error(parser, "Unknown branch.");
}

void assemble_long_branch(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    const Operand& op = operands[0];
    if (is_named(entry, "LBLO")) entry = entry_named("lbcs");
    else if (is_named(entry, "LBHS")) entry = entry_named("lbcc");
    if (!fits_rel16(op)) {
        parser_error(parser, "Invalid branch target.");
        return;
    }
    for (const OpcodeRow& row : rows_of(entry)) {
        if (!row.page2) continue;
        program_emit_byte(image, PAGE2_PREFIX);
        program_emit_byte(image, row.opcode);
        encode_rel16(op, image);
        return;
    }
    parser_error(parser, "Unknown long branch.");
}

namespace {
// The memory operand of BSET, BCLR, BRSET and BRCLR with its opcode.
bool emit_bit_memory(Parser* parser, const Operand& op, int direct, int extended, int indexed) {
    Program* image = image_of(parser);
    if (fits_opr8a(op, image)) {
        program_emit_byte(image, direct);
        encode_opr8(op, image);
    } else if (fits_opr16a(op)) {
        program_emit_byte(image, extended);
        encode_opr16(op, image);
    } else if (fits_oprx0_xysp(op)) {
        program_emit_byte(image, indexed);
        encode_oprx0_xysp(op, image);
    } else if (fits_oprx9_xysp(op)) {
        program_emit_byte(image, indexed);
        encode_oprx9_xysp(op, image);
    } else if (fits_oprx16_xysp(op)) {
        program_emit_byte(image, indexed);
        encode_oprx16_xysp(op, image);
    } else {
        parser_error(parser, "Invalid address mode for operand 1.");
        return false;
    }
    return true;
}

bool emit_mask(Parser* parser, const Operand& op) {
    if (!fits_msk8(op)) {
        parser_error(parser, "Operand 2 must be IMMEDIATE.");
        return false;
    }
    encode_msk8(op, image_of(parser));
    return true;
}
}  // namespace

void assemble_bit_op(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    int k = is_named(entry, "BCLR") ? 1 : 0;
    if (!emit_bit_memory(parser, operands[0], 0x4C + k, 0x1C + k, 0x0C + k)) return;
    emit_mask(parser, operands[1]);
}

void assemble_bit_branch(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    int k = is_named(entry, "BRCLR") ? 1 : 0;
    if (!emit_bit_memory(parser, operands[0], 0x4E + k, 0x1E + k, 0x0E + k)) return;
    if (!emit_mask(parser, operands[1])) return;
    if (!fits_rel8(operands[2], image) || !encode_rel8(operands[2], image)) parser_error(parser, "Invalid branch address.");
}

void assemble_call(Parser* parser, const MnemonicEntry*, Operand* operands) {
    Program* image = image_of(parser);
    const Operand& target = operands[0];
    const Operand& page = operands[1];
    if (page.kind != OPND_NONE) {
        if (fits_opr16a(target)) {
            program_emit_byte(image, 0x4A);
            encode_opr16(target, image);
        } else if (fits_oprx0_xysp(target)) {
            program_emit_byte(image, 0x4B);
            encode_oprx0_xysp(target, image);
        } else if (fits_oprx9_xysp(target)) {
            program_emit_byte(image, 0x4B);
            encode_oprx9_xysp(target, image);
        } else if (fits_oprx16_xysp(target)) {
            program_emit_byte(image, 0x4B);
            encode_oprx16_xysp(target, image);
        } else {
            parser_error(parser, "Invalid operand 1.");
            return;
        }
        if (fits_opr8a(page, image)) encode_opr8(page, image);
        else parser_error(parser, "Must specify a target page in operand 2.");
        return;
    }
    if (fits_ind_d_xysp(target)) {
        program_emit_byte(image, 0x4B);
        encode_ind_d_xysp(target, image);
    } else if (fits_ind_oprx16_xysp(target)) {
        program_emit_byte(image, 0x4B);
        encode_ind_oprx16_xysp(target, image);
    } else {
        parser_error(parser, "Invalid operand.");
    }
}

void assemble_loop(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    int code = op_abdxys(operands[0]);
    if (code == -1) {
        parser_error(parser, "Invalid register in operand 1.");
        return;
    }
    static constexpr struct {
        const char* name;
        int operation;
    } operations[] = {{"DBEQ", 0x00}, {"DBNE", 0x20}, {"TBEQ", 0x40}, {"TBNE", 0x60}, {"IBEQ", 0x80}, {"IBNE", 0xA0}};
    int operation = 0;
    for (const auto& candidate : operations)
        if (is_named(entry, candidate.name)) operation = candidate.operation;
    program_emit_byte(image, 0x04);
    program_emit_byte(image, code + operation);
    if (!fits_rel9(operands[1], image) || !encode_rel9(operands[1], image)) parser_error(parser, "Invalid branch target.");
}

void assemble_alias(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    if (is_named(entry, "SEX")) {
        int first = 0, second = 0;
        if (!eat_abc(parser, first)) {
            parser_error(parser, "Invalid register.  Expected one of {A,B,CCR}.");
            return;
        }
        if (!eat_char(parser, ',')) {
            parser_error(parser, "Expected comma.");
            return;
        }
        if (!eat_dxys(parser, second)) {
            parser_error(parser, "Invalid register.  Expected one of {D,X,Y,SP}.");
            return;
        }
        operands[0].kind = OPND_REG;
        operands[0].reg = first;
        operands[1].kind = OPND_REG;
        operands[1].reg = second;
        assemble_transfer(parser, entry_named("TFR"), operands);
        return;
    }
    static constexpr struct {
        const char* name;
        int length;
        uint8_t bytes[2];
    } aliases[] = {
        {"ABX", 2, {0x1A, 0xE5}}, {"ABY", 2, {0x19, 0xED}}, {"CLC", 2, {0x10, 0xFE}}, {"CLI", 2, {0x10, 0xEF}},
        {"CLV", 2, {0x10, 0xFD}}, {"DES", 2, {0x1B, 0x9F}}, {"INS", 2, {0x1B, 0x81}}, {"LSLA", 1, {0x48, 0}},
        {"LSLB", 1, {0x58, 0}},   {"LSLD", 1, {0x59, 0}},   {"SEC", 2, {0x14, 0x01}}, {"SEI", 2, {0x14, 0x10}},
        {"SEV", 2, {0x14, 0x02}}, {"TAP", 2, {0xB7, 0x02}}, {"TPA", 2, {0xB7, 0x20}}, {"TSX", 2, {0xB7, 0x75}},
        {"TSY", 2, {0xB7, 0x76}}, {"TXS", 2, {0xB7, 0x57}}, {"TYS", 2, {0xB7, 0x67}}, {"XGDX", 2, {0xB7, 0xC5}},
        {"XGDY", 2, {0xB7, 0xC6}},
    };
    for (const auto& alias : aliases) {
        if (!is_named(entry, alias.name)) continue;
        for (int i = 0; i < alias.length; i++) program_emit_byte(image, alias.bytes[i]);
        return;
    }
    parser_error(parser, "Internal error in assemble_alias().");
}

void assemble_transfer(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    int source = op_abcdxys(operands[0]);
    int destination = op_abcdxys(operands[1]);
    if (source == -1) parser_error(parser, "Invalid register in operand 1.");
    if (destination == -1) parser_error(parser, "Invalid register in operand 2.");
    if (source == -1 || destination == -1) return;
    program_emit_byte(image_of(parser), 0xB7);
    program_emit_byte(image_of(parser), source * 16 + destination + (is_named(entry, "EXG") ? 0x80 : 0));
}

void assemble_move(Parser* parser, const MnemonicEntry* entry, Operand* operands) {
    Program* image = image_of(parser);
    program_emit_byte(image, PAGE2_PREFIX);
    bool byte_move = is_named(entry, "MOVB");
    int base = byte_move ? 0x08 : 0x00;
    const Operand& src = operands[0];
    const Operand& dst = operands[1];
    bool src_immediate = byte_move ? fits_opr8i(src) : (fits_opr8i(src) || fits_opr16i(src));
    auto emit_immediate = [&] {
        if (byte_move) encode_opr8(src, image);
        else encode_opr16(src, image);
    };
    bool src_address = fits_opr16a(src), dst_address = fits_opr16a(dst);
    bool src_indexed = fits_oprx0_xysp(src), dst_indexed = fits_oprx0_xysp(dst);
    if (src_immediate && dst_address) {
        program_emit_byte(image, base + 3);
        emit_immediate();
        encode_opr16(dst, image);
    } else if (src_immediate && dst_indexed) {
        program_emit_byte(image, base + 0);
        encode_oprx0_xysp(dst, image);
        emit_immediate();
    } else if (src_address && dst_address) {
        program_emit_byte(image, base + 4);
        encode_opr16(src, image);
        encode_opr16(dst, image);
    } else if (src_address && dst_indexed) {
        program_emit_byte(image, base + 1);
        encode_oprx0_xysp(dst, image);
        encode_opr16(src, image);
    } else if (src_indexed && dst_address) {
        program_emit_byte(image, base + 5);
        encode_oprx0_xysp(src, image);
        encode_opr16(dst, image);
    } else if (src_indexed && dst_indexed) {
        program_emit_byte(image, base + 2);
        encode_oprx0_xysp(src, image);
        encode_oprx0_xysp(dst, image);
    } else {
        parser_error(parser, "Invalid operand.");
    }
}
