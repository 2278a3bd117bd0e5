// A symbol's compact fields: the file name handle read as an optional, and the
// reference list growing in an arena.
#include <gtest/gtest.h>

#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "image/symtab.h"

namespace {

TEST(FileName, ComparesAsAnOptionalBothWays) {
    const std::string prog = "prog.asm";
    const FileName none;
    const FileName some(&prog);
    EXPECT_FALSE(none.has_value());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_TRUE(some.has_value());
    EXPECT_EQ(some->size(), 8u);
    struct Case {
        const FileName& name;
        std::optional<std::string> other;
        bool equal;
    };
    const Case cases[] = {
        {none, std::nullopt, true},
        {none, std::string(), false},
        {some, std::nullopt, false},
        {some, std::string("prog.asm"), true},
        {some, std::string("prog.as"), false},
        {some, std::string("prog.asm2"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name == c.other, c.equal) << (c.other ? *c.other : "none");
        EXPECT_EQ(c.other == c.name, c.equal) << (c.other ? *c.other : "none");
        EXPECT_EQ(c.name != c.other, !c.equal) << (c.other ? *c.other : "none");
    }
}

Reference numbered(int32_t n) {
    Reference reference;
    reference.address = static_cast<uint16_t>(n);
    reference.line = n;
    return reference;
}

// Two lists growing in turn in one arena keep every reference, in order,
// through each growth; after clear a list fills again from the front.
TEST(ReferenceList, GrowsInTheArenaKeepingOrder) {
    std::pmr::monotonic_buffer_resource arena;
    ReferenceList a, b;
    EXPECT_TRUE(a.empty());
    for (int32_t n = 0; n < 1000; n++) {
        a.push_back(numbered(n), arena);
        if (n % 3 == 0) b.push_back(numbered(-n), arena);
        ASSERT_EQ(a.back().line, n);
    }
    ASSERT_EQ(a.size(), 1000u);
    ASSERT_EQ(b.size(), 334u);
    for (size_t i = 0; i < a.size(); i++) ASSERT_EQ(a[i].line, static_cast<int32_t>(i));
    int32_t expected = 999;
    for (auto it = a.rbegin(); it != a.rend(); ++it) ASSERT_EQ(it->line, expected--);
    expected = 0;
    for (const Reference& r : b) {
        ASSERT_EQ(r.line, expected);
        expected -= 3;
    }
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.begin(), a.end());
    a.push_back(numbered(7), arena);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].line, 7);
    EXPECT_EQ(b.back().line, -999);
}

}  // namespace
