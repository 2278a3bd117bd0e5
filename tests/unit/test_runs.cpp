// Runs share nothing: two assemblies in one process, one after the other and
// two at the same time, give what two runs of the program give.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "app/driver.h"
#include "test_util.h"

namespace {

namespace fs = std::filesystem;

struct Outputs {
    std::string s19, sym, diagnostics;
    bool error_seen = false;
};

// A program with macros, equ texts, an include, forward references and errors.
const std::map<std::string, std::string> SOURCES = {
    {"prog.asm",
     "$include defs.inc\n"
     "$macro TWICE\n"
     " %1\n"
     " %1\n"
     "$macroend\n"
     "\torg START\n"
     "loop\tldaa #COUNT\n"
     "\tTWICE nop\n"
     "\tdbne a,loop\n"
     "\tjsr later\n"
     "\tbra nowhere\n"
     "\tldab #300\n"
     "later\trts\n"
     "\tfdb loop,later\n"},
    {"defs.inc", "START\tequ $1000\nCOUNT\tequ 5\n"},
};

Outputs in_process(const fs::path& dir) {
    Outputs outputs;
    char* data = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    {
        Assembly assembly(stream);
        driver_assemble(assembly, {"prog.asm"}, [](const std::string& name) -> const std::string* {
            auto it = SOURCES.find(name);
            return it == SOURCES.end() ? nullptr : &it->second;
        });
        driver_write_outputs(assembly, (dir / "prog.asm").string());
        finish_diagnostics(assembly.diag);
        outputs.error_seen = assembly.diag.error_seen;
    }
    std::fclose(stream);
    outputs.diagnostics.assign(data, size);
    std::free(data);
    outputs.s19 = read_file(dir / "prog.s19");
    outputs.sym = read_file(dir / "prog.sym");
    return outputs;
}

class Runs : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/runs_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* name : {"process", "first", "second", "thread_a", "thread_b"}) fs::create_directory(root / name);
        for (const auto& [name, text] : SOURCES) {
            std::FILE* f = std::fopen((root / "process" / name).c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        RunOptions options;
        options.args = {"prog.asm"};
        options.cwd = root / "process";
        const RunResult run = run_assembler(options);
        ASSERT_TRUE(run.exited);
        expected.s19 = read_file(root / "process" / "prog.s19");
        expected.sym = read_file(root / "process" / "prog.sym");
        expected.diagnostics = run.err;
        expected.error_seen = run.status == 1;
        ASSERT_FALSE(expected.s19.empty());
        ASSERT_TRUE(expected.error_seen);
    }
    void TearDown() override { fs::remove_all(root); }

    void expect_same(const Outputs& got) const {
        EXPECT_EQ(got.s19, expected.s19);
        EXPECT_EQ(got.sym, expected.sym);
        EXPECT_EQ(got.diagnostics, expected.diagnostics);
        EXPECT_EQ(got.error_seen, expected.error_seen);
    }

    fs::path root;
    Outputs expected;
};

TEST_F(Runs, OneAfterTheOtherAsTwoProcesses) {
    expect_same(in_process(root / "first"));
    expect_same(in_process(root / "second"));
}

TEST_F(Runs, TwoAtTheSameTimeAsTwoProcesses) {
    Outputs a, b;
    std::thread first([&] { a = in_process(root / "thread_a"); });
    std::thread second([&] { b = in_process(root / "thread_b"); });
    first.join();
    second.join();
    expect_same(a);
    expect_same(b);
}

}  // namespace
