// The order diagnostics are written in: the order the run read the lines they
// name, whenever they were found, with notes kept beside what they explain.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/diag.h"
#include "test_diag_fixture.h"
#include "test_util.h"

namespace {

class OrderedDiagnostics : public CapturedDiagnostics {
protected:
    void SetUp() override {
        CapturedDiagnostics::SetUp();
        sink.ordered = true;
    }
    std::string written() {
        std::fflush(diag);
        return read_stream(diag);
    }
};

// prog.asm includes regs.inc at line 3 and again at line 10; a.asm follows.
// What resolution finds at the end stands at its line (in a file read twice:
// in its latest reading); a message without a file after the lines read
// before it.
TEST_F(OrderedDiagnostics, InTheOrderTheLinesWereRead) {
    diag_note_reading(sink, "prog.asm", 1);
    report(sink, "prog.asm", 2, "two");
    diag_note_reading(sink, "regs.inc", 1);
    report(sink, "regs.inc", 5, "inc five");
    diag_note_reading(sink, "prog.asm", 4);
    report(sink, "prog.asm", 9, "nine");
    diag_note_reading(sink, "regs.inc", 1);  // included again: what is found at the end goes here
    report(sink, "regs.inc", 1, "inc one, second reading");
    diag_note_reading(sink, "prog.asm", 11);
    report_file_error(sink, "b.asm", "No such file or directory");
    diag_note_reading(sink, "a.asm", 1);
    report(sink, "a.asm", 1, "a one");
    // Found at the end, in no order.
    report(sink, "prog.asm", 12, "twelve, at the end");
    report(sink, "regs.inc", 7, "inc seven, at the end");
    report(sink, "prog.asm", 1, "one, at the end");
    report_warning(sink, "prog.asm", 2, "Warning: two again");
    report(sink, "prog.asm", 6, "six, at the end");
    report_note(sink, "regs.inc", 2, "(the note of six)");
    finish_diagnostics(sink);
    EXPECT_EQ(written(),
              "prog.asm:1: one, at the end\n"
              "prog.asm:2: two\n"
              "prog.asm:2: Warning: two again\n"
              "regs.inc:5: inc five\n"
              "prog.asm:6: six, at the end\n"
              "regs.inc:2: (the note of six)\n"
              "prog.asm:9: nine\n"
              "regs.inc:1: inc one, second reading\n"
              "regs.inc:7: inc seven, at the end\n"
              "prog.asm:12: twelve, at the end\n"
              "cpu12asm: b.asm: No such file or directory\n"
              "a.asm:1: a one\n"
              "cpu12asm: 10 errors, 1 warning\n");
}

// A statement's failed reading is taken back whole: its errors, warnings and
// notes (also a note that grows the held text), its listed copies and its
// counts; what was reported before the mark stays. Once written out, nothing
// can be taken back.
TEST_F(OrderedDiagnostics, RollbackDropsWhatFollowsTheMark) {
    sink.keep_for_listing = true;
    diag_note_reading(sink, "p.asm", 1);
    report(sink, "p.asm", 1, "kept");
    report_warning(sink, "p.asm", 1, "Warning: kept too");
    const uint64_t mark = diag_mark(sink);
    EXPECT_EQ(diag_errors_since(sink, mark), 0u);
    report_warning(sink, "p.asm", 2, "Warning: dropped");
    report(sink, "p.asm", 2, "dropped");
    report_note(sink, "p.asm", 2, "(dropped note)");
    EXPECT_EQ(diag_errors_since(sink, mark), 1u);
    ASSERT_TRUE(diag_rollback(sink, mark));
    EXPECT_EQ(diag_errors_since(sink, mark), 0u);
    EXPECT_EQ(sink.listed.size(), 2u);
    report(sink, "p.asm", 2, "the reading that stands");
    finish_diagnostics(sink);
    EXPECT_EQ(written(),
              "p.asm:1: kept\n"
              "p.asm:1: Warning: kept too\n"
              "p.asm:2: the reading that stands\n"
              "cpu12asm: 2 errors, 1 warning\n");
    EXPECT_EQ(sink.listed.size(), 3u);
    const uint64_t late = diag_mark(sink);
    report(sink, "p.asm", 3, "after the end");
    release_diagnostics(sink);
    EXPECT_FALSE(diag_rollback(sink, late));
}

TEST_F(OrderedDiagnostics, CountLineLeavesOutAZeroPart) {
    struct Case {
        int errors, warnings;
        const char* last_line;
    };
    for (const Case& c : {Case{0, 0, ""}, Case{1, 0, "cpu12asm: 1 error\n"}, Case{0, 1, "cpu12asm: 1 warning\n"},
                          Case{2, 3, "cpu12asm: 2 errors, 3 warnings\n"}}) {
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        Diagnostics counted;
        counted.stream = out;
        counted.ordered = true;
        for (int i = 0; i < c.errors; i++) report(counted, "f", 1, "e");
        for (int i = 0; i < c.warnings; i++) report_warning(counted, "f", 1, "Warning: w");
        report_note(counted, "f", 1, "a note counts as neither");
        finish_diagnostics(counted);
        const std::string text = read_stream(out);
        std::fclose(out);
        const size_t last = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
        EXPECT_EQ(c.errors + c.warnings == 0 ? "" : text.substr(last + 1), c.last_line) << text;
        EXPECT_EQ(counted.error_seen, c.errors > 0);
    }
}

// Past what is held in memory the texts go to a temporary file; the order
// and every text survive.
TEST_F(OrderedDiagnostics, HeldPastMemoryKeepTheirOrder) {
    diag_note_reading(sink, "big.asm", 1);
    const std::string filler(200, 'x');
    const int count = static_cast<int>(HOLD_MEMORY_MAX / filler.size()) + 1000;
    for (int line = count; line >= 1; line--) report(sink, "big.asm", line, filler);
    release_diagnostics(sink);
    const std::string text = written();
    size_t at = 0;
    for (int line = 1; line <= count; line++) {
        const std::string expected = "big.asm:" + std::to_string(line) + ": " + filler + "\n";
        ASSERT_EQ(text.compare(at, expected.size(), expected), 0) << "line " << line;
        at += expected.size();
    }
    EXPECT_EQ(at, text.size());
}

// A further assembly drops what the earlier one held; what was written out
// before (a wait for a pipe) is not written again.
TEST_F(OrderedDiagnostics, FurtherAssemblyShowsEachOnce) {
    report(sink, "p.asm", 1, "first");
    diag_before_wait(sink);
    hold_diagnostics(sink);
    report(sink, "p.asm", 5, "held, then replaced");
    restart_diagnostics(sink);
    report(sink, "p.asm", 1, "first");
    report(sink, "p.asm", 3, "the last assembly's");
    finish_diagnostics(sink);
    EXPECT_EQ(written(), "p.asm:1: first\np.asm:3: the last assembly's\ncpu12asm: 2 errors\n");
}

}  // namespace
