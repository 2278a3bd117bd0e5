// The instruction tables as constant data, with the rows of each mnemonic and
// the mnemonic index derived from them when the program is compiled.
#include "tables/opcode_tables.h"

#include <algorithm>
#include <array>
#include <bit>

#include "base/text.h"

// Laid out as the CPU12 opcode map: one line per high nibble, columns x0 to xF.
constexpr OpcodeEntry opcode_page1[256] = {
    /* 0x */ {"BGND", MODE_INH}, {"MEM", MODE_INH}, {"INY", MODE_INH}, {"DEY", MODE_INH}, {nullptr, MODE_REL8}, {"JMP", MODE_IDX}, {"JMP", MODE_EXT}, {"BSR", MODE_REL8}, {"INX", MODE_INH}, {"DEX", MODE_INH}, {"RTC", MODE_INH}, {"RTI", MODE_INH}, {"BSET", MODE_IDX}, {"BCLR", MODE_IDX}, {"BRSET", MODE_IDX}, {"BRCLR", MODE_IDX},
    /* 1x */ {"ANDCC", MODE_IMM8}, {"EDIV", MODE_INH}, {"MUL", MODE_INH}, {"EMUL", MODE_INH}, {"ORCC", MODE_IMM8}, {"JSR", MODE_IDX}, {"JSR", MODE_EXT}, {"JSR", MODE_DIR}, {nullptr, MODE_PAGE2}, {"LEAY", MODE_IDX}, {"LEAX", MODE_IDX}, {"LEAS", MODE_IDX}, {"BSET", MODE_EXT}, {"BCLR", MODE_EXT}, {"BRSET", MODE_EXT}, {"BRCLR", MODE_EXT},
    /* 2x */ {"BRA", MODE_REL8}, {"BRN", MODE_REL8}, {"BHI", MODE_REL8}, {"BLS", MODE_REL8}, {"BCC", MODE_REL8}, {"BCS", MODE_REL8}, {"BNE", MODE_REL8}, {"BEQ", MODE_REL8}, {"BVC", MODE_REL8}, {"BVS", MODE_REL8}, {"BPL", MODE_REL8}, {"BMI", MODE_REL8}, {"BGE", MODE_REL8}, {"BLT", MODE_REL8}, {"BGT", MODE_REL8}, {"BLE", MODE_REL8},
    /* 3x */ {"PULX", MODE_INH}, {"PULY", MODE_INH}, {"PULA", MODE_INH}, {"PULB", MODE_INH}, {"PSHX", MODE_INH}, {"PSHY", MODE_INH}, {"PSHA", MODE_INH}, {"PSHB", MODE_INH}, {"PULC", MODE_INH}, {"PSHC", MODE_INH}, {"PULD", MODE_INH}, {"PSHD", MODE_INH}, {"wavr", MODE_SPECIAL}, {"RTS", MODE_INH}, {"WAI", MODE_INH}, {"SWI", MODE_INH},
    /* 4x */ {"NEGA", MODE_INH}, {"COMA", MODE_INH}, {"INCA", MODE_INH}, {"DECA", MODE_INH}, {"LSRA", MODE_INH}, {"ROLA", MODE_INH}, {"RORA", MODE_INH}, {"ASRA", MODE_INH}, {"ASLA", MODE_INH}, {"LSRD", MODE_INH}, {"CALL", MODE_EXT}, {"CALL", MODE_IDX}, {"BSET", MODE_DIR}, {"BCLR", MODE_DIR}, {"BRSET", MODE_DIR}, {"BRCLR", MODE_DIR},
    /* 5x */ {"NEGB", MODE_INH}, {"COMB", MODE_INH}, {"INCB", MODE_INH}, {"DECB", MODE_INH}, {"LSRB", MODE_INH}, {"ROLB", MODE_INH}, {"RORB", MODE_INH}, {"ASRB", MODE_INH}, {"ASLB", MODE_INH}, {"ASLD", MODE_INH}, {"STAA", MODE_DIR}, {"STAB", MODE_DIR}, {"STD", MODE_DIR}, {"STY", MODE_DIR}, {"STX", MODE_DIR}, {"STS", MODE_DIR},
    /* 6x */ {"NEG", MODE_IDX}, {"COM", MODE_IDX}, {"INC", MODE_IDX}, {"DEC", MODE_IDX}, {"LSR", MODE_IDX}, {"ROL", MODE_IDX}, {"ROR", MODE_IDX}, {"ASR", MODE_IDX}, {"ASL", MODE_IDX}, {"CLR", MODE_IDX}, {"STAA", MODE_IDX}, {"STAB", MODE_IDX}, {"STD", MODE_IDX}, {"STY", MODE_IDX}, {"STX", MODE_IDX}, {"STS", MODE_IDX},
    /* 7x */ {"NEG", MODE_EXT}, {"COM", MODE_EXT}, {"INC", MODE_EXT}, {"DEC", MODE_EXT}, {"LSR", MODE_EXT}, {"ROL", MODE_EXT}, {"ROR", MODE_EXT}, {"ASR", MODE_EXT}, {"ASL", MODE_EXT}, {"CLR", MODE_EXT}, {"STAA", MODE_EXT}, {"STAB", MODE_EXT}, {"STD", MODE_EXT}, {"STY", MODE_EXT}, {"STX", MODE_EXT}, {"STS", MODE_EXT},
    /* 8x */ {"SUBA", MODE_IMM8}, {"CMPA", MODE_IMM8}, {"SBCA", MODE_IMM8}, {"SUBD", MODE_IMM16}, {"ANDA", MODE_IMM8}, {"BITA", MODE_IMM8}, {"LDAA", MODE_IMM8}, {"CLRA", MODE_INH}, {"EORA", MODE_IMM8}, {"ADCA", MODE_IMM8}, {"ORAA", MODE_IMM8}, {"ADDA", MODE_IMM8}, {"CPD", MODE_IMM16}, {"CPY", MODE_IMM16}, {"CPX", MODE_IMM16}, {"CPS", MODE_IMM16},
    /* 9x */ {"SUBA", MODE_DIR}, {"CMPA", MODE_DIR}, {"SBCA", MODE_DIR}, {"SUBD", MODE_DIR}, {"ANDA", MODE_DIR}, {"BITA", MODE_DIR}, {"LDAA", MODE_DIR}, {"TSTA", MODE_INH}, {"EORA", MODE_DIR}, {"ADCA", MODE_DIR}, {"ORAA", MODE_DIR}, {"ADDA", MODE_DIR}, {"CPD", MODE_DIR}, {"CPY", MODE_DIR}, {"CPX", MODE_DIR}, {"CPS", MODE_DIR},
    /* Ax */ {"SUBA", MODE_IDX}, {"CMPA", MODE_IDX}, {"SBCA", MODE_IDX}, {"SUBD", MODE_IDX}, {"ANDA", MODE_IDX}, {"BITA", MODE_IDX}, {"LDAA", MODE_IDX}, {"NOP", MODE_INH}, {"EORA", MODE_IDX}, {"ADCA", MODE_IDX}, {"ORAA", MODE_IDX}, {"ADDA", MODE_IDX}, {"CPD", MODE_IDX}, {"CPY", MODE_IDX}, {"CPX", MODE_IDX}, {"CPS", MODE_IDX},
    /* Bx */ {"SUBA", MODE_EXT}, {"CMPA", MODE_EXT}, {"SBCA", MODE_EXT}, {"SUBD", MODE_EXT}, {"ANDA", MODE_EXT}, {"BITA", MODE_EXT}, {"LDAA", MODE_EXT}, {nullptr, MODE_INH}, {"EORA", MODE_EXT}, {"ADCA", MODE_EXT}, {"ORAA", MODE_EXT}, {"ADDA", MODE_EXT}, {"CPD", MODE_EXT}, {"CPY", MODE_EXT}, {"CPX", MODE_EXT}, {"CPS", MODE_EXT},
    /* Cx */ {"SUBB", MODE_IMM8}, {"CMPB", MODE_IMM8}, {"SBCB", MODE_IMM8}, {"ADDD", MODE_IMM16}, {"ANDB", MODE_IMM8}, {"BITB", MODE_IMM8}, {"LDAB", MODE_IMM8}, {"CLRB", MODE_INH}, {"EORB", MODE_IMM8}, {"ADCB", MODE_IMM8}, {"ORAB", MODE_IMM8}, {"ADDB", MODE_IMM8}, {"LDD", MODE_IMM16}, {"LDY", MODE_IMM16}, {"LDX", MODE_IMM16}, {"LDS", MODE_IMM16},
    /* Dx */ {"SUBB", MODE_DIR}, {"CMPB", MODE_DIR}, {"SBCB", MODE_DIR}, {"ADDD", MODE_DIR}, {"ANDB", MODE_DIR}, {"BITB", MODE_DIR}, {"LDAB", MODE_DIR}, {"TSTB", MODE_INH}, {"EORB", MODE_DIR}, {"ADCB", MODE_DIR}, {"ORAB", MODE_DIR}, {"ADDB", MODE_DIR}, {"LDD", MODE_DIR}, {"LDY", MODE_DIR}, {"LDX", MODE_DIR}, {"LDS", MODE_DIR},
    /* Ex */ {"SUBB", MODE_IDX}, {"CMPB", MODE_IDX}, {"SBCB", MODE_IDX}, {"ADDD", MODE_IDX}, {"ANDB", MODE_IDX}, {"BITB", MODE_IDX}, {"LDAB", MODE_IDX}, {"TST", MODE_IDX}, {"EORB", MODE_IDX}, {"ADCB", MODE_IDX}, {"ORAB", MODE_IDX}, {"ADDB", MODE_IDX}, {"LDD", MODE_IDX}, {"LDY", MODE_IDX}, {"LDX", MODE_IDX}, {"LDS", MODE_IDX},
    /* Fx */ {"SUBB", MODE_EXT}, {"CMPB", MODE_EXT}, {"SBCB", MODE_EXT}, {"ADDD", MODE_EXT}, {"ANDB", MODE_EXT}, {"BITB", MODE_EXT}, {"LDAB", MODE_EXT}, {"TST", MODE_EXT}, {"EORB", MODE_EXT}, {"ADCB", MODE_EXT}, {"ORAB", MODE_EXT}, {"ADDB", MODE_EXT}, {"LDD", MODE_EXT}, {"LDY", MODE_EXT}, {"LDX", MODE_EXT}, {"LDS", MODE_EXT},
};

// The bytes after the 0x18 prefix on the HCS12; rows 0x30 to 0x39 and 0x40 to
// 0xFF are TRAP.
constexpr OpcodeEntry opcode_page2[256] = {
    /* 0x */ {"MOVW", MODE_MOVE_IMM_IDX}, {"MOVW", MODE_MOVE_EXT_IDX}, {"MOVW", MODE_MOVE_IDX_IDX}, {"MOVW", MODE_MOVE_IMM_EXT}, {"MOVW", MODE_MOVE_EXT_EXT}, {"MOVW", MODE_MOVE_IDX_EXT}, {"ABA", MODE_INH}, {"DAA", MODE_INH}, {"MOVB", MODE_MOVE_IMM_IDX}, {"MOVB", MODE_MOVE_EXT_IDX}, {"MOVB", MODE_MOVE_IDX_IDX}, {"MOVB", MODE_MOVE_IMM_EXT}, {"MOVB", MODE_MOVE_EXT_EXT}, {"MOVB", MODE_MOVE_IDX_EXT}, {"TAB", MODE_INH}, {"TBA", MODE_INH},
    /* 1x */ {"IDIV", MODE_INH}, {"FDIV", MODE_INH}, {"EMACS", MODE_SPECIAL}, {"EMULS", MODE_INH}, {"EDIVS", MODE_INH}, {"IDIVS", MODE_INH}, {"SBA", MODE_INH}, {"CBA", MODE_INH}, {"MAXA", MODE_IDX}, {"MINA", MODE_IDX}, {"EMAXD", MODE_IDX}, {"EMIND", MODE_IDX}, {"MAXM", MODE_IDX}, {"MINM", MODE_IDX}, {"EMAXM", MODE_IDX}, {"EMINM", MODE_IDX},
    /* 2x */ {"LBRA", MODE_REL16}, {"LBRN", MODE_REL16}, {"LBHI", MODE_REL16}, {"LBLS", MODE_REL16}, {"LBCC", MODE_REL16}, {"LBCS", MODE_REL16}, {"LBNE", MODE_REL16}, {"LBEQ", MODE_REL16}, {"LBVC", MODE_REL16}, {"LBVS", MODE_REL16}, {"LBPL", MODE_REL16}, {"LBMI", MODE_REL16}, {"LBGE", MODE_REL16}, {"LBLT", MODE_REL16}, {"LBGT", MODE_REL16}, {"LBLE", MODE_REL16},
    /* 3x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"REV", MODE_SPECIAL}, {"REVW", MODE_SPECIAL}, {"WAV", MODE_SPECIAL}, {"TBL", MODE_IDX}, {"STOP", MODE_INH}, {"ETBL", MODE_IDX},
    /* 4x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* 5x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* 6x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* 7x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* 8x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* 9x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Ax */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Bx */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Cx */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Dx */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Ex */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Fx */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
};

// The bytes after the 0x18 prefix on the S12X, whose instructions take most
// of the rows that are TRAP on the HCS12; the rows 0x00 to 0x34 are the HCS12's.
constexpr OpcodeEntry opcode_page2_s12x[256] = {
    /* 0x */ {"MOVW", MODE_MOVE_IMM_IDX}, {"MOVW", MODE_MOVE_EXT_IDX}, {"MOVW", MODE_MOVE_IDX_IDX}, {"MOVW", MODE_MOVE_IMM_EXT}, {"MOVW", MODE_MOVE_EXT_EXT}, {"MOVW", MODE_MOVE_IDX_EXT}, {"ABA", MODE_INH}, {"DAA", MODE_INH}, {"MOVB", MODE_MOVE_IMM_IDX}, {"MOVB", MODE_MOVE_EXT_IDX}, {"MOVB", MODE_MOVE_IDX_IDX}, {"MOVB", MODE_MOVE_IMM_EXT}, {"MOVB", MODE_MOVE_EXT_EXT}, {"MOVB", MODE_MOVE_IDX_EXT}, {"TAB", MODE_INH}, {"TBA", MODE_INH},
    /* 1x */ {"IDIV", MODE_INH}, {"FDIV", MODE_INH}, {"EMACS", MODE_SPECIAL}, {"EMULS", MODE_INH}, {"EDIVS", MODE_INH}, {"IDIVS", MODE_INH}, {"SBA", MODE_INH}, {"CBA", MODE_INH}, {"MAXA", MODE_IDX}, {"MINA", MODE_IDX}, {"EMAXD", MODE_IDX}, {"EMIND", MODE_IDX}, {"MAXM", MODE_IDX}, {"MINM", MODE_IDX}, {"EMAXM", MODE_IDX}, {"EMINM", MODE_IDX},
    /* 2x */ {"LBRA", MODE_REL16}, {"LBRN", MODE_REL16}, {"LBHI", MODE_REL16}, {"LBLS", MODE_REL16}, {"LBCC", MODE_REL16}, {"LBCS", MODE_REL16}, {"LBNE", MODE_REL16}, {"LBEQ", MODE_REL16}, {"LBVC", MODE_REL16}, {"LBVS", MODE_REL16}, {"LBPL", MODE_REL16}, {"LBMI", MODE_REL16}, {"LBGE", MODE_REL16}, {"LBLT", MODE_REL16}, {"LBGT", MODE_REL16}, {"LBLE", MODE_REL16},
    /* 3x */ {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"BTAS", MODE_DIR}, {"BTAS", MODE_EXT}, {"BTAS", MODE_IDX}, {"PULCW", MODE_INH}, {"PSHCW", MODE_INH}, {"REV", MODE_SPECIAL}, {"REVW", MODE_SPECIAL}, {"WAV", MODE_SPECIAL}, {"TBL", MODE_IDX}, {"STOP", MODE_INH}, {"ETBL", MODE_IDX},
    /* 4x */ {"NEGX", MODE_INH}, {"COMX", MODE_INH}, {"INCX", MODE_INH}, {"DECX", MODE_INH}, {"LSRX", MODE_INH}, {"ROLX", MODE_INH}, {"RORX", MODE_INH}, {"ASRX", MODE_INH}, {"ASLX", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* 5x */ {"NEGY", MODE_INH}, {"COMY", MODE_INH}, {"INCY", MODE_INH}, {"DECY", MODE_INH}, {"LSRY", MODE_INH}, {"ROLY", MODE_INH}, {"RORY", MODE_INH}, {"ASRY", MODE_INH}, {"ASLY", MODE_INH}, {"TRAP", MODE_INH}, {"GSTAA", MODE_DIR}, {"GSTAB", MODE_DIR}, {"GSTD", MODE_DIR}, {"GSTY", MODE_DIR}, {"GSTX", MODE_DIR}, {"GSTS", MODE_DIR},
    /* 6x */ {"NEGW", MODE_IDX}, {"COMW", MODE_IDX}, {"INCW", MODE_IDX}, {"DECW", MODE_IDX}, {"LSRW", MODE_IDX}, {"ROLW", MODE_IDX}, {"RORW", MODE_IDX}, {"ASRW", MODE_IDX}, {"ASLW", MODE_IDX}, {"CLRW", MODE_IDX}, {"GSTAA", MODE_IDX}, {"GSTAB", MODE_IDX}, {"GSTD", MODE_IDX}, {"GSTY", MODE_IDX}, {"GSTX", MODE_IDX}, {"GSTS", MODE_IDX},
    /* 7x */ {"NEGW", MODE_EXT}, {"COMW", MODE_EXT}, {"INCW", MODE_EXT}, {"DECW", MODE_EXT}, {"LSRW", MODE_EXT}, {"ROLW", MODE_EXT}, {"RORW", MODE_EXT}, {"ASRW", MODE_EXT}, {"ASLW", MODE_EXT}, {"CLRW", MODE_EXT}, {"GSTAA", MODE_EXT}, {"GSTAB", MODE_EXT}, {"GSTD", MODE_EXT}, {"GSTY", MODE_EXT}, {"GSTX", MODE_EXT}, {"GSTS", MODE_EXT},
    /* 8x */ {"SUBX", MODE_IMM16}, {"TRAP", MODE_INH}, {"SBEX", MODE_IMM16}, {"SBED", MODE_IMM16}, {"ANDX", MODE_IMM16}, {"BITX", MODE_IMM16}, {"TRAP", MODE_INH}, {"CLRX", MODE_INH}, {"EORX", MODE_IMM16}, {"ADEX", MODE_IMM16}, {"ORX", MODE_IMM16}, {"ADDX", MODE_IMM16}, {"CPED", MODE_IMM16}, {"CPEY", MODE_IMM16}, {"CPEX", MODE_IMM16}, {"CPES", MODE_IMM16},
    /* 9x */ {"SUBX", MODE_DIR}, {"TRAP", MODE_INH}, {"SBEX", MODE_DIR}, {"SBED", MODE_DIR}, {"ANDX", MODE_DIR}, {"BITX", MODE_DIR}, {"GLDAA", MODE_DIR}, {"TSTX", MODE_INH}, {"EORX", MODE_DIR}, {"ADEX", MODE_DIR}, {"ORX", MODE_DIR}, {"ADDX", MODE_DIR}, {"CPED", MODE_DIR}, {"CPEY", MODE_DIR}, {"CPEX", MODE_DIR}, {"CPES", MODE_DIR},
    /* Ax */ {"SUBX", MODE_IDX}, {"TRAP", MODE_INH}, {"SBEX", MODE_IDX}, {"SBED", MODE_IDX}, {"ANDX", MODE_IDX}, {"BITX", MODE_IDX}, {"GLDAA", MODE_IDX}, {"SYS", MODE_INH}, {"EORX", MODE_IDX}, {"ADEX", MODE_IDX}, {"ORX", MODE_IDX}, {"ADDX", MODE_IDX}, {"CPED", MODE_IDX}, {"CPEY", MODE_IDX}, {"CPEX", MODE_IDX}, {"CPES", MODE_IDX},
    /* Bx */ {"SUBX", MODE_EXT}, {"TRAP", MODE_INH}, {"SBEX", MODE_EXT}, {"SBED", MODE_EXT}, {"ANDX", MODE_EXT}, {"BITX", MODE_EXT}, {"GLDAA", MODE_EXT}, {"TRAP", MODE_INH}, {"EORX", MODE_EXT}, {"ADEX", MODE_EXT}, {"ORX", MODE_EXT}, {"ADDX", MODE_EXT}, {"CPED", MODE_EXT}, {"CPEY", MODE_EXT}, {"CPEX", MODE_EXT}, {"CPES", MODE_EXT},
    /* Cx */ {"SUBY", MODE_IMM16}, {"TRAP", MODE_INH}, {"SBEY", MODE_IMM16}, {"ADED", MODE_IMM16}, {"ANDY", MODE_IMM16}, {"BITY", MODE_IMM16}, {"TRAP", MODE_INH}, {"CLRY", MODE_INH}, {"EORY", MODE_IMM16}, {"ADEY", MODE_IMM16}, {"ORY", MODE_IMM16}, {"ADDY", MODE_IMM16}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH}, {"TRAP", MODE_INH},
    /* Dx */ {"SUBY", MODE_DIR}, {"TRAP", MODE_INH}, {"SBEY", MODE_DIR}, {"ADED", MODE_DIR}, {"ANDY", MODE_DIR}, {"BITY", MODE_DIR}, {"GLDAB", MODE_DIR}, {"TSTY", MODE_INH}, {"EORY", MODE_DIR}, {"ADEY", MODE_DIR}, {"ORY", MODE_DIR}, {"ADDY", MODE_DIR}, {"GLDD", MODE_DIR}, {"GLDY", MODE_DIR}, {"GLDX", MODE_DIR}, {"GLDS", MODE_DIR},
    /* Ex */ {"SUBY", MODE_IDX}, {"TRAP", MODE_INH}, {"SBEY", MODE_IDX}, {"ADED", MODE_IDX}, {"ANDY", MODE_IDX}, {"BITY", MODE_IDX}, {"GLDAB", MODE_IDX}, {"TSTW", MODE_IDX}, {"EORY", MODE_IDX}, {"ADEY", MODE_IDX}, {"ORY", MODE_IDX}, {"ADDY", MODE_IDX}, {"GLDD", MODE_IDX}, {"GLDY", MODE_IDX}, {"GLDX", MODE_IDX}, {"GLDS", MODE_IDX},
    /* Fx */ {"SUBY", MODE_EXT}, {"TRAP", MODE_INH}, {"SBEY", MODE_EXT}, {"ADED", MODE_EXT}, {"ANDY", MODE_EXT}, {"BITY", MODE_EXT}, {"GLDAB", MODE_EXT}, {"TSTW", MODE_EXT}, {"EORY", MODE_EXT}, {"ADEY", MODE_EXT}, {"ORY", MODE_EXT}, {"ADDY", MODE_EXT}, {"GLDD", MODE_EXT}, {"GLDY", MODE_EXT}, {"GLDX", MODE_EXT}, {"GLDS", MODE_EXT},
};

// Every instruction and the directive words the language always had, sorted
// by name for binary search.
constexpr MnemonicEntry mnemonic_table[MNEMONIC_COUNT] = {
    {"ABA", 0, CLS_GENERAL},
    {"ABX", 0, CLS_ALIAS, "LEAX", 0xE5},
    {"ABY", 0, CLS_ALIAS, "LEAY", 0xED},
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
    {"BHS", 1, CLS_BRANCH, "BCC"},
    {"BITA", 1, CLS_GENERAL},
    {"BITB", 1, CLS_GENERAL},
    {"BLE", 1, CLS_BRANCH},
    {"BLO", 1, CLS_BRANCH, "BCS"},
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
    {"CLC", 0, CLS_ALIAS, "ANDCC", 0xFE},
    {"CLI", 0, CLS_ALIAS, "ANDCC", 0xEF},
    {"CLR", 1, CLS_GENERAL},
    {"CLRA", 0, CLS_GENERAL},
    {"CLRB", 0, CLS_GENERAL},
    {"CLV", 0, CLS_ALIAS, "ANDCC", 0xFD},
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
    {"DBEQ", 2, CLS_LOOP, nullptr, 0x00},
    {"DBNE", 2, CLS_LOOP, nullptr, 0x20},
    {"DEC", 1, CLS_GENERAL},
    {"DECA", 0, CLS_GENERAL},
    {"DECB", 0, CLS_GENERAL},
    {"DES", 0, CLS_ALIAS, "LEAS", 0x9F},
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
    {"ETBL", 1, CLS_GENERAL, nullptr, 0, RULE_IDX_ONE_BYTE},
    {"EXG", 2, CLS_REGXFER, nullptr, 0x80},
    {"FCB", 0, CLS_DIRECTIVE},
    {"FDB", 0, CLS_DIRECTIVE},
    {"FDIV", 0, CLS_GENERAL},
    {"IBEQ", 2, CLS_LOOP, nullptr, 0x80},
    {"IBNE", 2, CLS_LOOP, nullptr, 0xA0},
    {"IDIV", 0, CLS_GENERAL},
    {"IDIVS", 0, CLS_GENERAL},
    {"INC", 1, CLS_GENERAL},
    {"INCA", 0, CLS_GENERAL},
    {"INCB", 0, CLS_GENERAL},
    {"INS", 0, CLS_ALIAS, "LEAS", 0x81},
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
    {"LBHS", 1, CLS_LBRANCH, "LBCC"},
    {"LBLE", 1, CLS_LBRANCH},
    {"LBLO", 1, CLS_LBRANCH, "LBCS"},
    {"LBLS", 1, CLS_LBRANCH},
    {"LBLT", 1, CLS_LBRANCH},
    {"LBMI", 1, CLS_LBRANCH},
    {"LBNE", 1, CLS_LBRANCH},
    {"LBPL", 1, CLS_LBRANCH},
    {"LBRA", 1, CLS_LBRANCH},
    {"LBRN", 1, CLS_LBRANCH},
    {"LBVC", 1, CLS_LBRANCH},
    {"LBVS", 1, CLS_LBRANCH},
    {"LDA", 1, CLS_GENERAL, "LDAA"},
    {"LDAA", 1, CLS_GENERAL},
    {"LDAB", 1, CLS_GENERAL},
    {"LDB", 1, CLS_GENERAL, "LDAB"},
    {"LDD", 1, CLS_GENERAL16},
    {"LDS", 1, CLS_GENERAL16},
    {"LDX", 1, CLS_GENERAL16},
    {"LDY", 1, CLS_GENERAL16},
    {"LEAS", 1, CLS_GENERAL, nullptr, 0, RULE_IDX_NOT_INDIRECT},
    {"LEAX", 1, CLS_GENERAL, nullptr, 0, RULE_IDX_NOT_INDIRECT},
    {"LEAY", 1, CLS_GENERAL, nullptr, 0, RULE_IDX_NOT_INDIRECT},
    {"LSL", 1, CLS_GENERAL, "ASL"},
    {"LSLA", 0, CLS_ALIAS, "ASLA"},
    {"LSLB", 0, CLS_ALIAS, "ASLB"},
    {"LSLD", 0, CLS_ALIAS, "ASLD"},
    {"LSR", 1, CLS_GENERAL},
    {"LSRA", 0, CLS_GENERAL},
    {"LSRB", 0, CLS_GENERAL},
    {"LSRD", 0, CLS_GENERAL},
    {"MAXA", 1, CLS_GENERAL},
    {"MAXM", 1, CLS_GENERAL},
    {"MEM", 0, CLS_GENERAL},
    {"MINA", 1, CLS_GENERAL},
    {"MINM", 1, CLS_GENERAL},
    {"MODE", 1, CLS_GENERAL, nullptr, 0, RULE_UNSUPPORTED},
    {"MOVB", 2, CLS_MOVB},
    {"MOVW", 2, CLS_MOVW},
    {"MUL", 0, CLS_GENERAL},
    {"NEG", 1, CLS_GENERAL},
    {"NEGA", 0, CLS_GENERAL},
    {"NEGB", 0, CLS_GENERAL},
    {"NOP", 0, CLS_GENERAL},
    {"ORA", 1, CLS_GENERAL, "ORAA"},
    {"ORAA", 1, CLS_GENERAL},
    {"ORAB", 1, CLS_GENERAL},
    {"ORB", 1, CLS_GENERAL, "ORAB"},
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
    {"SEC", 0, CLS_ALIAS, "ORCC", 0x01},
    {"SEI", 0, CLS_ALIAS, "ORCC", 0x10},
    {"SEV", 0, CLS_ALIAS, "ORCC", 0x02},
    {"SEX", 2, CLS_ALIAS, "TFR", 0x00},
    {"STA", 1, CLS_GENERAL, "STAA"},
    {"STAA", 1, CLS_GENERAL},
    {"STAB", 1, CLS_GENERAL},
    {"STB", 1, CLS_GENERAL, "STAB"},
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
    {"TAP", 0, CLS_ALIAS, "TFR", 0x02},
    {"TBA", 0, CLS_GENERAL},
    {"TBEQ", 2, CLS_LOOP, nullptr, 0x40},
    {"TBL", 1, CLS_GENERAL, nullptr, 0, RULE_IDX_ONE_BYTE},
    {"TBNE", 2, CLS_LOOP, nullptr, 0x60},
    {"TFR", 2, CLS_REGXFER, nullptr, 0x00},
    {"TPA", 0, CLS_ALIAS, "TFR", 0x20},
    {"TRAP", 1, CLS_GENERAL, nullptr, 0, RULE_TRAP},
    {"TST", 1, CLS_GENERAL},
    {"TSTA", 0, CLS_GENERAL},
    {"TSTB", 0, CLS_GENERAL},
    {"TSX", 0, CLS_ALIAS, "TFR", 0x75},
    {"TSY", 0, CLS_ALIAS, "TFR", 0x76},
    {"TXS", 0, CLS_ALIAS, "TFR", 0x57},
    {"TYS", 0, CLS_ALIAS, "TFR", 0x67},
    {"WAI", 0, CLS_GENERAL},
    {"WAV", 0, CLS_GENERAL},
    {"WAVR", 0, CLS_GENERAL},
    {"XGDX", 0, CLS_ALIAS, "EXG", 0xC5},
    {"XGDY", 0, CLS_ALIAS, "EXG", 0xC6},
};


// The instructions the S12X adds, sorted by name like mnemonic_table: a run
// finds them only while it assembles for the S12X.
constexpr MnemonicEntry s12x_mnemonic_table[S12X_MNEMONIC_COUNT] = {
    {"ADDX", 1, CLS_GENERAL16},
    {"ADDY", 1, CLS_GENERAL16},
    {"ADED", 1, CLS_GENERAL16},
    {"ADEX", 1, CLS_GENERAL16},
    {"ADEY", 1, CLS_GENERAL16},
    {"ANDX", 1, CLS_GENERAL16},
    {"ANDY", 1, CLS_GENERAL16},
    {"ASLW", 1, CLS_GENERAL},
    {"ASLX", 0, CLS_GENERAL},
    {"ASLY", 0, CLS_GENERAL},
    {"ASRW", 1, CLS_GENERAL},
    {"ASRX", 0, CLS_GENERAL},
    {"ASRY", 0, CLS_GENERAL},
    {"BITX", 1, CLS_GENERAL16},
    {"BITY", 1, CLS_GENERAL16},
    {"BTAS", 2, CLS_BITOP},
    {"CLRW", 1, CLS_GENERAL},
    {"CLRX", 0, CLS_GENERAL},
    {"CLRY", 0, CLS_GENERAL},
    {"COMW", 1, CLS_GENERAL},
    {"COMX", 0, CLS_GENERAL},
    {"COMY", 0, CLS_GENERAL},
    {"CPED", 1, CLS_GENERAL16},
    {"CPES", 1, CLS_GENERAL16},
    {"CPEX", 1, CLS_GENERAL16},
    {"CPEY", 1, CLS_GENERAL16},
    {"DECW", 1, CLS_GENERAL},
    {"DECX", 0, CLS_GENERAL},
    {"DECY", 0, CLS_GENERAL},
    {"EORX", 1, CLS_GENERAL16},
    {"EORY", 1, CLS_GENERAL16},
    {"GLDAA", 1, CLS_GENERAL},
    {"GLDAB", 1, CLS_GENERAL},
    {"GLDD", 1, CLS_GENERAL},
    {"GLDS", 1, CLS_GENERAL},
    {"GLDX", 1, CLS_GENERAL},
    {"GLDY", 1, CLS_GENERAL},
    {"GSTAA", 1, CLS_GENERAL},
    {"GSTAB", 1, CLS_GENERAL},
    {"GSTD", 1, CLS_GENERAL},
    {"GSTS", 1, CLS_GENERAL},
    {"GSTX", 1, CLS_GENERAL},
    {"GSTY", 1, CLS_GENERAL},
    {"INCW", 1, CLS_GENERAL},
    {"INCX", 0, CLS_GENERAL},
    {"INCY", 0, CLS_GENERAL},
    {"LSLW", 1, CLS_GENERAL, "ASLW"},
    {"LSLX", 0, CLS_ALIAS, "ASLX"},
    {"LSLY", 0, CLS_ALIAS, "ASLY"},
    {"LSRW", 1, CLS_GENERAL},
    {"LSRX", 0, CLS_GENERAL},
    {"LSRY", 0, CLS_GENERAL},
    {"NEGW", 1, CLS_GENERAL},
    {"NEGX", 0, CLS_GENERAL},
    {"NEGY", 0, CLS_GENERAL},
    {"ORX", 1, CLS_GENERAL16},
    {"ORY", 1, CLS_GENERAL16},
    {"PSHCW", 0, CLS_GENERAL},
    {"PULCW", 0, CLS_GENERAL},
    {"ROLW", 1, CLS_GENERAL},
    {"ROLX", 0, CLS_GENERAL},
    {"ROLY", 0, CLS_GENERAL},
    {"RORW", 1, CLS_GENERAL},
    {"RORX", 0, CLS_GENERAL},
    {"RORY", 0, CLS_GENERAL},
    {"SBED", 1, CLS_GENERAL16},
    {"SBEX", 1, CLS_GENERAL16},
    {"SBEY", 1, CLS_GENERAL16},
    {"SUBX", 1, CLS_GENERAL16},
    {"SUBY", 1, CLS_GENERAL16},
    {"SYS", 0, CLS_GENERAL},
    {"TSTW", 1, CLS_GENERAL},
    {"TSTX", 0, CLS_GENERAL},
    {"TSTY", 0, CLS_GENERAL},
};

namespace {
// A name of up to 5 characters, upper-cased and packed high byte first, so that
// comparing keys compares the names alphabetically; 0 for other words.
constexpr uint64_t name_key(const char* name, size_t length) {
    if (length == 0 || length > 5) return 0;
    uint64_t key = 0;
    for (size_t i = 0; i < length; i++) {
        const char c = ascii_upper(name[i]);
        if (c < 'A' || c > 'Z') return 0;
        key = key << 8 | static_cast<unsigned char>(c);
    }
    return key << 8 * (5 - length);
}

constexpr size_t length_of(const char* name) {
    size_t n = 0;
    while (name[n]) n++;
    return n;
}

// The entries of both tables in one numbering: mnemonic_table's first, then
// the S12X's.
constexpr int ENTRY_COUNT = MNEMONIC_COUNT + S12X_MNEMONIC_COUNT;
constexpr const MnemonicEntry& entry_at(int i) {
    return i < MNEMONIC_COUNT ? mnemonic_table[i] : s12x_mnemonic_table[i - MNEMONIC_COUNT];
}
constexpr int number_of(const MnemonicEntry* entry) {
    const bool s12x = entry >= s12x_mnemonic_table && entry < s12x_mnemonic_table + S12X_MNEMONIC_COUNT;
    return s12x ? MNEMONIC_COUNT + static_cast<int>(entry - s12x_mnemonic_table) : static_cast<int>(entry - mnemonic_table);
}

constexpr std::array<uint64_t, ENTRY_COUNT> MNEMONIC_KEYS = [] {
    std::array<uint64_t, ENTRY_COUNT> keys{};
    for (int i = 0; i < ENTRY_COUNT; i++) keys[i] = name_key(entry_at(i).name, length_of(entry_at(i).name));
    return keys;
}();
static_assert(std::is_sorted(MNEMONIC_KEYS.begin(), MNEMONIC_KEYS.begin() + MNEMONIC_COUNT) &&
                  std::is_sorted(MNEMONIC_KEYS.begin() + MNEMONIC_COUNT, MNEMONIC_KEYS.end()),
              "each mnemonic table is sorted by name");

constexpr size_t MAX_ROWS = 8;  // MOVB and MOVW have the most: six
struct RowSet {
    std::array<OpcodeRow, MAX_ROWS> rows{};
    size_t count = 0;
};

constexpr int index_in(uint64_t key, int low, int high) {
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (MNEMONIC_KEYS[mid] == key) return mid;
        if (MNEMONIC_KEYS[mid] < key) low = mid + 1;
        else high = mid - 1;
    }
    return -1;
}
// The number of the entry of that key, in either table.
constexpr int index_of_key(uint64_t key) {
    const int hcs12 = index_in(key, 0, MNEMONIC_COUNT - 1);
    return hcs12 >= 0 ? hcs12 : index_in(key, MNEMONIC_COUNT, ENTRY_COUNT - 1);
}
static_assert(
    [] {
        for (int i = MNEMONIC_COUNT; i < ENTRY_COUNT; i++)
            if (index_in(MNEMONIC_KEYS[i], 0, MNEMONIC_COUNT - 1) >= 0) return false;
        return true;
    }(),
    "no S12X name is an HCS12 name");

// Each page row goes to the mnemonic that names it (the S12X's page 2 gives
// only the S12X instructions their rows); a mnemonic with rows_of then takes
// that one's rows. One pass over the pages keeps the order.
constexpr std::array<RowSet, ENTRY_COUNT> ROWS = [] {
    std::array<RowSet, ENTRY_COUNT> own{};
    for (int page = 0; page < 3; page++) {
        const OpcodeEntry* table = page == 0 ? opcode_page1 : page == 1 ? opcode_page2 : opcode_page2_s12x;
        for (int opcode = 0; opcode < 256; opcode++) {
            const char* name = table[opcode].mnemonic;
            if (!name) continue;
            const int m = index_of_key(name_key(name, length_of(name)));
            if (m < 0 || entry_at(m).rule == RULE_TRAP || (page == 2) != (m >= MNEMONIC_COUNT)) continue;
            if (own[m].count == MAX_ROWS) throw "more opcode rows than MAX_ROWS";
            own[m].rows[own[m].count++] = OpcodeRow{page != 0, static_cast<uint8_t>(opcode), table[opcode].mode};
        }
    }
    std::array<RowSet, ENTRY_COUNT> sets{};
    for (int m = 0; m < ENTRY_COUNT; m++) {
        const char* name = entry_at(m).rows_of;
        const int from = name ? index_of_key(name_key(name, length_of(name))) : m;
        if (from >= 0 && entry_at(m).rule != RULE_TRAP) sets[m] = own[from];
    }
    return sets;
}();
static_assert(
    [] {
        for (int opcode = 0; opcode < 256; opcode++) {
            const char* name = opcode_page2_s12x[opcode].mnemonic;
            const bool trap = name && name[0] == 'T' && name[1] == 'R' && name[2] == 'A' && name[3] == 'P';
            // Compared by spelling: compilers differ on comparing the addresses of literals here.
            const char* hcs12 = opcode_page2[opcode].mnemonic;
            if (opcode < 0x35 && ((name == nullptr) != (hcs12 == nullptr) ||
                                  (name && name_key(name, length_of(name)) != name_key(hcs12, length_of(hcs12)))))
                return false;
            if (!name || (!trap && index_of_key(name_key(name, length_of(name))) < 0)) return false;
        }
        return true;
    }(),
    "the S12X's page 2 keeps the HCS12's rows below 0x35 and names only instructions of the tables");
// Open addressing over the packed keys, laid out when the program is
// compiled: one probe for most words. Slots hold an entry's index + 1.
constexpr size_t MNEMONIC_SLOTS = 1024;
constexpr size_t slot_of(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 54; }
constexpr std::array<int16_t, MNEMONIC_SLOTS> MNEMONIC_INDEX = [] {
    std::array<int16_t, MNEMONIC_SLOTS> slots{};
    for (int i = 0; i < ENTRY_COUNT; i++) {
        size_t at = slot_of(MNEMONIC_KEYS[i]);
        while (slots[at]) at = (at + 1) % MNEMONIC_SLOTS;
        slots[at] = static_cast<int16_t>(i + 1);
    }
    return slots;
}();
}  // namespace

namespace {
// Each byte's capital letter (the key of name_key), or 0 for a byte that is no letter.
constexpr std::array<uint8_t, 256> KEY_LETTER = [] {
    std::array<uint8_t, 256> letters{};
    for (int c = 'A'; c <= 'Z'; c++) letters[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    for (int c = 'a'; c <= 'z'; c++) letters[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 'A');
    return letters;
}();
// KEY_LETTER for the letters, 1 for the other word characters, 0 for the rest.
constexpr std::array<uint8_t, 256> WORD_KEY = [] {
    std::array<uint8_t, 256> codes = KEY_LETTER;
    for (int c = 0; c < 256; c++)
        if (codes[static_cast<size_t>(c)] == 0 && IDENT_CHAR_TABLE[static_cast<size_t>(c)]) codes[static_cast<size_t>(c)] = 1;
    return codes;
}();
static_assert(
    [] {
        for (int c = 0; c < 256; c++) {
            const char byte = static_cast<char>(c);
            if (name_key(&byte, 1) != static_cast<uint64_t>(KEY_LETTER[static_cast<size_t>(c)]) << 32) return false;
        }
        return true;
    }(),
    "KEY_LETTER gives the bytes of name_key");
}  // namespace

namespace {
// The entry of the key, or nullptr; an S12X instruction only for the S12X.
const MnemonicEntry* entry_of_key(uint64_t key, Cpu cpu) {
    for (size_t at = slot_of(key); MNEMONIC_INDEX[at]; at = (at + 1) % MNEMONIC_SLOTS) {
        const int i = MNEMONIC_INDEX[at] - 1;
        if (MNEMONIC_KEYS[i] != key) continue;
        if (i < MNEMONIC_COUNT) return &mnemonic_table[i];
        return cpu == Cpu::S12X ? &s12x_mnemonic_table[i - MNEMONIC_COUNT] : nullptr;
    }
    return nullptr;
}
}  // namespace

const MnemonicEntry* mnemonic_lookup(const char* name, size_t length, Cpu cpu) {
    // Names are 3 to 5 letters; any other word (digits, '_' or '.' included) matches none.
    if (length <= 2 || length > 5) return nullptr;
    // name_key, one table look per byte.
    uint64_t key = 0;
    for (size_t i = 0; i < length; i++) {
        const uint8_t letter = KEY_LETTER[static_cast<unsigned char>(name[i])];
        if (letter == 0) return nullptr;
        key = key << 8 | letter;
    }
    return entry_of_key(key << 8 * (5 - length), cpu);
}

const MnemonicEntry* mnemonic_lookup_word(const char* text, size_t size, size_t& length, Cpu cpu) {
    if (size >= 6) {
        // The codes of the first six bytes, the first in the highest of six
        // bytes: the first zero ends the word.
        uint64_t codes = 0;
        for (size_t i = 0; i < 6; i++) codes = codes << 8 | WORD_KEY[static_cast<unsigned char>(text[i])];
        constexpr uint64_t HIGHS = 0x808080808080ull;
        const uint64_t zeros = zero_bytes(codes) & HIGHS;
        if (zeros == 0) {
            // Six word characters or more: no name is that long.
            size_t at = 6;
            while (at < size && is_ident_char(text[at])) at++;
            length = at;
            return nullptr;
        }
        const size_t word = 5 - static_cast<size_t>(63 - std::countl_zero(zeros) - 7) / 8;
        length = word;
        if (word <= 2) return nullptr;
        // The five bytes of the key, the word's first and zeros after them.
        const uint64_t kept = ~((uint64_t{1} << 8 * (5 - word)) - 1) & 0xFFFFFFFFFFull;
        return entry_of_key((codes >> 8) & kept, cpu);
    }
    // The first five bytes make the key. A word character that is no letter
    // puts a byte in it that no name's key holds.
    uint64_t key = 0;
    size_t at = 0;
    for (; at < size; at++) {
        const uint8_t code = WORD_KEY[static_cast<unsigned char>(text[at])];
        if (code == 0) break;
        key = key << 8 | code;
    }
    length = at;
    if (at <= 2) return nullptr;
    return entry_of_key(key << 8 * (5 - at), cpu);
}


std::span<const OpcodeRow> opcode_rows(const MnemonicEntry* entry) {
    const RowSet& set = ROWS[static_cast<size_t>(number_of(entry))];
    return {set.rows.data(), set.count};
}

int opcode_of(const MnemonicEntry* entry, OpcodeMode mode) {
    for (const OpcodeRow& row : opcode_rows(entry))
        if (row.mode == mode) return row.opcode;
    return -1;
}

namespace {
// Upper-case hex digits of n, at least `width` of them.
std::string hex_digits(uint64_t n, int width) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), HEX[n & 0xF]);
        n >>= 4;
    } while (n != 0);
    if (digits.size() < static_cast<size_t>(width)) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}
}  // namespace

std::string branch_target_text(int64_t address) {
    if (address < 0 || address > 0xFFFF) return std::to_string(address);
    std::string text = "$";
    text += hex_digits(static_cast<uint64_t>(address), 4);
    return text;
}

BranchReach branch_reach(const MnemonicEntry* entry) {
    if (entry->mnemonic_class == CLS_LOOP) return {-256, 255};
    return {-128, 127};
}

namespace {
std::string signed_bound(int64_t n) {
    std::string text(n >= 0 ? "+" : "");
    return text += std::to_string(n);
}

// What reaches further than the branch: its long form, or the opposite test
// over an LBRA.
std::string further(const MnemonicEntry* entry, std::string_view target, uint8_t detail) {
    const std::string name = lower_case(entry->name);
    const std::string jump = "lbra " + std::string(target);
    switch (entry->mnemonic_class) {
    case CLS_LOOP: {
        // DBEQ and DBNE, IBEQ and IBNE, TBEQ and TBNE: the same letters but the last two.
        const std::string opposite = name.substr(0, 2) + (name.substr(2) == "eq" ? "ne" : "eq");
        static constexpr const char* REGISTERS[8] = {"a", "b", "?", "?", "d", "x", "y", "sp"};
        return "to reach further: " + opposite + " " + REGISTERS[detail & 7] + ",*+7 then " + jump;
    }
    case CLS_BITBRANCH: {
        const std::string opposite = name == "brset" ? "brclr" : "brset";
        return "to reach further: " + opposite + " with the same operands to *+" + std::to_string(detail + 4) +
               ", then " + jump;
    }
    default: {
        std::string long_name("L");
        long_name += entry->name;
        const MnemonicEntry* long_form = mnemonic_lookup(long_name);
        const std::string reaching =
            long_form && long_form->mnemonic_class == CLS_LBRANCH ? lower_case(long_name) : std::string("jsr");
        return reaching + " reaches every address";
    }
    }
}
}  // namespace

std::string branch_reach_message(const MnemonicEntry* entry, std::string_view target, int64_t distance,
                                 int64_t high_here, uint8_t detail) {
    const BranchReach reach = branch_reach(entry);
    const std::string range = std::to_string(reach.low) + ".." + signed_bound(reach.high);
    std::string message = "Branch to " + std::string(target) + " is " + std::to_string(distance) + " bytes away; " +
                          lower_case(entry->name) + " reaches " + range;
    // Within the reach but past the pre-check, which measures from an earlier address.
    if (distance >= reach.low && distance <= reach.high)
        message += ", and " + std::to_string(reach.low) + ".." + signed_bound(high_here) + " to an address already known";
    return message + " (" + further(entry, target, detail) + ")";
}

std::string out_of_16_bits(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return std::string("Value ") + (value < 0 ? "-$" : "$") + hex_digits(magnitude, 1) + " is out of the 16-bit range";
}

std::string truncated_warning(int64_t value, uint32_t low_bits, int digits) {
    return "Warning: Value " + std::to_string(value) + " truncated to $" + hex_digits(low_bits, digits);
}
