// A symbol table made from a list of definitions, with its diagnostics
// thrown away, for the substitution tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/symtab.h"

struct Def {
    std::string name;
    int32_t kind;
    std::string value;
};

class SubstituteTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = std::fopen("/dev/null", "w");
        diagnostics.stream = sink;
    }
    void TearDown() override { std::fclose(sink); }
    std::unique_ptr<SymTab> table_of(const std::vector<Def>& defs) {
        auto table = symtab_new(diagnostics);
        for (const Def& d : defs) {
            std::optional<std::string> value;
            if (d.kind == SYM_EQU || d.kind == SYM_MACRO || d.kind == SYM_LABEL) value = d.value;
            symtab_add(table.get(), d.name, value, d.kind, 1, std::string("t.asm"));
        }
        return table;
    }
    std::FILE* sink = nullptr;
    Diagnostics diagnostics;
};
