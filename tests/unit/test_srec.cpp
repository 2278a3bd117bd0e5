// S-record output: grouping of used bytes into records, checksums, the
// terminator, the output file, and a cross-check with the srecord tools.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "encode/operand.h"
#include "image/program.h"
#include "image/symtab.h"
#include "app/driver.h"
#include "test_diag_fixture.h"
#include "test_util.h"

namespace {

class SRecords : public CapturedDiagnostics {
protected:
    void SetUp() override {
        CapturedDiagnostics::SetUp();
        table = symtab_new(sink);
        image = program_new(table.get());
        char pattern[] = "/tmp/srec_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        CapturedDiagnostics::TearDown();
        std::filesystem::remove_all(dir);
    }
    void emit_at(uint32_t address, const std::vector<int>& bytes) {
        program_set_pc(image.get(), address);
        for (int b : bytes) program_emit_byte(image.get(), b);
    }
    std::vector<int> run(int first, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; i++) v.push_back((first + i) & 0xFF);
        return v;
    }
    // The image of the worked example.
    void build_example() {
        emit_at(0x1000, {0x86, 0x41, 0x3F});
        emit_at(0xC000, run(0x10, 18));
        emit_at(0xFFFE, {0x12, 0x34});
    }
    std::string text() { return program_s19_text(image.get()); }

    std::unique_ptr<SymTab> table;
    std::unique_ptr<Program> image;
    std::filesystem::path dir;
};

TEST_F(SRecords, WorkedExample) {
    build_example();
    EXPECT_EQ(text(),
              "S106100086413FE3\n"
              "S113C000101112131415161718191A1B1C1D1E1FB4\n"
              "S105C0102021E9\n"
              "S105FFFE1234B7\n"
              "S9030000FC\n");
}

TEST_F(SRecords, Grouping) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, std::vector<int>>> emits;
        const char* expected;
    };
    const Case cases[] = {
        {"empty image", {}, "S9030000FC\n"},
        {"one zero byte at 0", {{0x0000, {0x00}}}, "S104000000FB\n"
                                                   "S9030000FC\n"},
        {"exactly 16 bytes, unaligned start",
         {{0x0123, run(0xF0, 16)}},
         "S1130123F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF50\n"
         "S9030000FC\n"},
        {"17 bytes: 16 and 1",
         {{0x2000, run(0, 17)}},
         "S1132000000102030405060708090A0B0C0D0E0F54\n"
         "S104201010BB\n"
         "S9030000FC\n"},
        {"top and bottom of memory are not joined",
         {{0xFFFF, {0xEE}}, {0x0000, {0x11}}},
         "S104000011EA\n"
         "S104FFFFEE0F\n"
         "S9030000FC\n"},
        {"one unused address splits a run",
         {{0x0800, {1, 2}}, {0x0803, {3}}},
         "S10508000102EF\n"
         "S104080303ED\n"
         "S9030000FC\n"},
        {"emitted backwards, written ascending",
         {{0x3000, {0xA0}}, {0x1000, {0xB0}}, {0x0FFF, {0xC0}}},
         "S1050FFFC0B07C\n"
         "S1043000A02B\n"
         "S9030000FC\n"},
    };
    for (const Case& c : cases) {
        auto fresh = program_new(table.get());
        for (const auto& [address, bytes] : c.emits) {
            program_set_pc(fresh.get(), address);
            for (int b : bytes) program_emit_byte(fresh.get(), b);
        }
        EXPECT_EQ(program_s19_text(fresh.get()), c.expected) << c.what;
    }
}

TEST_F(SRecords, GapsFromRmbAndPatchedBytes) {
    program_set_pc(image.get(), 0x1000);
    program_emit_byte(image.get(), 0x01);
    program_advance_pc(image.get(), 4);
    program_emit_byte(image.get(), PLACEHOLDER_BYTE);  // left unpatched after an error
    program_patch_byte(image.get(), 0x1001, 0x02);     // never emitted, but patched
    EXPECT_EQ(text(),
              "S10510000102E7\n"
              "S1041005AA3C\n"
              "S9030000FC\n");
}

TEST_F(SRecords, LongRunIsCutEvery16BytesFromItsStart) {
    emit_at(0x0007, run(0, 40));
    std::istringstream lines(text());
    std::vector<std::string> records;
    for (std::string line; std::getline(lines, line);) records.push_back(line);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].substr(0, 8), "S1130007");
    EXPECT_EQ(records[1].substr(0, 8), "S1130017");
    EXPECT_EQ(records[2].substr(0, 8), "S10B0027");
    EXPECT_EQ(records[3], "S9030000FC");
}

TEST_F(SRecords, WriteCreatesFileNamedAfterTheFirstSource) {
    build_example();
    {
        std::ofstream old(dir / "prog.s19");
        old << "old contents, longer than nothing at all, to be truncated\n";
    }
    EXPECT_TRUE(program_write_s19(image.get(), (dir / "prog.asm").string()));
    EXPECT_EQ(read_file(dir / "prog.s19"), text());
    EXPECT_EQ(read_stream(diag), "");
    EXPECT_FALSE(sink.error_seen);
}

TEST_F(SRecords, WriteFailuresAreReportedByName) {
    build_example();
    EXPECT_FALSE(program_write_s19(image.get(), (dir / "nodir" / "prog.asm").string()));
    EXPECT_EQ(read_stream(diag), "cpu12asm: " + (dir / "nodir" / "prog.s19").string() + ": No such file or directory\n");
    EXPECT_TRUE(sink.error_seen);

    sink.error_seen = false;
    std::filesystem::create_symlink("/dev/full", dir / "full.s19");
    EXPECT_FALSE(program_write_s19(image.get(), (dir / "full.asm").string()));
    EXPECT_TRUE(sink.error_seen);
    std::string all = read_stream(diag);
    const std::string expected = "cpu12asm: " + (dir / "full.s19").string() + ": No space left on device\n";
    ASSERT_GE(all.size(), expected.size());
    EXPECT_EQ(all.substr(all.size() - expected.size()), expected);
}

int run_command(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SRecords, SrecordToolsReadTheFileBack) {
    if (run_command("command -v srec_cat >/dev/null 2>&1 && command -v srec_info >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "srecord tools not installed";
    build_example();
    emit_at(0x0000, {0x00, 0xFF});
    emit_at(0x4000, run(0x80, 100));
    program_set_pc(image.get(), 0x4080);
    program_advance_pc(image.get(), 3);
    program_emit_word(image.get(), 0xCAFE);
    ASSERT_TRUE(program_write_s19(image.get(), (dir / "img.asm").string()));

    const std::string s19 = (dir / "img.s19").string();
    const std::string info = (dir / "info.txt").string();
    // srec_info rejects any record whose checksum or count is wrong.
    ASSERT_EQ(run_command("srec_info '" + s19 + "' >'" + info + "' 2>&1"), 0) << read_file(info);
    const std::string ranges = read_file(info);
    for (const char* range : {"0000 - 0001", "1000 - 1002", "4000 - 4063", "4083 - 4084", "C000 - C011",
                              "FFFE - FFFF"})
        EXPECT_NE(ranges.find(range), std::string::npos) << range << " missing in:\n" << ranges;

    const std::string bin = (dir / "img.bin").string();
    ASSERT_EQ(run_command("srec_cat '" + s19 + "' -o '" + bin + "' -binary 2>/dev/null"), 0);
    std::string bytes = read_file(bin);
    ASSERT_LE(bytes.size(), 65536u);
    bytes.resize(65536, '\0');
    for (uint32_t a = 0; a <= 0xFFFF; a++)
        ASSERT_EQ(static_cast<uint8_t>(bytes[a]), image->used[a] ? image->image[a] : 0) << "address " << a;
}

}  // namespace
