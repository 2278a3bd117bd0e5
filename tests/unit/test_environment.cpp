// The program when its environment goes wrong: outputs that name a source or
// a link, a full device, too little memory, a run killed while it waits, and
// binary data given as a source.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "test_util.h"

namespace fs = std::filesystem;

namespace {



bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/environment_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(const std::vector<std::string>& args, double seconds = 60, long address_space_kib = 0) {
        return run_assembler(
            {.args = args, .cwd = dir, .time_limit_seconds = seconds, .address_space_kib = address_space_kib});
    }

    std::set<std::string> entries() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path dir;
};

// An output that is one of the run's files, by name, through an include, a
// hard link or a symbolic link, is not written; the other output is.
TEST_F(Environment, OutputNeverOverwritesASource) {
    const std::string text = "start\tnop\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* kept;   // the source that an output would have overwritten
        const char* other;  // the output that is still written
        const char* setup;  // "include", "hard", "soft" or ""
    };
    const std::vector<Case> cases = {
        {"source named like the listing", {"x.sym"}, "x.sym", "x.s19", ""},
        {"source named like the image", {"x.s19"}, "x.s19", "x.sym", ""},
        {"second source named like the image", {"prog.asm", "prog.s19"}, "prog.s19", "prog.sym", ""},
        {"an include named like the listing", {"prog.asm"}, "prog.sym", "prog.s19", "include"},
        {"listing hard-linked to the source", {"prog.asm"}, "prog.asm", "prog.s19", "hard"},
        {"image a symbolic link to the source", {"prog.asm"}, "prog.asm", "prog.sym", "soft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directory(dir);
        for (const std::string& name : c.args) write_file(dir / name, name == c.args[0] ? text : "\tnop\n");
        const std::string setup = c.setup;
        std::string refused = c.kept;
        if (setup == "include") {
            write_file(dir / "prog.asm", "$include prog.sym\n");
            write_file(dir / "prog.sym", text);
        } else if (setup == "hard") {
            fs::create_hard_link(dir / "prog.asm", dir / "prog.sym");
            refused = "prog.sym";
        } else if (setup == "soft") {
            fs::create_symlink("prog.asm", dir / "prog.s19");
            refused = "prog.s19";
        }
        const std::string before = read_file(dir / c.kept);
        RunResult r = run(c.args);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "cpu12asm: " + refused + ": Is a source of this run; not overwritten.\ncpu12asm: 1 error\n");
        EXPECT_EQ(read_file(dir / c.kept), before);
        const std::string other = read_file(dir / c.other);
        EXPECT_TRUE(contains(other, std::string(c.other).ends_with(".s19") ? "S9030000FC" : "start")) << other;
    }
}

// An output that is a link is replaced by a new file: what it pointed to
// stays, and no temporary file is left behind.
TEST_F(Environment, OutputLinksAreReplacedNotWrittenThrough) {
    write_file(dir / "prog.asm", "start\tnop\n");
    write_file(dir / "target.txt", "the link's target\n");
    write_file(dir / "other.txt", "a hard link's other name\n");
    fs::create_symlink("target.txt", dir / "prog.s19");
    fs::create_hard_link(dir / "other.txt", dir / "prog.sym");
    fs::permissions(dir / "other.txt", fs::perms::owner_read | fs::perms::owner_write);
    RunResult r = run({"prog.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "target.txt"), "the link's target\n");
    EXPECT_EQ(read_file(dir / "other.txt"), "a hard link's other name\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prog.s19")));
    EXPECT_EQ(fs::hard_link_count(dir / "prog.sym"), 1u);
    EXPECT_EQ(read_file(dir / "prog.s19"), "S1040000A754\nS9030000FC\n");
    EXPECT_TRUE(contains(read_file(dir / "prog.sym"), "start "));
    EXPECT_EQ(entries(), (std::set<std::string>{"prog.asm", "prog.s19", "prog.sym", "target.txt", "other.txt"}));
    // An output keeps the permissions of the file it replaces.
    EXPECT_EQ(fs::status(dir / "prog.sym").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir / "prog.s19").permissions(), fs::status(dir / "target.txt").permissions());
    // A new output gets the usual permissions of a created file.
    fs::remove(dir / "prog.s19");
    ASSERT_EQ(run({"prog.asm"}).status, 0);
    struct stat status {};
    ASSERT_EQ(stat((dir / "prog.s19").c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// A failed output leaves the file of that name as it was (here a directory in
// the way of the image) and no temporary file.
TEST_F(Environment, FailedOutputLeavesNoTemporary) {
    write_file(dir / "prog.asm", "start\tnop\n");
    fs::create_directory(dir / "prog.s19");
    RunResult r = run({"prog.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cpu12asm: prog.s19: Is a directory\ncpu12asm: 1 error\n");
    EXPECT_TRUE(fs::is_directory(dir / "prog.s19"));
    EXPECT_EQ(entries(), (std::set<std::string>{"prog.asm", "prog.s19", "prog.sym"}));
}

// Outputs far larger than any stream buffer, written to a full device, are
// reported with the device's reason, once each.
TEST_F(Environment, FullDeviceGivesItsReason) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full missing";
    std::string text = "\torg 0\n";
    for (int i = 0; i < 6000; i++) text += "symbol_" + std::to_string(i) + "\tfdb symbol_" + std::to_string(i) + "\n";
    write_file(dir / "prog.asm", text);
    fs::create_symlink("/dev/full", dir / "prog.s19");
    fs::create_symlink("/dev/full", dir / "prog.sym");
    RunResult r = run({"prog.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cpu12asm: prog.s19: No space left on device\ncpu12asm: prog.sym: No space left on device\ncpu12asm: 2 errors\n");
    EXPECT_TRUE(fs::is_symlink(dir / "prog.s19"));
}

// Under address-space limits a large program runs out of memory at various
// points: the errors reported before, the message, status 1, and each output
// either written whole or reported by name.
TEST_F(Environment, OutOfMemoryIsReported) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than the limits";
    std::string text = "\tbogus\n";
    for (int i = 0; i < 150000; i++)
        text += "label_with_a_long_name_" + std::to_string(i) + "\tfdb label_with_a_long_name_" +
                std::to_string((i * 7) % 150000) + "\n";
    write_file(dir / "big.asm", text);
    write_file(dir / "small.asm", "\tnop\n");
    int ran_out = 0;
    for (long limit_kib : {20000L, 30000L, 40000L}) {
        SCOPED_TRACE(std::to_string(limit_kib) + " KiB");
        RunResult small = run({"small.asm"}, 60, limit_kib);
        if (!small.exited || small.status != 0) continue;  // the program cannot start within this limit
        fs::remove(dir / "big.s19");
        fs::remove(dir / "big.sym");
        RunResult r = run({"big.asm"}, 60, limit_kib);
        ASSERT_TRUE(r.exited) << "signal " << r.signal;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.find("big.asm:1: Unknown instruction: "), 0u) << r.err.substr(0, 500);
        const size_t reports = count_of(r.err, "cpu12asm: Out of memory.\n");
        EXPECT_LE(reports, 1u);
        ran_out += static_cast<int>(reports);
        if (!contains(r.err, "cpu12asm: big.s19: Out of memory.\n")) {
            EXPECT_TRUE(read_file(dir / "big.s19").ends_with("S9030000FC\n")) << r.err.substr(0, 500);
        }
        if (!contains(r.err, "cpu12asm: big.sym: Out of memory.\n")) {
            EXPECT_TRUE(fs::exists(dir / "big.sym")) << r.err.substr(0, 500);
        }
    }
    if (ran_out == 0) GTEST_SKIP() << "no limit made the program run out of memory";
}

// A program that defines a word its first assembly read as a number is
// assembled twice, and may run out of memory while the second assembly is set
// up: it too ends with its message, status 1, and each output written whole or
// reported by name.
TEST_F(Environment, OutOfMemoryInAFurtherAssembly) {
    if (SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than the limits";
    std::string text;
    for (int i = 0; i < 150000; i++)
        text += "label_with_a_long_name_" + std::to_string(i) + "\tfdb label_with_a_long_name_" +
                std::to_string((i * 7) % 150000) + "\n";
    write_file(dir / "twice.asm", text + "\tjmp Add2\nAdd2\trts\n");
    write_file(dir / "small.asm", "\tnop\n");
    for (long limit_kib : {20000L, 30000L, 40000L, 50000L}) {
        SCOPED_TRACE(std::to_string(limit_kib) + " KiB");
        RunResult small = run({"small.asm"}, 60, limit_kib);
        if (!small.exited || small.status != 0) continue;  // the program cannot start within this limit
        fs::remove(dir / "twice.s19");
        fs::remove(dir / "twice.sym");
        RunResult r = run({"twice.asm"}, 60, limit_kib);
        ASSERT_TRUE(r.exited) << "signal " << r.signal;
        if (!contains(r.err, "Out of memory.")) continue;  // this limit was enough
        EXPECT_EQ(r.status, 1);
        EXPECT_LE(count_of(r.err, "cpu12asm: Out of memory.\n"), 1u);
        if (!contains(r.err, "cpu12asm: twice.s19: Out of memory.\n")) {
            EXPECT_TRUE(read_file(dir / "twice.s19").ends_with("S9030000FC\n")) << r.err.substr(0, 500);
        }
        if (!contains(r.err, "cpu12asm: twice.sym: Out of memory.\n")) {
            EXPECT_TRUE(fs::exists(dir / "twice.sym")) << r.err.substr(0, 500);
        }
    }
}

// A run that waits for input and is killed has already printed what it
// reported: before opening a pipe nobody writes, and before reading more of
// a pipe whose writer has said nothing further.
TEST_F(Environment, KilledRunHasPrintedItsDiagnostics) {
    ASSERT_EQ(mkfifo((dir / "silent").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "slow").c_str(), 0600), 0);
    write_file(dir / "a.asm", "\tbogus_a\n$include silent\n");
    write_file(dir / "b.asm", "\tbogus_b\n$include slow\n");
    // The writer end of slow stays open with one line in it, so the reader
    // takes that line and then waits.
    const int writer = open((dir / "slow").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string line = "\tbogus_slow\n";
    ASSERT_EQ(write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    for (const char* source : {"a.asm", "b.asm"}) {
        SCOPED_TRACE(source);
        RunResult r = run({source}, 3);
        EXPECT_TRUE(r.timed_out);
        EXPECT_TRUE(contains(r.err, std::string(source) + ":1: Unknown instruction: bogus_")) << r.err;
        if (std::string(source) == "b.asm") {
            EXPECT_TRUE(contains(r.err, "slow:1: Unknown instruction: bogus_slow")) << r.err;
        }
    }
    close(writer);
}

// Binary data as a source: reported once at the line that holds a run of NUL
// bytes, read no further, quickly even when endless; the next file goes on.
// Control bytes in a line are shown escaped, never written raw.
TEST_F(Environment, BinaryInput) {
    using namespace std::string_literals;
    write_file(dir / "tail.asm", "\torg $F000\n\tfcb $5A\n");
    fs::create_symlink("/dev/zero", dir / "zero.asm");
    {
        // 1 GiB of NUL bytes without using the disk.
        const int fd = open((dir / "huge.asm").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
        close(fd);
    }
    write_file(dir / "mixed.asm", "\tnop\n\tnop\n\tfcb 1\0\0\0\0\0\0\n\tnop\n\tbogus\n"s);
    write_file(dir / "stray.asm", "\tnop\n\tfcb 1,\0,2\n\tnop\n"s);
    write_file(dir / "control.asm", "\tfoo\x01\x1b[2J\v\x7f bar\n");
    const std::string binary = "Binary data (a run of NUL bytes): the rest of the file is not read.\n";
    struct Case {
        const char* source;
        std::string err;  // a part of the diagnostics
        bool binary;      // reported as binary data (once)
        std::string s19;  // the image's first record, before tail.asm's
    };
    const std::vector<Case> cases = {
        {"zero.asm", "zero.asm:1: " + binary, true, ""},
        {"huge.asm", "huge.asm:1: " + binary, true, ""},
        {"mixed.asm", "mixed.asm:3: " + binary, true, "S1050000A7A7AC\n"},
        // A stray NUL is an odd character, not binary data.
        {"stray.asm", "\tfcb 1,\\x00,2\n", false, ""},
        {"control.asm", "control.asm:1: Unknown instruction: foo\n\tfoo\\x01\\x1b[2J\\x0b\\x7f bar\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto start = std::chrono::steady_clock::now();
        RunResult r = run({c.source, "tail.asm"}, 60);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(r.exited) << (r.timed_out ? "timed out" : "killed");
        EXPECT_EQ(r.status, 1);
        EXPECT_LT(seconds, 20.0);
        EXPECT_TRUE(contains(r.err, c.err)) << r.err.substr(0, 500);
        EXPECT_EQ(count_of(r.err, "Binary data"), c.binary ? 1u : 0u);
        if (c.binary) {
            EXPECT_EQ(r.err.find(c.err) + c.err.size(), r.err.rfind("cpu12asm: ")) << "reported last";
        }
        EXPECT_EQ(r.err.find('\0'), std::string::npos);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        const std::string base = fs::path(c.source).stem().string();
        const std::string s19 = read_file(dir / (base + ".s19"));
        EXPECT_TRUE(s19.starts_with(c.s19)) << s19;
        EXPECT_TRUE(contains(s19, "S104F0005AB1\n")) << s19;  // tail.asm was assembled
    }
}

}  // namespace
