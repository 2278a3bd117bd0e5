// Substitution of a line given as a view: the same text as symtab_substitute,
// whether the line is scanned where it is (with word characters right after
// it, which must not count) or over a copy, and a status that tells the truth
// about what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "image/symtab.h"
#include "app/driver.h"
#include "expand/substitute.h"
#include "test_substitute_fixture.h"

namespace {

struct Case {
    const char* what;
    std::vector<Def> defs;  // oldest first
    std::string line;
};

using SubstituteLine = SubstituteTest;

TEST_F(SubstituteLine, AgreesWithSubstitutionInPlaceWhateverFollowsTheLine) {
    const std::string name20 = "PORT_ABCDEFGHIJKLMNO";  // longer than a block of 16
    const std::vector<Case> cases = {
        {"no symbols", {}, "  ldaa X\n"},
        {"no equ or macro", {{"X", SYM_LABEL, "5"}}, "  ldaa X\n"},
        {"equ inside", {{"PORT", SYM_EQU, "$10"}}, "  ldaa PORT,x\n"},
        {"equ of one character last, no newline", {{"X", SYM_EQU, "5"}}, "  ldaa X"},
        {"equ last on a line of 16", {{"PORTAB_XY", SYM_EQU, "1"}}, "  ldaa PORTAB_XY"},
        {"long equ last, no newline", {{name20, SYM_EQU, "7"}}, "  ldaa " + name20},
        {"long equ across a block", {{name20, SYM_EQU, "7"}}, "  ldaa #" + name20 + "+1\n"},
        {"only a longer name is defined", {{"PORTX", SYM_EQU, "1"}, {"X", SYM_EQU, "2"}}, "  ldaa PORT"},
        {"a name of two characters last", {{"AB", SYM_EQU, "9"}}, " ldd AB"},
        {"several equs", {{"A", SYM_EQU, "1"}, {"BB", SYM_EQU, "22"}}, " movb A,BB ; A\n"},
        {"value that an older equ rewrites", {{"A", SYM_EQU, "1"}, {"B", SYM_EQU, "A+A"}}, "  ldd #B\n"},
        {"equ at the front", {{"LBL", SYM_EQU, "x"}}, "LBL nop\n"},
        {"macro at the front", {{"M", SYM_MACRO, "nop\nnop %1\n"}}, "  M 3\n"},
        {"macro past the front", {{"M", SYM_MACRO, "nop\n"}}, "  ldaa M\n"},
        {"macro with another name", {{"m+", SYM_MACRO, "odd %1\n"}}, " m+ 5\n"},
        {"equ value with a newline", {{"E", SYM_EQU, "1\nnop"}}, "  ldaa E\n"},
        {"a name the index cannot follow", {{"A", SYM_EQU, "1"}, {"@q", SYM_EQU, "2"}}, " ldaa A+@q\n"},
        {"empty line", {{"A", SYM_EQU, "1"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool slack : {false, true}) {
            SCOPED_TRACE(slack ? "in place" : "copied");
            auto table = table_of(c.defs);
            std::string expected = c.line;
            table->expansion_count = 3;
            ASSERT_TRUE(symtab_substitute(table.get(), expected));
            const int expansions = table->expansion_count;

            // The line in a longer text that goes on with a word character:
            // counted, it would make "X" into "XX" and "PORT" into "PORTX".
            table = table_of(c.defs);
            table->expansion_count = 3;
            const std::string text = c.line + "X" + std::string(SUBST_LINE_SLACK, ' ');
            std::string out = "old contents";
            const LineSubst status =
                symtab_substitute_line(table.get(), std::string_view(text.data(), c.line.size()), slack, out);
            ASSERT_NE(status, LineSubst::ENDLESS);
            EXPECT_EQ(out, expected);
            EXPECT_EQ(table->expansion_count, expansions);
            const auto newlines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
            if (status == LineSubst::SAME) {
                EXPECT_EQ(out, c.line);
            }
            if (status == LineSubst::REWRITTEN) {
                EXPECT_EQ(newlines(out), newlines(c.line));
            }
        }
    }
}

TEST_F(SubstituteLine, EndlessExpansionIsReportedAndLeavesTheCounter) {
    const std::vector<std::pair<std::vector<Def>, std::string>> endless = {
        {{{"M", SYM_MACRO, "M\n"}}, " M\n"},
        {{{"E", SYM_EQU, std::string(300000, 'x')}}, " E E E E\n"},
        {{{"A", SYM_EQU, std::string(300000, 'x')}, {"B", SYM_EQU, "A A A A"}}, " ldd B\n"},
    };
    for (const auto& [defs, line] : endless) {
        auto table = table_of(defs);
        table->expansion_count = 5;
        std::string out;
        EXPECT_EQ(symtab_substitute_line(table.get(), line, false, out), LineSubst::ENDLESS) << line;
        EXPECT_EQ(table->expansion_count, 5);
    }
}

}  // namespace
