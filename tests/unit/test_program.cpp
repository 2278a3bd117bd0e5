// The program image: location counter, emitting and patching, labels and
// references at the location counter, the per-address source map and the file
// list with its tokens.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "image/program.h"
#include "image/symtab.h"
#include "base/diag.h"

namespace {

class ProgramImage : public ::testing::Test {
protected:
    void SetUp() override {
        table = symtab_new(sink);
        image = program_new(table.get());
    }
    int used_count() const {
        int n = 0;
        for (uint8_t u : image->used) n += u;
        return n;
    }
    Diagnostics sink;
    std::unique_ptr<SymTab> table;
    std::unique_ptr<Program> image;
};

TEST_F(ProgramImage, NewImageIsEmpty) {
    EXPECT_EQ(program_pc(image.get()), 0);
    EXPECT_EQ(used_count(), 0);
    EXPECT_TRUE(image->files.empty());
    EXPECT_EQ(image->symtab, table.get());
    EXPECT_EQ(program_s19_text(image.get()), "S9030000FC\n");
}

TEST_F(ProgramImage, LocationCounterWrapsModulo65536) {
    program_set_pc(image.get(), 0x12345);
    EXPECT_EQ(program_pc(image.get()), 0x2345);

    program_set_pc(image.get(), 0xFFFF);
    program_emit_byte(image.get(), 0x5A);
    EXPECT_EQ(program_pc(image.get()), 0x0000);
    program_emit_byte(image.get(), 0x6B);
    EXPECT_EQ(program_byte_at(image.get(), 0xFFFF), 0x5A);
    EXPECT_EQ(program_byte_at(image.get(), 0x0000), 0x6B);
    EXPECT_EQ(image->used[0xFFFF], 1);
    EXPECT_EQ(image->used[0x0000], 1);
    EXPECT_EQ(program_pc(image.get()), 1);

    // A word straddling the top of memory continues at address 0.
    program_set_pc(image.get(), 0xFFFF);
    program_emit_word(image.get(), 0xBEEF);
    EXPECT_EQ(program_byte_at(image.get(), 0xFFFF), 0xBE);
    EXPECT_EQ(program_byte_at(image.get(), 0x0000), 0xEF);
}

TEST_F(ProgramImage, AdvanceMovesWithoutMarkingUsed) {
    program_set_pc(image.get(), 0x1000);
    program_advance_pc(image.get(), 16);
    EXPECT_EQ(program_pc(image.get()), 0x1010);
    EXPECT_EQ(used_count(), 0);
    EXPECT_EQ(program_s19_text(image.get()), "S9030000FC\n");

    program_advance_pc(image.get(), 0xFFFF - 0x1010 + 3);  // past the top: wraps to 2
    EXPECT_EQ(program_pc(image.get()), 2);
    program_advance_pc(image.get(), -3);
    EXPECT_EQ(program_pc(image.get()), 0xFFFF);
}

TEST_F(ProgramImage, EmittersStoreLowBitsBigEndianWithoutTerminator) {
    program_set_pc(image.get(), 0x2000);
    program_emit_byte(image.get(), 0x1FF);
    program_emit_byte(image.get(), -2);
    program_emit_word(image.get(), 0x1234);
    program_emit_word(image.get(), -1);
    program_emit_word(image.get(), 0x56789A);
    program_emit_string(image.get(), "Hi");
    program_emit_string(image.get(), "");
    const uint8_t expected[] = {0xFF, 0xFE, 0x12, 0x34, 0xFF, 0xFF, 0x78, 0x9A, 'H', 'i'};
    for (size_t i = 0; i < sizeof expected; i++) {
        EXPECT_EQ(program_byte_at(image.get(), 0x2000 + i), expected[i]) << "offset " << i;
        EXPECT_EQ(image->used[0x2000 + i], 1) << "offset " << i;
    }
    EXPECT_EQ(program_pc(image.get()), 0x2000 + sizeof expected);
    EXPECT_EQ(image->used[0x2000 + sizeof expected], 0);
    EXPECT_EQ(used_count(), static_cast<int>(sizeof expected));
}

TEST_F(ProgramImage, EmittingOverAByteReplacesIt) {
    program_set_pc(image.get(), 0x10);
    program_emit_byte(image.get(), 1);
    program_set_pc(image.get(), 0x10);
    program_emit_byte(image.get(), 2);
    EXPECT_EQ(program_byte_at(image.get(), 0x10), 2);
    EXPECT_EQ(used_count(), 1);
}

TEST_F(ProgramImage, PatchMarksUsedAndLeavesPc) {
    program_set_pc(image.get(), 0x4000);
    program_patch_byte(image.get(), 0x1C000, 0x1AB);  // address and byte both reduced
    EXPECT_EQ(program_pc(image.get()), 0x4000);
    EXPECT_EQ(program_byte_at(image.get(), 0xC000), 0xAB);
    EXPECT_EQ(image->used[0xC000], 1);
    EXPECT_EQ(program_s19_text(image.get()), "S104C000AB90\nS9030000FC\n");
}

TEST_F(ProgramImage, LabelValueIsDecimalPc) {
    struct Case {
        uint32_t pc;
        const char* name;
        const char* text;
    };
    const Case cases[] = {{0x0800, "start", "2048"}, {0x0000, "zero", "0"}, {0xFFFF, "top", "65535"},
                          {0x1000, "tbl", "4096"}};
    for (const Case& c : cases) {
        program_set_pc(image.get(), c.pc);
        program_define_label(image.get(), c.name, 7, "prog.asm");
        Symbol* s = symtab_find(table.get(), c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->kind, SYM_LABEL);
        ASSERT_TRUE(s->value.has_value());
        EXPECT_EQ(*s->value, c.text);
        EXPECT_EQ(s->line, 7);
        EXPECT_EQ(s->file, std::optional<std::string>("prog.asm"));
    }
    EXPECT_EQ(used_count(), 0);
}

TEST_F(ProgramImage, ReferencesRecordThePcAndTheirType) {
    program_set_pc(image.get(), 0x3001);
    program_reference_byte(image.get(), "b", 3, "x.asm");
    program_set_pc(image.get(), 0x3002);
    program_reference_word(image.get(), "w", 4, "y.asm");
    Symbol* b = symtab_find(table.get(), "b");
    Symbol* w = symtab_find(table.get(), "w");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(b->kind, SYM_UNDEFINED);
    ASSERT_EQ(b->refs.size(), 1u);
    ASSERT_EQ(w->refs.size(), 1u);
    EXPECT_EQ(b->refs[0].address, 0x3001);
    EXPECT_EQ(b->refs[0].type, REF_BYTE);
    EXPECT_EQ(b->refs[0].line, 3);
    EXPECT_EQ(*b->refs[0].file, "x.asm");
    EXPECT_EQ(w->refs[0].address, 0x3002);
    EXPECT_EQ(w->refs[0].type, REF_WORD);
    EXPECT_EQ(*w->refs[0].file, "y.asm");
    EXPECT_EQ(program_pc(image.get()), 0x3002);
    EXPECT_EQ(used_count(), 0);
}

TEST_F(ProgramImage, NoteSourceNumbersFilesOnce) {
    const char* files[] = {"a.asm", "b.asm", "a.asm", "A.asm", "b.asm"};
    const uint8_t expected_filenum[] = {1, 2, 1, 3, 2};
    for (int i = 0; i < 5; i++) {
        program_set_pc(image.get(), 0x100 + i);
        program_note_source(image.get(), 10 + i, files[i], SRC_CODE);
    }
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(image->source_info[0x100 + i].filenum, expected_filenum[i]) << i;
        EXPECT_EQ(program_addr_to_line(image.get(), 0x100 + i), 10 + i);
        EXPECT_EQ(program_addr_to_kind(image.get(), 0x100 + i), SRC_CODE);
    }
    EXPECT_EQ(image->files.size(), 3u);
    // Entries made by noting carry token 0.
    EXPECT_EQ(program_get_file_token(image.get(), "a.asm"), 0);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 0x100), 0);
}

TEST_F(ProgramImage, NoteSourceWritesOnlyTheStartAndReducesFields) {
    program_set_pc(image.get(), 0x2000);
    program_note_source(image.get(), 70000, "big.asm", SRC_DATA);
    program_emit_word(image.get(), 0x1234);
    EXPECT_EQ(program_addr_to_line(image.get(), 0x2000), 70000 & 0xFFFF);
    EXPECT_EQ(program_addr_to_kind(image.get(), 0x2000), SRC_DATA);
    EXPECT_EQ(program_addr_to_line(image.get(), 0x2001), 0);
    EXPECT_EQ(program_addr_to_kind(image.get(), 0x2001), 0);
    EXPECT_EQ(image->source_info[0x2001].filenum, 0);
    // Address arguments are reduced modulo 65536.
    EXPECT_EQ(program_addr_to_line(image.get(), 0x12000), 70000 & 0xFFFF);
    EXPECT_EQ(program_addr_to_kind(image.get(), 0x32000), SRC_DATA);

    // A second note at the same address overwrites the record.
    program_set_pc(image.get(), 0x2000);
    program_note_source(image.get(), 5, "other.asm", SRC_CODE);
    EXPECT_EQ(program_addr_to_line(image.get(), 0x2000), 5);
    EXPECT_EQ(program_addr_to_kind(image.get(), 0x2000), SRC_CODE);
    EXPECT_EQ(image->source_info[0x2000].filenum, 2);
}

TEST_F(ProgramImage, FileNumbersAreStoredInEightBits) {
    for (int i = 1; i <= 257; i++) {
        program_set_pc(image.get(), static_cast<uint32_t>(i));
        program_set_file_token(image.get(), "f" + std::to_string(i), 1000 + i);
        program_note_source(image.get(), i, "f" + std::to_string(i), SRC_CODE);
    }
    EXPECT_EQ(image->source_info[255].filenum, 255);
    EXPECT_EQ(image->source_info[256].filenum, 0);
    EXPECT_EQ(image->source_info[257].filenum, 1);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 255), 1255);
    // File 256 looks like "nothing noted", file 257 like file 1.
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 256), 0);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 257), 1001);
}

TEST_F(ProgramImage, FileTokens) {
    program_set_pc(image.get(), 0x10);
    program_note_source(image.get(), 1, "main.asm", SRC_CODE);
    program_set_file_token(image.get(), "main.asm", 42);  // existing entry: token set, no new entry
    EXPECT_EQ(image->files.size(), 1u);
    EXPECT_EQ(program_get_file_token(image.get(), "main.asm"), 42);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 0x10), 42);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 0x11), 0);  // nothing noted there

    program_set_file_token(image.get(), "lib.asm", 7);  // new entry with the next number
    EXPECT_EQ(image->files.size(), 2u);
    EXPECT_EQ(program_get_file_token(image.get(), "lib.asm"), 7);
    program_set_pc(image.get(), 0x20);
    program_note_source(image.get(), 2, "lib.asm", SRC_CODE);
    EXPECT_EQ(image->source_info[0x20].filenum, 2);
    EXPECT_EQ(image->files.size(), 2u);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 0x20), 7);

    program_set_file_token(image.get(), "lib.asm", -5);
    EXPECT_EQ(program_addr_to_filetoken(image.get(), 0x20), -5);
    EXPECT_EQ(program_get_file_token(image.get(), "main.asm"), 42);
}

TEST_F(ProgramImage, ResetRestartsNumbering) {
    program_set_pc(image.get(), 0x10);
    program_note_source(image.get(), 3, "a.asm", SRC_CODE);
    program_note_source(image.get(), 3, "b.asm", SRC_CODE);
    program_emit_byte(image.get(), 1);
    program_reset(image.get());
    EXPECT_EQ(program_pc(image.get()), 0);
    EXPECT_EQ(image->used[0x10], 0);
    EXPECT_EQ(program_byte_at(image.get(), 0x10), 0);
    EXPECT_EQ(program_addr_to_line(image.get(), 0x10), 0);
    EXPECT_TRUE(image->files.empty());
    // The entry remembered before the reset must not be reused.
    program_note_source(image.get(), 4, "b.asm", SRC_CODE);
    EXPECT_EQ(image->source_info[0].filenum, 1);
    EXPECT_EQ(image->files.size(), 1u);
    program_note_source(image.get(), 4, "a.asm", SRC_CODE);
    EXPECT_EQ(image->source_info[0].filenum, 2);
}

TEST_F(ProgramImage, LineToAddr) {
    const uint32_t at[] = {0x1000, 0x1003, 0x8000};
    const int lines[] = {12, 13, 12};
    for (int i = 0; i < 3; i++) {
        program_set_pc(image.get(), at[i]);
        program_note_source(image.get(), lines[i], i == 2 ? "other.asm" : "a.asm", SRC_CODE);
    }
    EXPECT_EQ(program_line_to_addr(image.get(), 12, 0), 0x1000);
    EXPECT_EQ(program_line_to_addr(image.get(), 12, 0x1000), 0x1000);
    EXPECT_EQ(program_line_to_addr(image.get(), 12, 0x1001), 0x8000);  // file not compared
    EXPECT_EQ(program_line_to_addr(image.get(), 13, 0), 0x1003);
    EXPECT_EQ(program_line_to_addr(image.get(), 12, 0x8001), -1);
    EXPECT_EQ(program_line_to_addr(image.get(), 99, 0), -1);
    EXPECT_EQ(program_line_to_addr(image.get(), 12, 0xFFFF), -1);
    // Addresses with no record hold line 0.
    EXPECT_EQ(program_line_to_addr(image.get(), 0, 0x1000), 0x1001);

    program_set_pc(image.get(), 0xFFFF);
    program_note_source(image.get(), 77, "a.asm", SRC_DATA);
    EXPECT_EQ(program_line_to_addr(image.get(), 77, 0), 0xFFFF);
    EXPECT_EQ(program_line_to_addr(image.get(), 77, 0xFFFF), 0xFFFF);
}

using ProgramImageDeath = ProgramImage;

TEST_F(ProgramImageDeath, UnknownFileTokenIsFatal) {
    program_set_file_token(image.get(), "known.asm", 1);
    EXPECT_DEATH(program_get_file_token(image.get(), "Known.asm"), "program_get_file_token\\.\\.\\. file does not exist\\.");
}

TEST_F(ProgramImageDeath, UnknownFileNumberIsFatal) {
    program_note_source(image.get(), 1, "a.asm", SRC_CODE);
    image->source_info[0x40].filenum = 9;  // a record no entry owns
    EXPECT_DEATH(program_addr_to_filetoken(image.get(), 0x40), "Cannot find file for filenum\\.");
}

}  // namespace
