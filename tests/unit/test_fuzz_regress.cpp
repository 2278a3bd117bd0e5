// Replays every input of the fuzz regression corpus and the hand-written fuzz
// seeds through the fuzz target's in-process entry: each must assemble without
// a crash or sanitizer report, and twice in a row with the same result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define REPLAY_SANITIZED 1
#include <sanitizer/lsan_interface.h>
#else
#define REPLAY_SANITIZED 0
#endif

#include "../../fuzz/one_input.cpp"
#include "test_util.h"

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> corpus_files(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name[0] != '.' && name != "README.md") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each input runs in a child process, so that a hang fails the test after a
// bound instead of stopping the suite, and a crash names its input.
void replay(const fs::path& dir) {
    const double limit_seconds = REPLAY_SANITIZED ? 60.0 : 20.0;
    const long limit_kib = (REPLAY_SANITIZED ? 3072L : 1024L) * 1024;
    for (const fs::path& file : corpus_files(dir)) {
        std::ifstream in(file, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto assemble = [&] {
            fuzz_one_input(reinterpret_cast<const uint8_t*>(data.data()), data.size());
#if REPLAY_SANITIZED
            if (__lsan_do_recoverable_leak_check() != 0) return 3;
#endif
            return 0;
        };
        const RunResult r = run_assembler({.capture_output = false,
                                           .in_process = assemble,
                                           .time_limit_seconds = limit_seconds,
                                           .memory_limit_kib = limit_kib});
        EXPECT_FALSE(r.timed_out) << file << ": still running after " << limit_seconds << " s";
        EXPECT_FALSE(r.too_big) << file << ": more than " << limit_kib / 1024 << " MiB resident";
        if (!r.timed_out && !r.too_big) {
            EXPECT_TRUE(r.exited && r.status == 0)
                << file << ": "
                << (r.signaled ? "signal " + std::to_string(r.signal) : "exit status " + std::to_string(r.status));
        }
    }
}
}  // namespace

TEST(FuzzRegress, SplitsInputIntoFilesAndCommandLine) {
    const std::string input = "\tnop\n$include b.inc\n@@@@=\n@@@@+c1\n@@@@-\nd1\n@@@@+x";
    const FuzzCase split = fuzz_split_input(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    ASSERT_EQ(split.files.size(), 4u);
    EXPECT_EQ(split.files[0].name, "a.asm");
    EXPECT_EQ(split.files[0].text, "\tnop\n$include b.inc\n");
    EXPECT_EQ(split.files[1].name, "b.inc");
    EXPECT_EQ(split.files[1].text, "");  // its marker line ends right at the next marker
    EXPECT_EQ(split.files[2].name, "c.inc");
    EXPECT_EQ(split.files[2].text, "c1\n");
    // The last file keeps any further marker as text.
    EXPECT_EQ(split.files[3].name, "d.inc");
    EXPECT_EQ(split.files[3].text, "d1\n@@@@+x");
    EXPECT_EQ(split.command_line, (std::vector<std::string>{"a.asm", "a.asm", "c.inc", "missing.asm"}));
}

TEST(FuzzRegress, ReplaysRegressionCorpus) { replay(fs::path(CPU12ASM_TEST_DIR) / ".." / "fuzz" / "regress"); }

TEST(FuzzRegress, ReplaysSeeds) { replay(fs::path(CPU12ASM_TEST_DIR) / ".." / "fuzz" / "seeds"); }
