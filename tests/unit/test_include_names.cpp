// Include names as Windows projects write them, the old trailing comment
// after an #include, and a DOS end-of-file byte, end to end over real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "test_source_fixture.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

class IncludeNames : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/include_names_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "proj" / "src" / "sub");
        fs::create_directories(root / "proj" / "inc" / "SUB");
    }
    void TearDown() override { fs::remove_all(root); }
    RunResult run(const std::vector<std::string>& args, const fs::path& cwd) {
        return run_assembler({.args = args, .cwd = cwd});
    }
    // The S1 records' data bytes, in hex, of the run's image.
    static std::string image(const fs::path& s19) {
        std::string bytes;
        std::istringstream records(read_file(s19));
        for (std::string line; std::getline(records, line);)
            if (line.rfind("S1", 0) == 0 && line.size() > 10) bytes += line.substr(8, line.size() - 10);
        return bytes;
    }
    static std::string without_count(const std::string& err) {
        return std::regex_replace(err, std::regex("cpu12asm: [0-9]+ (error|warning)[^\n]*\n"), "");
    }
    fs::path root;
};

// Each way a name is found, in the order of the search: '\' as a folder
// separator, the source's folder, the last part of a name with a drive or
// folders (warned), a name in other letter case (warned), <name> in -I first.
TEST_F(IncludeNames, WindowsNamesAreFound) {
    const fs::path proj = root / "proj";
    write_file(proj / "src" / "sub" / "x.inc", "A1 equ 1\n");
    write_file(proj / "inc" / "reg9s12.h", "A2 equ 2\n");
    write_file(proj / "src" / "Local.INC", "A3 equ 3\n");
    write_file(proj / "inc" / "ang.h", "A4 equ 4\n");
    write_file(proj / "ang.h", "A4 equ 9\n");                // <ang.h> takes the -I folder's
    write_file(proj / "src" / "near.inc", "A5 equ 5\n");     // in the source's folder only
    write_file(proj / "inc" / "SUB" / "Deep.h", "A6 equ 6\n");
    write_file(proj / "src" / "main.asm",
               "\torg $1000\n"
               "\tinclude \"sub\\x.inc\"\n"
               "#include C:\\Dragon12P\\Examples\\reg9s12.h\n"
               "\tinclude \"local.inc\"\n"
               "#include <ang.h>\n"
               "$include near.inc\n"
               "\tinclude \"sub\\deep.h\"\n"
               "\tinclude \"nothere\\none.h\"\n"
               "\tfcb A1,A2,A3,A4,A5,A6\n");
    RunResult r = run({"-I", "inc", "src/main.asm"}, proj);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(without_count(r.err),
              "src/main.asm:3: Warning: C:\\Dragon12P\\Examples\\reg9s12.h not found; using inc/reg9s12.h\n"
              "src/main.asm:4: Warning: local.inc not found; using src/Local.INC\n"
              "src/main.asm:7: Warning: sub\\deep.h not found; using inc/SUB/Deep.h\n"
              "src/main.asm:8: Cannot open include file \"nothere\\none.h\": No such file or directory "
              "(searched: ., inc, src/)\n");
    EXPECT_EQ(image(proj / "src" / "main.s19"), "010203040506");
}

// A name found as written keeps the file it always named, before any other
// place; a directory found as written is still reported as one.
TEST_F(IncludeNames, NameAsWrittenComesFirst) {
    const fs::path proj = root / "proj";
    write_file(proj / "v.inc", "V equ 1\n");
    write_file(proj / "inc" / "v.inc", "V equ 2\n");
    write_file(proj / "src" / "v.inc", "V equ 3\n");
    fs::create_directories(proj / "src" / "d.inc");
    write_file(proj / "inc" / "d.inc", "D equ 4\n");
    write_file(proj / "src" / "main.asm", "\tinclude \"v.inc\"\n\tinclude \"src/d.inc\"\n\tfcb V\n");
    RunResult r = run({"-I", "inc", "src/main.asm"}, proj);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(without_count(r.err), "src/main.asm:2: Cannot open include file \"src/d.inc\": Is a directory\n");
    EXPECT_EQ(image(proj / "src" / "main.s19"), "01");
}

// The old trailing comment after #include and the reader's other words; a
// run of Ctrl-Z bytes that ends a file ends it, silently, in an include and
// in the source, after a line end or right after the last line's text.
TEST_F(IncludeNames, TrailingCommentAndDosEndOfFile) {
    const fs::path proj = root / "proj";
    write_file(proj / "regs.inc", "R1 equ $11\r\n\x1a");
    write_file(proj / "more.inc", "R2 equ $22\x1a\x1a");
    write_file(proj / "main.asm",
               "#include \"regs.inc\" *registers\n"
               "#include more.inc *more\n"
               "#ifdef NONE *c\n"
               "\tswi\n"
               "#endif *c\n"
               "\tfcb R1,R2\r\n"
               "\tnop\x1a");
    RunResult r = run({"main.asm"}, proj);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(image(proj / "main.s19"), "1122A7");
    // A Ctrl-Z inside a file is a character like any other.
    write_file(proj / "mid.asm", "\tnop\n\x1a\n\tnop\n");
    r = run({"mid.asm"}, proj);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("mid.asm:2: "), std::string::npos) << r.err;
}

// Supplied texts: a trailing run of Ctrl-Z ends the text, in an include
// and in the source, whatever line end stands before it; a name is looked
// for among the texts with '\' as '/', then in the source's folder and by
// its last part (warned); each text is asked for once when found as written.
class SuppliedNames : public SourceTest {};

TEST_F(SuppliedNames, DosEndOfFileAndNames) {
    const Files files{{"src/main.asm", "one\n$include sub\\a.inc\ninclude \"C:\\x\\b.inc\"\ntwo\r\x1a\x1a"},
                      {"sub/a.inc", "a\x1a"},
                      {"src/b.inc", "b\r\n\x1a"}};
    const std::vector<Line> expected = {{"src/main.asm", 1, "one\n"}, {"sub/a.inc", 1, "a"},
                                        {"src/b.inc", 1, "b\n"},       {"src/main.asm", 4, "two\n"}};
    EXPECT_EQ(read(files, "src/main.asm"), expected);
    EXPECT_EQ(diagnostics, "src/main.asm:3: Warning: C:\\x\\b.inc not found; using src/b.inc\n");
}

}  // namespace
