#include <gtest/gtest.h>

#include "encode/assemble.h"

TEST(Smoke, LookupFindsFirstAndLast) {
    EXPECT_NE(mnemonic_lookup("aba"), nullptr);
    EXPECT_NE(mnemonic_lookup("XGDY"), nullptr);
}
