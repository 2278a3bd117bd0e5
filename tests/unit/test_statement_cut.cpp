// Where a statement ends: its comment (the first ';' outside closed quotes) or
// its newline, for lines of every length around the widths the cut is
// searched in, with the ';' and the newline at every place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/program.h"
#include "app/driver.h"
#include "test_util.h"

namespace {

struct Assembled {
    std::vector<int> bytes;  // from address 0 to the location counter
    std::string diagnostics;
};

Assembled assemble_text(const std::string& text) {
    std::FILE* capture = std::tmpfile();
    EXPECT_NE(capture, nullptr);
    Assembled out;
    if (!capture) return out;
    Assembly assembly(capture);
    const std::string name = "cut.asm";
    driver_assemble(assembly, {name},
                    [&](const std::string& requested) -> const std::string* { return requested == name ? &text : nullptr; });
    for (uint32_t a = 0; a < program_pc(assembly.program.get()); a++)
        out.bytes.push_back(program_byte_at(assembly.program.get(), a));
    out.diagnostics = read_stream(capture);
    std::fclose(capture);
    return out;
}

// "\tfcb 1,1,...": `count` items.
std::string byte_list(size_t count) {
    std::string line = "\tfcb 1";
    for (size_t i = 1; i < count; i++) line += ",1";
    return line;
}

TEST(StatementCut, ListsOfEveryLengthWithAndWithoutComment) {
    for (size_t count = 1; count <= 20; count++) {
        const std::vector<int> expected(count, 1);
        // The comment right after the statement, after blanks, and none at
        // all; the cut falls at every offset from 8 to 49. A word after the
        // list is reported with the statement as cut, which shows the cut.
        for (const std::string tail : {"", ";2,3", " ; 2,3", "   ;", "\t;;;"}) {
            for (const std::string end : {"\n", ""}) {
                const std::string statement = byte_list(count) + " x" + tail.substr(0, tail.find(';'));
                const std::string line = byte_list(count) + " x" + tail + end;
                // The list with the word after it errs and emits nothing; without the word it emits its bytes.
                const Assembled got = assemble_text(line);
                EXPECT_TRUE(got.bytes.empty()) << '"' << line << '"';
                EXPECT_EQ(got.diagnostics.rfind("cut.asm:1: Unexpected text after the statement: x\n" + statement + "\n-", 0),
                          0u)
                    << '"' << line << "\"\n" << got.diagnostics;
                const std::string clean = byte_list(count) + tail + end;
                EXPECT_EQ(assemble_text(clean).bytes, expected) << '"' << clean << '"';
            }
        }
    }
}

TEST(StatementCut, SemicolonsInQuotesAndAfterThem) {
    struct Case {
        std::string line;
        std::vector<int> bytes;
    };
    const std::vector<Case> cases = {
        {"\tfcb ';'\n", {0x3B}},
        {"\tfcb ';',2\n", {0x3B, 2}},
        {"\tfcb 1,';',2 ; a comment that is long\n", {1, 0x3B, 2}},
        {"\tfcb \"a;b\",3\n", {'a', ';', 'b', 3}},
        {"\tfcb \"a;b\",3,4,5,6,7,8,9 ; x\n", {'a', ';', 'b', 3, 4, 5, 6, 7, 8, 9}},
        {"\tfcc /;;/\n", {';', ';'}},
        {"\tfcc /x;y/ ; and a comment\n", {'x', ';', 'y'}},
        {"lbl:\tfcc \";\"\n", {';'}},
        {"\tldaa #';'\n", {0x86, 0x3B}},
        {"\tldaa #';' ; the same, now with a comment\n", {0x86, 0x3B}},
    };
    for (const Case& c : cases) {
        const Assembled got = assemble_text(c.line);
        EXPECT_EQ(got.bytes, c.bytes) << c.line;
        EXPECT_EQ(got.diagnostics, "") << c.line;
    }
}

}  // namespace
