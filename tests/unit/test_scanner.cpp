// The line scanner: the readers over one line, the comment cut and the caret
// diagnostic.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "encode/operand.h"
#include "syntax/parser.h"
#include "app/driver.h"
#include "test_diag_fixture.h"
#include "test_util.h"

namespace {

class Scanner : public CapturedDiagnostics {
protected:
    void SetUp() override {
        CapturedDiagnostics::SetUp();
        parser = parser_new(nullptr);
        parser->diag = &sink;
    }
    // Starts scanning a new line; diagnostics so far are discarded.
    Parser* line(const std::string& text, size_t ptr = 0) {
        parser->buf = text;
        parser->ptr = ptr;
        parser->line_no = 7;
        parser->file = "t.asm";
        taken = read_stream(diag).size();
        return parser.get();
    }
    std::string rest() const { return parser->buf.substr(parser->ptr); }
    // Diagnostics printed since the last line().
    std::string diagnostics() { return read_stream(diag).substr(taken); }
    // The diagnostic parser_error prints for the current line with the caret at column.
    std::string caret_diag(const std::string& message, size_t column) const {
        return "t.asm:7: " + message + "\n" + parser->buf + "\n" + std::string(column, '-') + "^\n";
    }

    size_t taken = 0;
    std::unique_ptr<Parser> parser;
};

TEST_F(Scanner, NumberTable) {
    struct Case {
        std::string text;
        bool ok;
        int32_t value;
        std::string rest;  // for failures: what is left after the blanks
    };
    const std::vector<Case> cases = {
        {"10", true, 10, ""},
        {"$1F", true, 31, ""},
        {"!99", true, 99, ""},
        {"-12", true, -12, ""},
        {"0FFh", true, 255, ""},
        {"12t", true, 12, ""},
        {"12T", true, 12, ""},
        {"ff", true, 255, ""},
        {"abc", true, 2748, ""},
        {"101b", true, 4123, ""},
        {"!1f", true, 25, ""},
        {"!ff", true, 165, ""},
        {"-1f", true, -31, ""},
        {"-10h", true, -16, ""},
        {"-10t", true, -10, ""},
        {"-ff", false, 0, "-ff"},
        {"12h+1", true, 18, "+1"},
        {"12,x", true, 12, ",x"},
        {"$12g", true, 18, "g"},
        {"$1fh", true, 31, ""},
        {"$1Ft,x", true, 31, ",x"},
        {"!12x", true, 12, "x"},
        {"'A'", true, 65, ""},
        {"\"A\"", true, 65, ""},
        {"'''", true, 39, ""},
        {"\"\"\"", true, 34, ""},
        {"' ',x", true, 32, ",x"},
        {"'\xE9'", true, 233, ""},
        {"$", true, 0, ""},
        {"!", true, 0, ""},
        {"-", true, 0, ""},
        {"h", true, 0, ""},
        {"T", true, 0, ""},
        {"- 5", true, 0, " 5"},
        {"-$10", true, 0, "$10"},
        {"2147483648", true, INT32_MIN, ""},
        {"4294967297", true, 1, ""},
        {"$FFFFFFFF", true, -1, ""},
        {"$123456789", true, 0x23456789, ""},
        {"-2147483648", true, INT32_MIN, ""},
        {"1E5", true, 0x1E5, ""},
        {"1a2h", true, 0x1A2, ""},
        {"0", true, 0, ""},
        {"007", true, 7, ""},
        {"10;c", true, 10, ";c"},
        {"10\n", true, 10, "\n"},
        {"10\r", true, 10, "\r"},
        {"12 h", true, 12, " h"},
        {"ab\tc", true, 171, "\tc"},
        {"12\xE9", true, 12, "\xE9"},
        {"5+3", true, 5, "+3"},
        {"12x", false, 0, "12x"},
        {"1at", false, 0, "1at"},
        {"12h5", false, 0, "12h5"},
        {"0x10", true, 16, ""},
        {"0XfF,", true, 255, ","},
        {"0x1g", false, 0, "0x1g"},
        {"0x", false, 0, "0x"},
        {"0b101", true, 0xB101, ""},  // a word of hexadecimal digits
        {"data", false, 0, "data"},
        {"beq", false, 0, "beq"},
        {"x", false, 0, "x"},
        {"+5", false, 0, "+5"},
        {"12h.", false, 0, "12h."},
        {"12t5", false, 0, "12t5"},
        {"fft", false, 0, "fft"},
        {"1f.", false, 0, "1f."},
        {"12_", false, 0, "12_"},
        {"'AB'", false, 0, "'AB'"},
        {"'A\"", false, 0, "'A\""},
        {"'A", false, 0, "'A"},
        {"'", false, 0, "'"},
        {"", false, 0, ""},
        {",x", false, 0, ",x"},
        {"#5", false, 0, "#5"},
    };
    for (const Case& c : cases) {
        for (const std::string blanks : {"", " \t "}) {
            line(blanks + c.text);
            int32_t value = 12345;
            const bool ok = eat_number(parser.get(), value);
            EXPECT_EQ(ok, c.ok) << '"' << blanks + c.text << '"';
            EXPECT_EQ(value, c.value) << '"' << blanks + c.text << '"';
            EXPECT_EQ(rest(), c.rest) << '"' << blanks + c.text << '"';
        }
    }
    EXPECT_EQ(diagnostics(), "");
}

TEST_F(Scanner, NumberStartsAtThePosition) {
    line("ldaa 0FFh,x", 4);
    int32_t value = 0;
    ASSERT_TRUE(eat_number(parser.get(), value));
    EXPECT_EQ(value, 255);
    EXPECT_EQ(rest(), ",x");
}

TEST_F(Scanner, Keyword) {
    struct Case {
        const char* text;
        const char* word;
        bool ok;
        const char* rest;
    };
    const Case cases[] = {
        {"END ", "end", true, " "},     {"end", "end", true, ""},      {"  EnD\n", "end", true, "\n"},
        {"end:", "end", true, ":"},     {"end,x", "end", true, ",x"},  {"end;c", "end", true, ";c"},
        {"endx", "end", false, "endx"}, {"end.x", "end", false, "end.x"}, {"end5", "end", false, "end5"},
        {"end_", "end", false, "end_"}, {"en", "end", false, "en"},    {"  ed", "end", false, "ed"},
        {"", "end", false, ""},         {"equ 5", "EQU", true, " 5"},  {"e", "end", false, "e"},
    };
    for (const Case& c : cases) {
        line(c.text);
        EXPECT_EQ(eat_keyword(parser.get(), c.word), c.ok) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
}

TEST_F(Scanner, CharAndEndOfLine) {
    line("  D,x");
    EXPECT_FALSE(eat_char(parser.get(), 'x'));
    EXPECT_EQ(rest(), "D,x");  // blanks stay skipped
    EXPECT_TRUE(eat_char(parser.get(), 'd'));
    EXPECT_TRUE(eat_char(parser.get(), ','));
    EXPECT_TRUE(eat_char(parser.get(), 'X'));
    EXPECT_FALSE(eat_char(parser.get(), ','));
    EXPECT_EQ(rest(), "");

    struct Case {
        const char* text;
        bool end;
        const char* rest;
    };
    const Case cases[] = {
        {"", true, ""},          {" \t ", true, ""},      {"  ;comment", true, ";comment"},
        {"\n", true, "\n"},      {" \r", true, "\r"},     {"  \r\n", true, "\r\n"},
        {" x", false, "x"},      {"\v", false, "\v"},     {" ,", false, ","},
    };
    for (const Case& c : cases) {
        line(c.text);
        EXPECT_EQ(at_end_of_line(parser.get()), c.end) << '"' << c.text << '"';
        EXPECT_EQ(rest(), c.rest) << '"' << c.text << '"';
    }
}

TEST_F(Scanner, SkipSpaceTakesOnlySpacesAndTabs) {
    line(" \t \tx");
    skip_space(parser.get());
    EXPECT_EQ(rest(), "x");
    for (const char* text : {"\rx", "\nx", "\vx", "\fx"}) {
        line(text);
        skip_space(parser.get());
        EXPECT_EQ(parser->ptr, 0u) << static_cast<int>(text[0]);
    }
}

TEST_F(Scanner, IdentChars) {
    for (int c = -128; c < 256; c++) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '.';
        EXPECT_EQ(is_ident_char(c), word) << c;
    }
}

TEST_F(Scanner, Label) {
    struct Case {
        const char* text;
        bool ok;
        const char* label;
        const char* rest;
    };
    const Case cases[] = {
        {"lbl: nop", true, "lbl", ": nop"}, {"a.b_c9 x", true, "a.b_c9", " x"}, {"9abc", true, "9abc", ""},
        {" name", false, "", " name"},      {"\tname", false, "", "\tname"},    {"", false, "", ""},
        {"\xE9t", false, "", "\xE9t"},      {"x\xE9", true, "x", "\xE9"},       {"$if", false, "", "$if"},
    };
    for (const Case& c : cases) {
        line(c.text);
        std::string out = "stale";
        EXPECT_EQ(eat_label(parser.get(), out), c.ok) << c.text;
        EXPECT_EQ(out, c.label) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
}

TEST_F(Scanner, Registers) {
    using Reader = bool (*)(Parser*, int&);
    struct Set {
        const char* name;
        Reader reader;
        std::vector<std::pair<const char*, int>> accepted;
    };
    const Set sets[] = {
        {"xysp", eat_xysp, {{"X", REG_X}, {"Y", REG_Y}, {"SP", REG_SP}, {"PC", REG_PC}}},
        {"abd", eat_abd, {{"A", REG_A}, {"B", REG_B}, {"D", REG_D}}},
        {"abdxysp",
         eat_abdxysp,
         {{"A", REG_A}, {"B", REG_B}, {"D", REG_D}, {"X", REG_X}, {"Y", REG_Y}, {"SP", REG_SP}, {"PC", REG_PC}}},
        {"abcdxysp",
         eat_abcdxysp,
         {{"A", REG_A},
          {"B", REG_B},
          {"CCR", REG_CCR},
          {"D", REG_D},
          {"X", REG_X},
          {"Y", REG_Y},
          {"SP", REG_SP},
          {"PC", REG_PC}}},
        {"abc", eat_abc, {{"A", REG_A}, {"B", REG_B}, {"CCR", REG_CCR}}},
        {"dxys", eat_dxys, {{"D", REG_D}, {"X", REG_X}, {"Y", REG_Y}, {"SP", REG_SP}}},
    };
    const char* all[] = {"A", "B", "CCR", "D", "X", "Y", "SP", "PC"};
    for (const Set& set : sets) {
        for (const char* name : all) {
            int code = 0;
            for (const auto& [accepted, c] : set.accepted)
                if (std::string(accepted) == name) code = c;
            // Upper case, lower case, blanks ahead, and something after the word.
            std::string lower = name;
            for (char& ch : lower) ch = static_cast<char>(ch + ('a' - 'A'));
            for (const std::string& text : {std::string(name), " \t" + lower + ",x", lower + "+", lower + " y"}) {
                line(text);
                int out = -1;
                const bool ok = set.reader(parser.get(), out);
                EXPECT_EQ(ok, code != 0) << set.name << " on \"" << text << '"';
                if (code) {
                    EXPECT_EQ(out, code) << set.name << " on \"" << text << '"';
                    EXPECT_EQ(rest(), text.substr(text.find_first_not_of(" \t") + std::string(name).size()))
                        << set.name << " on \"" << text << '"';
                } else {
                    EXPECT_EQ(out, -1) << set.name << " on \"" << text << '"';
                    EXPECT_EQ(rest(), text.substr(text.find_first_not_of(" \t"))) << set.name << " on \"" << text << '"';
                }
            }
        }
        // Longer words, partial names and empty runs are never registers.
        for (const char* text : {"SPX", "xy", "b1", "ccrx", "cc", "s", "p", "a.", "x_", "", " ", ",x", "#1"}) {
            line(text);
            int out = -1;
            EXPECT_FALSE(set.reader(parser.get(), out)) << set.name << " on \"" << text << '"';
            EXPECT_EQ(out, -1);
            EXPECT_EQ(parser->ptr, std::string(text).find_first_not_of(' ') == std::string::npos
                                       ? std::string(text).size()
                                       : std::string(text).find_first_not_of(' '))
                << set.name << " on \"" << text << '"';
        }
    }
    line("sp,x");
    int out = 0;
    ASSERT_TRUE(eat_xysp(parser.get(), out));
    EXPECT_EQ(out, REG_SP);
    EXPECT_EQ(rest(), ",x");
}

TEST_F(Scanner, SymbolExpr) {
    struct Case {
        const char* text;
        bool ok;
        const char* expr;
        const char* rest;
    };
    const Case cases[] = {
        {"a+-b c", true, "a+-b", " c"},    {"name+", true, "name+", ""},       {"a + b", true, "a", " + b"},
        {"a+ b", true, "a+", " b"},        {"  lab,x", true, "lab", ",x"},     {"tbl+2,x", true, "tbl+2", ",x"},
        {"9lives", true, "9lives", ""},    {"x.y_z-1", true, "x.y_z-1", ""},   {"a--", true, "a--", ""},
        {"a+b+c-d;c", true, "a+b+c-d", ";c"}, {"a*2", true, "a", "*2"},        {"+a", false, "keep", "+a"},
        {"", false, "keep", ""},           {"  ,x", false, "keep", ",x"},      {"#a", false, "keep", "#a"},
    };
    for (const Case& c : cases) {
        line(c.text);
        std::string out = "keep";
        EXPECT_EQ(eat_symbol_expr(parser.get(), out), c.ok) << c.text;
        EXPECT_EQ(out, c.expr) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
}

TEST_F(Scanner, StringLiteral) {
    struct Case {
        const char* text;
        const char* out;
        const char* rest;
    };
    const Case cases[] = {
        {"\"\"", "", ""},
        {"  \"hi there\" ,5", "hi there", " ,5"},
        {"\"a'b\"x", "a'b", "x"},
        {"\"tab\there\"", "tab\there", ""},
        {"\"\\\"", "\\", ""},  // no escapes: a backslash is a plain character
    };
    for (const Case& c : cases) {
        line(c.text);
        std::string out = "stale";
        EXPECT_TRUE(eat_string(parser.get(), out)) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
    }
    EXPECT_EQ(diagnostics(), "");

    line("  'x'");
    std::string untouched = "keep";
    EXPECT_FALSE(eat_string(parser.get(), untouched));
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(rest(), "'x'");
}

TEST_F(Scanner, UnterminatedString) {
    // Ends at a newline: the caret is on the opening quote, the scan stops at the newline.
    line("\tfcb \"abc\ndef");
    parser->ptr = 4;
    std::string out;
    EXPECT_TRUE(eat_string(parser.get(), out));
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(rest(), "\ndef");
    EXPECT_EQ(diagnostics(), "t.asm:7: Unterminated string\n\tfcb \"abc\ndef\n------------^\n");
    EXPECT_TRUE(sink.error_seen);

    // A ';' in the string cut the line first.
    line("  fcb \"ab;cd\"\n");
    std::optional<std::string> comment = split_comment(parser.get());
    ASSERT_TRUE(comment.has_value());
    EXPECT_EQ(*comment, "cd\"\n");
    parser->ptr = 5;
    EXPECT_TRUE(eat_string(parser.get(), out));
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(rest(), "");
    EXPECT_EQ(diagnostics(), caret_diag("Unterminated string", 6));

    line("\"");
    EXPECT_TRUE(eat_string(parser.get(), out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(rest(), "");
    EXPECT_EQ(diagnostics(), caret_diag("Unterminated string", 0));
}

TEST_F(Scanner, CharLiteral) {
    struct Case {
        std::string text;
        char out;
        std::string rest;
        std::string message;  // empty when none
    };
    const std::vector<Case> cases = {
        {"'A'", 'A', "", ""},
        {"  ';' x", ';', " x", ""},
        {"''", ' ', "", ""},
        {"''x", ' ', "x", ""},
        {"'AB' x", 'A', " x", "Expected since character in single quotes"},
        {"'hello',", 'h', ",", "Expected since character in single quotes"},
        {"'AB", 'A', "", "Unterminated character literal"},
        {"'", ' ', "", "Unterminated character literal"},
        {"'\n", ' ', "\n", "Unterminated character literal"},
        {"'ab\ncd'", 'a', "\ncd'", "Unterminated character literal"},
    };
    for (const Case& c : cases) {
        line(c.text);
        char out = '?';
        EXPECT_TRUE(eat_char_literal(parser.get(), out)) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
        EXPECT_EQ(rest(), c.rest) << c.text;
        const size_t quote = c.text.find('\'');
        EXPECT_EQ(diagnostics(), c.message.empty() ? "" : caret_diag(c.message, quote)) << c.text;
    }

    line(std::string("'\0'", 3));
    char out = '?';
    EXPECT_TRUE(eat_char_literal(parser.get(), out));
    EXPECT_NE(out, '\0');

    line(" \"A\"");
    out = '?';
    EXPECT_FALSE(eat_char_literal(parser.get(), out));
    EXPECT_EQ(out, '?');
    EXPECT_EQ(rest(), "\"A\"");
}

TEST_F(Scanner, SplitComment) {
    struct Case {
        const char* text;
        size_t ptr;
        const char* line;
        std::optional<std::string> comment;
    };
    const Case cases[] = {
        {"lda #1 ; set it\n", 0, "lda #1 ", std::string(" set it\n")},
        {"no comment\n", 0, "no comment", std::nullopt},
        {"no newline", 0, "no newline", std::nullopt},
        {"x\r\n", 0, "x\r", std::nullopt},
        {";", 0, "", std::string("")},
        {"fcb \"a;b\"\n", 0, "fcb \"a", std::string("b\"\n")},
        {"a\nb;c", 0, "a\nb", std::string("c")},
        {"ab;cd;ef", 3, "ab;cd", std::string("ef")},
    };
    for (const Case& c : cases) {
        line(c.text, c.ptr);
        EXPECT_EQ(split_comment(parser.get()), c.comment) << c.text;
        EXPECT_EQ(parser->buf, c.line) << c.text;
        EXPECT_EQ(parser->ptr, c.ptr) << c.text;
    }
}

TEST_F(Scanner, CaretLineColumns) {
    struct Case {
        std::string text;
        size_t ptr;
        size_t column;
    };
    const std::vector<Case> cases = {
        {"ldaa #1", 0, 0},
        {"ldaa #1", 5, 5},
        {"\tabcdef", 7, 14},
        {"\t\tq", 2, 16},
        {"ab\tc", 4, 9},
        {"1234567\tx", 8, 8},
        {"12345678\tx", 9, 16},
        {" \t \t", 4, 16},
        {"x", 1, 1},
        {std::string(999, 'z'), 999, 999},
    };
    for (const Case& c : cases) {
        line(c.text, c.ptr);
        parser_error(parser.get(), "Some message");
        EXPECT_EQ(diagnostics(), caret_diag("Some message", c.column)) << c.text;
        EXPECT_EQ(parser->ptr, c.ptr);
        EXPECT_EQ(parser->buf, c.text);
    }
    EXPECT_TRUE(sink.error_seen);
}

using ScannerDeath = Scanner;

TEST_F(ScannerDeath, MissingParserIsFatal) {
    EXPECT_DEATH(skip_space(nullptr), "parser");
}

}  // namespace
