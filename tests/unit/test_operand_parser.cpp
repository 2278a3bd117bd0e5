// The operand parser: every addressing form, every message with its caret,
// and the text it leaves for the caller.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encode/operand.h"
#include "syntax/parser.h"
#include "app/driver.h"
#include "syntax/operand_parser.h"
#include "test_diag_fixture.h"
#include "test_util.h"

namespace {

class OperandParser : public CapturedDiagnostics {
protected:
    void SetUp() override {
        CapturedDiagnostics::SetUp();
        parser = parser_new(nullptr);
        parser->diag = &sink;
    }
    // Parses text as one operand into a record pre-filled with junk.
    bool parse(const std::string& text, Operand& op) {
        parser->buf = text;
        parser->ptr = 0;
        parser->line_no = 3;
        parser->file = "op.asm";
        taken = read_stream(diag).size();
        op = Operand{};
        op.kind = static_cast<OperandKind>(99);
        op.value = 77;
        op.expr = "junk";
        op.line = 42;
        op.file = "caller.asm";
        return parse_operand(parser.get(), op);
    }
    std::string rest() const { return parser->buf.substr(parser->ptr); }
    std::string diagnostics() { return read_stream(diag).substr(taken); }

    size_t taken = 0;
    std::unique_ptr<Parser> parser;
};

TEST_F(OperandParser, Forms) {
    struct Case {
        std::string text;
        int kind;
        int32_t value;
        int reg;
        int reg2;
        std::string expr;
        std::string rest;
    };
    const std::vector<Case> cases = {
        // immediates
        {"#$10", OPND_IMM, 16, 0, 0, "", ""},
        {"#ff", OPND_IMM, 255, 0, 0, "", ""},
        {"#a", OPND_IMM, 10, 0, 0, "", ""},  // a hexadecimal word is a number
        {"# -1", OPND_IMM, -1, 0, 0, "", ""},
        {"#'A'", OPND_IMM, 65, 0, 0, "", ""},
        {"  #  12t ,x", OPND_IMM, 12, 0, 0, "", " ,x"},
        {"#table+2", OPND_IMM, 0, 0, 0, "table+2", ""},
        {"#x", OPND_IMM, 0, 0, 0, "x", ""},
        {"#0x10", OPND_IMM, 16, 0, 0, "", ""},
        // addresses
        {"$1000", OPND_ADDR, 4096, 0, 0, "", ""},
        {"dead", OPND_ADDR, 0xDEAD, 0, 0, "", ""},
        {"label", OPND_ADDR, 0, 0, 0, "label", ""},
        // a lone index register is the zero-offset form (while no symbol has its name)
        {"x", OPND_IDX, 0, REG_X, 0, "", ""},
        {"SP", OPND_IDX, 0, REG_SP, 0, "", ""},
        {"pc ,", OPND_IDX, 0, REG_PC, 0, "", " ,"},
        {"ccr", OPND_ADDR, 0, 0, 0, "ccr", ""},
        {"12x", OPND_ADDR, 0, 0, 0, "12x", ""},
        {"x+", OPND_ADDR, 0, 0, 0, "x+", ""},
        {"12h+1", OPND_ADDR, 19, 0, 0, "", ""},
        {"10,#1", OPND_ADDR, 10, 0, 0, "", ",#1"},
        {"10 , 20", OPND_ADDR, 10, 0, 0, "", " , 20"},
        {"5,ccr", OPND_ADDR, 5, 0, 0, "", ",ccr"},
        {"5,xy", OPND_ADDR, 5, 0, 0, "", ",xy"},
        {"label,x", OPND_IDX, 0, REG_X, 0, "label", ""},
        // forms that only expressions read
        {"#+1", OPND_IMM, 1, 0, 0, "", ""},
        {"[label,x]", OPND_IND16, 0, REG_X, 0, "label", ""},
        {"[d0,x]", OPND_IND16, 0xD0, REG_X, 0, "", ""},
        {"[dead,x]", OPND_IND16, 0xDEAD, REG_X, 0, "", ""},
        {"*", OPND_ADDR, 0, 0, 0, "", ""},
        {"\t+5", OPND_ADDR, 5, 0, 0, "", ""},
        {"label ;c", OPND_ADDR, 0, 0, 0, "label", " ;c"},
        // indexed
        {"5,x", OPND_IDX, 5, REG_X, 0, "", ""},
        {",y", OPND_IDX, 0, REG_Y, 0, "", ""},
        {" , PC", OPND_IDX, 0, REG_PC, 0, "", ""},
        {"-1,sp", OPND_IDX, -1, REG_SP, 0, "", ""},
        {"$10 , pc", OPND_IDX, 16, REG_PC, 0, "", ""},
        {"5,x,y", OPND_IDX, 5, REG_X, 0, "", ",y"},
        {",x+", OPND_IDX, 0, REG_X, 0, "", "+"},
        {"3,+x", OPND_PREINC, 3, REG_X, 0, "", ""},
        {"3 , + sp", OPND_PREINC, 3, REG_SP, 0, "", ""},
        {"3,-x", OPND_PREDEC, 3, REG_X, 0, "", ""},
        {"8,-Y", OPND_PREDEC, 8, REG_Y, 0, "", ""},
        {"3,x+", OPND_POSTINC, 3, REG_X, 0, "", ""},
        {"3 , y +", OPND_POSTINC, 3, REG_Y, 0, "", ""},
        {"3,x-", OPND_POSTDEC, 3, REG_X, 0, "", ""},
        {"1,sp-,x", OPND_POSTDEC, 1, REG_SP, 0, "", ",x"},
        {"a,x", OPND_ACCIDX, 0, REG_A, REG_X, "", ""},
        {"b,y", OPND_ACCIDX, 0, REG_B, REG_Y, "", ""},
        {"d,pc", OPND_ACCIDX, 0, REG_D, REG_PC, "", ""},
        {" D , SP", OPND_ACCIDX, 0, REG_D, REG_SP, "", ""},
        {"a,x+", OPND_ACCIDX, 0, REG_A, REG_X, "", "+"},
        // indirect
        {"[d,x]", OPND_IND_D, 0, REG_D, REG_X, "", ""},
        {"[ D , pc ] rest", OPND_IND_D, 0, REG_D, REG_PC, "", " rest"},
        {"[16,sp]", OPND_IND16, 16, REG_SP, 0, "", ""},
        {"[ $10 , Y ]", OPND_IND16, 16, REG_Y, 0, "", ""},
        {"[-2,x]", OPND_IND16, -2, REG_X, 0, "", ""},
        {"[ff,pc]", OPND_IND16, 255, REG_PC, 0, "", ""},
    };
    for (const Case& c : cases) {
        Operand op;
        ASSERT_TRUE(parse(c.text, op)) << '"' << c.text << "\": " << diagnostics();
        EXPECT_EQ(op.kind, c.kind) << c.text;
        // The register-only forms leave value to the caller, which zeroes the record.
        if (c.expr.empty() && c.kind != OPND_ACCIDX && c.kind != OPND_IND_D) {
            EXPECT_EQ(op.value, c.value) << c.text;
        }
        if (c.kind != OPND_ADDR && c.kind != OPND_IMM) {
            EXPECT_EQ(op.reg, c.reg) << c.text;
        }
        if (c.kind == OPND_ACCIDX || c.kind == OPND_IND_D) {
            EXPECT_EQ(op.reg2, c.reg2) << c.text;
        }
        EXPECT_EQ(op.expr, c.expr) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
        EXPECT_EQ(op.line, 42) << c.text;
        EXPECT_EQ(op.file, "caller.asm") << c.text;
        EXPECT_EQ(diagnostics(), "") << c.text;
    }
}

TEST_F(OperandParser, SymbolLeavesValueZero) {
    Operand op;
    ASSERT_TRUE(parse("label", op));
    EXPECT_EQ(op.value, 0);
    ASSERT_TRUE(parse("#label", op));
    EXPECT_EQ(op.value, 0);
    ASSERT_TRUE(parse(",x", op));
    EXPECT_EQ(op.value, 0);
}

TEST_F(OperandParser, Failures) {
    struct Case {
        std::string text;
        std::string message;
        size_t caret;  // column where the scan stopped
    };
    const std::vector<Case> cases = {
        {"a", "Illegal register: a does not stand alone here", 0},
        {"B x", "Illegal register: B does not stand alone here", 0},
        {"d", "Illegal register: d does not stand alone here", 0},
        {"#,", "Expected integer or symbol: ,", 1},
        {"#", "Expected integer or symbol after '#'", 1},
        {"# ", "Expected integer or symbol after '#'", 2},
        {",z", "Expected register X, Y, SP or PC: z", 1},
        {",", "Expected register X, Y, SP or PC after ','", 1},
        {", a", "Expected register X, Y, SP or PC: a", 2},
        {",xy", "Expected register X, Y, SP or PC: xy", 1},
        {"3,-1", "Expected register X, Y, SP or PC: 1", 3},
        {"3,+", "Expected register X, Y, SP or PC after '+'", 3},
        {"5,-1,x", "Expected register X, Y, SP or PC: 1", 3},
        {"3, - a", "Expected register X, Y, SP or PC: a", 5},
        {"a,1", "Expected register X, Y, SP or PC: 1", 2},
        {"b, ccr", "Expected register X, Y, SP or PC: ccr", 3},
        {"d,", "Expected register X, Y, SP or PC after ','", 2},
        {"[d,a]", "Expected register X, Y, SP or PC: a", 3},
        {"[d,x", "Expected ']'", 4},
        {"[16,sp", "Expected ']'", 6},
        {"[16 sp]", "Expected comma, found sp", 4},
        {"[16,]", "Expected register X, Y, SP or PC: ]", 4},
        {"[5]", "Expected comma, found ]", 2},
        {"[", "Expected an offset after '['", 1},
        {"[,x]", "Expected an offset: ,", 1},
        {"'AB'", "Bad operand: 'AB'", 0},
        // Nothing at all: not reported here, the statement says what it wanted.
        {"", "", 0},
        {"   ", "", 0},
        {";comment", "", 0},
    };
    for (const Case& c : cases) {
        Operand op;
        EXPECT_FALSE(parse(c.text, op)) << '"' << c.text << '"';
        EXPECT_EQ(parser->operand_missing, c.message.empty()) << '"' << c.text << '"';
        parser->operand_missing = false;
        const std::string expected =
            c.message.empty() ? "" : "op.asm:3: " + c.message + "\n" + c.text + "\n" + std::string(c.caret, '-') + "^\n";
        EXPECT_EQ(diagnostics(), expected) << '"' << c.text << '"';
    }
    EXPECT_TRUE(sink.error_seen);
}

TEST_F(OperandParser, ConsecutiveOperandsOfOneStatement) {
    // The way the statement assembler reads "movb #1,2,x": the immediate, then ',' and the destination.
    parser->buf = "#1,2,x";
    parser->ptr = 0;
    Operand first, second;
    ASSERT_TRUE(parse_operand(parser.get(), first));
    EXPECT_EQ(first.kind, OPND_IMM);
    EXPECT_EQ(first.value, 1);
    ASSERT_TRUE(eat_char(parser.get(), ','));
    ASSERT_TRUE(parse_operand(parser.get(), second));
    EXPECT_EQ(second.kind, OPND_IDX);
    EXPECT_EQ(second.value, 2);
    EXPECT_EQ(second.reg, REG_X);
    EXPECT_TRUE(at_end_of_line(parser.get()));

    // "bset $40,#$01": the address stops before the mask.
    parser->buf = "$40,#$01";
    parser->ptr = 0;
    ASSERT_TRUE(parse_operand(parser.get(), first));
    EXPECT_EQ(first.kind, OPND_ADDR);
    EXPECT_EQ(first.value, 0x40);
    ASSERT_TRUE(eat_char(parser.get(), ','));
    ASSERT_TRUE(parse_operand(parser.get(), second));
    EXPECT_EQ(second.kind, OPND_IMM);
    EXPECT_EQ(second.value, 1);
}

}  // namespace
