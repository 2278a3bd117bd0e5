// The symbol table: definition and redefinition, references, the symbol
// diagnostic and the byte-exact listing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "image/program.h"
#include "image/symtab.h"
#include "app/driver.h"
#include "test_diag_fixture.h"
#include "test_util.h"

namespace {

class SymbolTable : public CapturedDiagnostics {
protected:
    void SetUp() override {
        CapturedDiagnostics::SetUp();
        table = symtab_new(sink);
    }
    std::string diagnostics() { return read_stream(diag); }
    std::string listing() {
        std::FILE* f = std::tmpfile();
        symtab_print(table.get(), f);
        std::string text = read_stream(f);
        std::fclose(f);
        return text;
    }
    std::unique_ptr<SymTab> table;
};

TEST_F(SymbolTable, ListingIsNewestFirstAndByteExact) {
    symtab_add(table.get(), "DEBUG", std::nullopt, SYM_TRUE, 1, "prog.asm");
    symtab_add(table.get(), "loop", "4099", SYM_LABEL, 7, "prog.asm");
    symtab_reference(table.get(), "loop", 0x100A, REF_REL8, 12, "prog.asm");
    symtab_reference(table.get(), "nosuch", 0x1010, REF_WORD, 20, "prog.asm");
    symtab_add(table.get(), "NODEBUG", std::nullopt, SYM_FALSE, 2, "prog.asm");
    EXPECT_EQ(listing(),
              "NODEBUG              (            prog.asm:0002) = FALSE\n"
              "nosuch               (       <<undefined>>:0000) = <<undefined>>\n"
              "\t\tReferenced at prog.asm:20 (0x1010)\n"
              "loop                 (            prog.asm:0007) = 4099\n"
              "\t\tReferenced at prog.asm:12 (0x100A)\n"
              "DEBUG                (            prog.asm:0001) = TRUE\n");
    EXPECT_EQ(diagnostics(), "");
    EXPECT_FALSE(sink.error_seen);
}

TEST_F(SymbolTable, ReferencesAreNewestFirstWithReducedAddress) {
    symtab_add(table.get(), "tbl", "49152", SYM_LABEL, 3, "a.asm");
    symtab_reference(table.get(), "tbl", 0x1000, REF_WORD, 10, "a.asm");
    symtab_reference(table.get(), "tbl", 0x12345, REF_BYTE, 11, "inc/b.asm");
    symtab_reference(table.get(), "tbl", 0xFFFF, REF_REL9_BIT4, 12345, "a.asm");
    Symbol* s = symtab_find(table.get(), "tbl");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->refs.size(), 3u);
    for (const Reference& r : s->refs) EXPECT_EQ(r.offset, 0);
    EXPECT_EQ(listing(),
              "tbl                  (               a.asm:0003) = 49152\n"
              "\t\tReferenced at a.asm:12345 (0xFFFF)\n"
              "\t\tReferenced at inc/b.asm:11 (0x2345)\n"
              "\t\tReferenced at a.asm:10 (0x1000)\n");
}

TEST_F(SymbolTable, RedefinitionReportsAndTheNewDefinitionWins) {
    symtab_add(table.get(), "x", "4096", SYM_LABEL, 1, "a.asm");
    symtab_reference(table.get(), "x", 0x2000, REF_WORD, 2, "a.asm");
    symtab_add(table.get(), "y", "1", SYM_LABEL, 3, "a.asm");
    Symbol* again = symtab_add(table.get(), "x", "20", SYM_EQU, 5, "b.asm");
    EXPECT_EQ(diagnostics(), "b.asm:5: Redefinition of symbol: x\n");
    EXPECT_TRUE(sink.error_seen);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, symtab_find(table.get(), "x"));
    EXPECT_EQ(again->kind, SYM_EQU);
    EXPECT_EQ(again->value, std::optional<std::string>("20"));
    EXPECT_EQ(again->line, 5);
    EXPECT_EQ(again->file, std::optional<std::string>("b.asm"));
    // The symbol keeps its place (behind the newer y) and its reference.
    EXPECT_EQ(listing(),
              "y                    (               a.asm:0003) = 1\n"
              "x                    (               b.asm:0005) = 20\n"
              "\t\tReferenced at a.asm:2 (0x2000)\n");
}

TEST_F(SymbolTable, DefiningAnOnlyReferencedNameIsSilent) {
    symtab_reference(table.get(), "fwd", 0x1001, REF_REL8, 4, "a.asm");
    Symbol* undefined = symtab_find(table.get(), "fwd");
    ASSERT_NE(undefined, nullptr);
    EXPECT_EQ(undefined->kind, SYM_UNDEFINED);
    EXPECT_EQ(undefined->line, 0);
    EXPECT_FALSE(undefined->file.has_value());
    EXPECT_FALSE(undefined->value.has_value());

    symtab_add(table.get(), "mid", "2", SYM_LABEL, 5, "a.asm");
    Symbol* defined = symtab_add(table.get(), "fwd", "4200", SYM_LABEL, 9, "a.asm");
    EXPECT_EQ(defined, undefined);
    EXPECT_EQ(diagnostics(), "");
    EXPECT_FALSE(sink.error_seen);
    // Listed at the place of the early use, i.e. behind mid.
    EXPECT_EQ(listing(),
              "mid                  (               a.asm:0005) = 2\n"
              "fwd                  (               a.asm:0009) = 4200\n"
              "\t\tReferenced at a.asm:4 (0x1001)\n");
}

TEST_F(SymbolTable, NamesAreCaseSensitive) {
    symtab_add(table.get(), "loop", "1", SYM_LABEL, 1, "a.asm");
    symtab_add(table.get(), "Loop", "2", SYM_LABEL, 2, "a.asm");
    EXPECT_EQ(diagnostics(), "");
    EXPECT_EQ(symtab_find(table.get(), "LOOP"), nullptr);
    ASSERT_NE(symtab_find(table.get(), "Loop"), nullptr);
    EXPECT_EQ(symtab_find(table.get(), "Loop")->value, std::optional<std::string>("2"));
    EXPECT_EQ(symtab_find(table.get(), "loop")->value, std::optional<std::string>("1"));
}

TEST_F(SymbolTable, LongFieldsAreNotCut) {
    const std::string name = "a_rather_long_symbol_name_x";  // 27 characters
    const std::string file = "some/deep/dir/source_file.asm";  // 29 characters
    symtab_add(table.get(), name, "65535", SYM_LABEL, 123456, file);
    symtab_add(table.get(), "exactly_twenty_chars", "\"hi there\"", SYM_EQU, 0, "12345678901234567890");
    symtab_add(table.get(), "mac", "\tldaa #1\n\tnop\n", SYM_MACRO, 8, "m.asm");
    symtab_reference(table.get(), name, 0x0000, REF_WORD, 0, file);
    EXPECT_EQ(listing(),
              "mac                  (               m.asm:0008) = \tldaa #1\n\tnop\n\n"
              "exactly_twenty_chars (12345678901234567890:0000) = \"hi there\"\n"
              "a_rather_long_symbol_name_x (some/deep/dir/source_file.asm:123456) = 65535\n"
              "\t\tReferenced at some/deep/dir/source_file.asm:0 (0x0000)\n");
}

TEST_F(SymbolTable, SymbolErrorFormat) {
    Symbol* s = symtab_add(table.get(), "tbl+2", std::nullopt, SYM_UNDEFINED, 0, std::nullopt);
    symbol_error(sink, s, "Undefined symbol", 17, "dir/x.asm");
    EXPECT_EQ(diagnostics(), "dir/x.asm:17: Undefined symbol: tbl+2\n");
    EXPECT_TRUE(sink.error_seen);
}

TEST_F(SymbolTable, ValueTextsReadAsUnsignedBase0) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {{"4096", 4096}, {"0x1F", 31}, {"0X1f", 31}, {"010", 8}, {"0", 0},
                          {" 12abc", 12}, {"abc", 0}, {"-1", 0xFFFFFFFFu}, {"65535", 65535}};
    for (const Case& c : cases) EXPECT_EQ(symtab_value_number(c.text), c.value) << c.text;
}

TEST_F(SymbolTable, WriteSymCreatesTheListingFile) {
    char pattern[] = "/tmp/symtab_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    auto image = program_new(table.get());
    symtab_add(table.get(), "start", "256", SYM_LABEL, 1, "prog.asm");
    {
        std::ofstream old(dir / "prog.sym");
        old << "stale contents that must disappear\n";
    }
    EXPECT_TRUE(program_write_sym(image.get(), (dir / "prog.asm").string()));
    EXPECT_EQ(read_file(dir / "prog.sym"), "start                (            prog.asm:0001) = 256\n");
    EXPECT_EQ(diagnostics(), "");
    EXPECT_FALSE(sink.error_seen);

    // An empty table gives an empty file.
    auto empty_table = symtab_new(sink);
    auto empty_image = program_new(empty_table.get());
    EXPECT_TRUE(program_write_sym(empty_image.get(), (dir / "empty").string()));
    EXPECT_TRUE(std::filesystem::exists(dir / "empty.sym"));
    EXPECT_EQ(read_file(dir / "empty.sym"), "");

    std::filesystem::remove_all(dir);
}

TEST_F(SymbolTable, WriteSymFailures) {
    char pattern[] = "/tmp/symtab_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    auto image = program_new(table.get());
    symtab_add(table.get(), "start", "256", SYM_LABEL, 1, "prog.asm");

    const std::string missing = (dir / "nodir" / "prog.asm").string();
    EXPECT_FALSE(program_write_sym(image.get(), missing));
    EXPECT_EQ(diagnostics(), "cpu12asm: " + (dir / "nodir" / "prog.sym").string() + ": No such file or directory\n");
    EXPECT_TRUE(sink.error_seen);

    sink.error_seen = false;
    std::filesystem::create_symlink("/dev/full", dir / "full.sym");
    EXPECT_FALSE(program_write_sym(image.get(), (dir / "full.asm").string()));
    EXPECT_TRUE(sink.error_seen);
    std::string text = diagnostics();
    const std::string expected = "cpu12asm: " + (dir / "full.sym").string() + ": No space left on device\n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);

    std::filesystem::remove_all(dir);
}

using SymbolTableDeath = SymbolTable;

TEST_F(SymbolTableDeath, ReferenceTypeOutOfRangeIsFatal) {
    EXPECT_DEATH(symtab_reference(table.get(), "x", 0, static_cast<ReferenceType>(0), 1, "a.asm"), "\\(type >= 1\\) && \\(type <= 7\\)");
    EXPECT_DEATH(symtab_reference(table.get(), "x", 0, static_cast<ReferenceType>(8), 1, "a.asm"), "\\(type >= 1\\) && \\(type <= 7\\)");
}

TEST_F(SymbolTableDeath, MissingTableIsFatal) {
    EXPECT_DEATH(symtab_add(nullptr, "x", std::nullopt, SYM_LABEL, 1, "a.asm"), "symtab != 0 && name != 0");
}

}  // namespace
