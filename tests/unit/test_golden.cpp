// Golden whole-program tests: the built assembler is run on the sources of each
// tests/golden/<case>/ in a fresh directory, and its outputs are compared
// exactly with the files of <case>/expected/.
//
// A case directory holds:
//   args            the command-line arguments, one per line (file names)
//   *.asm           the sources, copied into the run directory
//   expected/status the exit status, e.g. "1"
//   expected/stderr the diagnostics, byte for byte
//   expected/<name> every other output file, e.g. prog.s19 and prog.sym
// Any other file that the run creates is reported as unexpected.
//
// Expected files are never written by this test. To add or change a case, run
// tests/golden/regenerate.sh <case> and review the result before committing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> read_args(const fs::path& path) {
    std::vector<std::string> args;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) args.push_back(line);
    return args;
}

std::string shell_quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Shows where two texts part, line by line, with tabs made visible.
std::string describe_difference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string el, al;
    int line = 1;
    auto visible = [](std::string s) {
        std::string out;
        for (char c : s) out += c == '\t' ? std::string("\\t") : c == '\r' ? std::string("\\r") : std::string(1, c);
        return out;
    };
    while (true) {
        bool more_e = static_cast<bool>(std::getline(e, el));
        bool more_a = static_cast<bool>(std::getline(a, al));
        if (!more_e && !more_a) break;
        if (!more_e || !more_a || el != al) {
            std::ostringstream out;
            out << "first difference at line " << line << "\n  expected: "
                << (more_e ? visible(el) : std::string("(end of text)")) << "\n  actual:   "
                << (more_a ? visible(al) : std::string("(end of text)"));
            return out.str();
        }
        line++;
    }
    return "texts differ only in a final newline";
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(CPU12ASM_TEST_DIR) / "golden", ec))
        if (entry.is_directory() && fs::exists(entry.path() / "args")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, OutputsMatchExpectedFiles) {
    const fs::path case_dir = fs::path(CPU12ASM_TEST_DIR) / "golden" / GetParam();
    const fs::path expected_dir = case_dir / "expected";
    ASSERT_TRUE(fs::is_directory(expected_dir)) << "no expected/ in " << case_dir;

    fs::path run_dir = fs::temp_directory_path() / ("cpu12asm-golden-" + GetParam() + "-" + std::to_string(::getpid()));
    fs::remove_all(run_dir);
    fs::create_directories(run_dir);
    std::set<std::string> inputs;
    for (const auto& entry : fs::directory_iterator(case_dir)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "args") continue;
        fs::copy_file(entry.path(), run_dir / name);
        inputs.insert(name);
    }

    const std::vector<std::string> args = read_args(case_dir / "args");
    std::string command = "cd " + shell_quote(run_dir.string()) + " && " + shell_quote(CPU12ASM_BINARY);
    for (const std::string& arg : args) command += " " + shell_quote(arg);
    const RunResult run = run_assembler({.args = args, .cwd = run_dir});
    ASSERT_TRUE(run.exited) << "the assembler did not exit normally: " << command;
    int status = run.status;

    EXPECT_EQ(std::to_string(status) + "\n", read_file(expected_dir / "status")) << "exit status of " << GetParam();
    EXPECT_EQ(run.out, "") << "standard output should stay empty";

    // The diagnostics are captured, not written to the run directory; they
    // must be matched by expected/stderr like any other output.
    bool stderr_compared = false;
    std::set<std::string> compared;
    for (const auto& entry : fs::directory_iterator(expected_dir)) {
        std::string name = entry.path().filename().string();
        if (name == "status") continue;
        const bool is_stderr = name == "stderr";
        fs::path actual_path = run_dir / name;
        if (is_stderr)
            stderr_compared = true;
        else
            compared.insert(name);
        if (!is_stderr && !fs::exists(actual_path)) {
            ADD_FAILURE_AT(entry.path().c_str(), 1) << name << " was not written";
            continue;
        }
        std::string expected = read_file(entry.path());
        std::string actual = is_stderr ? run.err : read_file(actual_path);
        if (expected != actual)
            ADD_FAILURE_AT(entry.path().c_str(), 1) << GetParam() << "/" << name << ": "
                                                    << describe_difference(expected, actual) << "\n--- actual " << name
                                                    << " ---\n" << actual;
    }
    for (const auto& entry : fs::directory_iterator(run_dir)) {
        std::string name = entry.path().filename().string();
        if (inputs.count(name) || compared.count(name)) continue;
        ADD_FAILURE() << GetParam() << ": unexpected output file " << name;
    }
    if (!stderr_compared) ADD_FAILURE() << GetParam() << ": unexpected diagnostics output, no expected/stderr";
    fs::remove_all(run_dir);
}

std::string case_test_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenCase, ::testing::ValuesIn(case_names()), case_test_name);

}  // namespace
