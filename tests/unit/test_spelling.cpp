// Spelling suggestions: the bounded edit distance (its band and its early
// end are where faults would hide) and the words a suggestion names.
#include <gtest/gtest.h>

#include <string>

#include "syntax/spelling.h"

TEST(Spelling, EditDistanceWithinTwo) {
    struct Case {
        std::string a;
        std::string b;
        bool ignore_case;
        int distance;
    };
    const Case cases[] = {
        {"ldaa", "ldaa", false, 0}, {"lddaa", "ldaa", false, 1}, {"lda", "ldaa", false, 1},
        {"ldab", "ldaa", false, 1}, {"lada", "ldaa", false, 1},  {"dlaa", "ldaa", false, 1},
        {"LDAA", "ldaa", true, 0},  {"LDAA", "ldaa", false, 3},  {"ladb", "ldaa", false, 2},
        {"", "ab", false, 2},       {"", "abc", false, 3},       {"abc", "", false, 3},
        {"abcdef", "abc", false, 3}, {"xyzw", "ldaa", false, 3}, {"aldaa", "ldaab", false, 2},
        // Far apart early: the band runs out before the end of the words.
        {"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqldaa", "ldaaqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", false, 3},
        {std::string(5000, 'a'), std::string(4999, 'a') + "b", false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edit_distance_within_two(c.a, c.b, c.ignore_case), c.distance) << c.a << " / " << c.b;
}

TEST(Spelling, SuggestionsNameTheNearestWordsOnly) {
    SpellingMemory memory;
    EXPECT_EQ(spelling_suggestion("lddaa", nullptr, memory), " (did you mean ldaa?)");
    EXPECT_EQ(spelling_suggestion("ldaaa", nullptr, memory), " (did you mean ldaa?)");
    EXPECT_EQ(spelling_suggestion("Fdbb", nullptr, memory), " (did you mean fdb?)");
    EXPECT_EQ(spelling_suggestion("orgg", nullptr, memory), " (did you mean org?)");
    EXPECT_EQ(spelling_suggestion("foo", nullptr, memory), "");  // short: two edits are too many
    EXPECT_EQ(spelling_suggestion("zzzzzz", nullptr, memory), "");
    // Ties: three at most, in order.
    EXPECT_EQ(spelling_suggestion("ldz", nullptr, memory), " (did you mean lda, ldb or ldd?)");
    EXPECT_EQ(spelling_suggestion("bsett", nullptr, memory), " (did you mean bset?)");
}
