// Inline-expectation tests: every tests/inline/*.asm is assembled in-process and
// each statement is checked against the expectation written in its own comment.
//
// An expectation is the text after the first ';' of a line that is followed by
// "=>", "@" or "error:"; clauses are joined by " | ":
//   ; => 86 12                 the bytes the statement emits, in hex
//   ; => -                     the statement emits nothing
//   ; @1000 => 20 0E           the statement starts at $1000 and emits 20 0E
//   ; @1000                    only the start address (rmb, for instance)
//   ; error: Bad operand.      the diagnostic "<fixture>:<line>: Bad operand."
//   ; => 4C 40 | error: Operand 2 must be IMMEDIATE.
// A line with expectations but without "=>" must emit nothing. Every diagnostic
// printed must be expected on its line, in the order printed. Only the
// "file:line: message" lines are matched; the copy and caret lines that follow a
// parser error are left to the golden tests. Lines without expectations have
// their bytes unchecked.
//
// A statement's bytes are found through the source map: its start is the first
// address recorded with its line, and its bytes run over used addresses until
// one that starts another line's statement.
//
// A line starting with ";---" splits a fixture into independent assemblies; each
// part is assembled with the other lines blanked, so line numbers stay those of
// the file. The fixture is served under its own base name (e.g. branches.asm).
//
// Keep expectation comments free of equ names: substitution rewrites comments too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image/program.h"
#include "app/driver.h"
#include "test_util.h"

namespace {

struct Expectation {
    bool has_bytes = false;
    std::vector<int> bytes;
    bool has_address = false;
    uint32_t address = 0;
    std::vector<std::string> errors;
    std::string syntax_problem;
};

struct Fixture {
    std::string path;
    std::string name;
    std::vector<std::string> lines;  // each with its '\n' when the file had one
};

std::string trim(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

std::vector<std::string> split_clauses(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t bar = text.find(" | ", start);
        out.push_back(trim(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 3;
    }
    return out;
}

bool parse_hex_list(const std::string& text, std::vector<int>& out) {
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token.size() != 2 || !std::isxdigit(static_cast<unsigned char>(token[0])) ||
            !std::isxdigit(static_cast<unsigned char>(token[1])))
            return false;
        out.push_back(std::stoi(token, nullptr, 16));
    }
    return true;
}

bool is_expectation(const std::string& comment) {
    return comment.rfind("=>", 0) == 0 || comment.rfind("@", 0) == 0 || comment.rfind("error:", 0) == 0;
}

// Parses the expectation of one source line; false when the line has none.
bool parse_expectation(const std::string& line, Expectation& out) {
    if (line.rfind(";---", 0) == 0) return false;
    // The first ';' that opens an expectation: a ';' inside a string may come before it.
    std::string comment;
    for (size_t semi = line.find(';'); semi != std::string::npos; semi = line.find(';', semi + 1)) {
        comment = trim(line.substr(semi + 1));
        if (is_expectation(comment)) break;
        comment.clear();
    }
    if (comment.empty()) return false;
    for (std::string clause : split_clauses(comment)) {
        if (clause.rfind("error:", 0) == 0) {
            out.errors.push_back(trim(clause.substr(6)));
            continue;
        }
        if (clause.rfind("@", 0) == 0) {
            size_t end = 1;
            while (end < clause.size() && std::isxdigit(static_cast<unsigned char>(clause[end]))) end++;
            if (end == 1) {
                out.syntax_problem = "bad address clause: " + clause;
                return true;
            }
            out.has_address = true;
            out.address = static_cast<uint32_t>(std::stoul(clause.substr(1, end - 1), nullptr, 16));
            clause = trim(clause.substr(end));
            if (clause.empty()) continue;
        }
        if (clause.rfind("=>", 0) == 0) {
            std::string list = trim(clause.substr(2));
            out.has_bytes = true;
            if (list != "-" && !parse_hex_list(list, out.bytes)) out.syntax_problem = "bad byte list: " + clause;
            continue;
        }
        out.syntax_problem = "unknown clause: " + clause;
    }
    return true;
}

std::string hex_bytes(const std::vector<int>& bytes) {
    if (bytes.empty()) return "-";
    std::string out;
    char buf[4];
    for (int b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

// The "file:line: message" lines of the captured diagnostics, by line number.
// Returns the lines that name another file (they can never be expected).
std::vector<std::string> collect_diagnostics(const std::string& text, const std::string& file,
                                             std::map<int, std::vector<std::string>>& by_line) {
    std::vector<std::string> foreign;
    std::istringstream in(text);
    std::string line;
    const std::string prefix = file + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) {
            // Copy and caret lines of parser errors are skipped; a message that
            // names another file has the shape "name:digits: ".
            size_t colon = line.find(':');
            if (colon != std::string::npos && colon > 0 && line.find_first_of(" \t") > colon) {
                size_t d = colon + 1;
                while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d]))) d++;
                if (d > colon + 1 && line.compare(d, 2, ": ") == 0) foreign.push_back(line);
            }
            continue;
        }
        size_t d = prefix.size();
        size_t digits = d;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) digits++;
        if (digits == d || line.compare(digits, 2, ": ") != 0) continue;
        by_line[std::stoi(line.substr(d, digits - d))].push_back(line.substr(digits + 2));
    }
    return foreign;
}

std::vector<int> statement_bytes(const Program* image, int line, int32_t& start) {
    std::vector<int> bytes;
    start = program_line_to_addr(image, line, 0);
    if (start < 0) return bytes;
    for (uint32_t n = 0; n < 65536; n++) {
        uint16_t at = static_cast<uint16_t>(start + n);
        if (!image->used[at]) break;
        int recorded = image->source_info[at].line;
        if (n > 0 && recorded != 0 && recorded != line) break;
        bytes.push_back(image->image[at]);
    }
    return bytes;
}

std::string describe_messages(const std::vector<std::string>& messages) {
    if (messages.empty()) return "(none)";
    std::string out;
    for (const std::string& m : messages) out += "\n    " + m;
    return out;
}

void run_part(const Fixture& fixture, const std::vector<size_t>& part) {
    std::vector<bool> in_part(fixture.lines.size(), false);
    for (size_t i : part) in_part[i] = true;
    std::string text;
    for (size_t i = 0; i < fixture.lines.size(); i++) text += in_part[i] ? fixture.lines[i] : std::string("\n");

    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    Assembly assembly(capture);
    {
        const std::string served = text;
        const std::string name = fixture.name;
        driver_assemble(assembly, {name},
                        [&](const std::string& requested) -> const std::string* {
                            return requested == name ? &served : nullptr;
                        });
    }
    std::string diagnostics = read_stream(capture);
    std::fclose(capture);

    std::map<int, std::vector<std::string>> printed;
    for (const std::string& line : collect_diagnostics(diagnostics, fixture.name, printed))
        ADD_FAILURE() << "diagnostic for another file: " << line;

    std::map<int, bool> checked;
    for (size_t i : part) {
        Expectation expect;
        if (!parse_expectation(fixture.lines[i], expect)) continue;
        int line_no = static_cast<int>(i + 1);
        checked[line_no] = true;
        std::string source = trim(fixture.lines[i]);
        if (!expect.syntax_problem.empty()) {
            ADD_FAILURE_AT(fixture.path.c_str(), line_no) << expect.syntax_problem;
            continue;
        }
        int32_t start = -1;
        std::vector<int> got = statement_bytes(assembly.program.get(), line_no, start);
        if (!expect.has_bytes) expect.bytes.clear();
        if (got != expect.bytes)
            ADD_FAILURE_AT(fixture.path.c_str(), line_no)
                << source << "\n  bytes expected: " << hex_bytes(expect.bytes) << "\n  bytes emitted:  " << hex_bytes(got);
        if (expect.has_address && (start < 0 || static_cast<uint32_t>(start) != expect.address)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "expected @%04X, found %s%04X", expect.address, start < 0 ? "no statement, " : "@",
                          start < 0 ? 0u : static_cast<unsigned>(start));
            ADD_FAILURE_AT(fixture.path.c_str(), line_no) << source << "\n  " << buf;
        }
        const std::vector<std::string>& messages = printed[line_no];
        if (messages != expect.errors)
            ADD_FAILURE_AT(fixture.path.c_str(), line_no)
                << source << "\n  diagnostics expected:" << describe_messages(expect.errors)
                << "\n  diagnostics printed:" << describe_messages(messages);
    }
    for (const auto& [line_no, messages] : printed) {
        if (messages.empty() || checked.count(line_no)) continue;
        std::string source = line_no >= 1 && static_cast<size_t>(line_no) <= fixture.lines.size()
                                 ? trim(fixture.lines[line_no - 1])
                                 : std::string("(no such line)");
        ADD_FAILURE_AT(fixture.path.c_str(), line_no)
            << source << "\n  unexpected diagnostics:" << describe_messages(messages);
    }
}

Fixture load_fixture(const std::string& path) {
    Fixture fixture;
    fixture.path = path;
    fixture.name = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < content.size()) {
        size_t nl = content.find('\n', start);
        size_t end = nl == std::string::npos ? content.size() : nl + 1;
        fixture.lines.push_back(content.substr(start, end - start));
        start = end;
    }
    return fixture;
}

std::vector<std::string> fixture_paths() {
    std::vector<std::string> paths;
    std::filesystem::path dir = std::filesystem::path(CPU12ASM_TEST_DIR) / "inline";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".asm") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class InlineFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(InlineFixture, StatementsMatchTheirComments) {
    Fixture fixture = load_fixture(GetParam());
    ASSERT_FALSE(fixture.lines.empty()) << "empty fixture " << fixture.path;
    std::vector<std::vector<size_t>> parts(1);
    for (size_t i = 0; i < fixture.lines.size(); i++) {
        if (fixture.lines[i].rfind(";---", 0) == 0) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(i);
    }
    for (const auto& part : parts)
        if (!part.empty()) run_part(fixture, part);
}

std::string fixture_test_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Inline, InlineFixture, ::testing::ValuesIn(fixture_paths()), fixture_test_name);

// The driver itself: a wrong expectation must fail at the line that holds it.
TEST(InlineDriver, ParsesClauses) {
    Expectation e;
    ASSERT_TRUE(parse_expectation("\tbset $40,#$100 ; => 4C 40 | error: Operand 2 must be IMMEDIATE.\n", e));
    EXPECT_TRUE(e.has_bytes);
    EXPECT_EQ(e.bytes, (std::vector<int>{0x4C, 0x40}));
    EXPECT_EQ(e.errors, (std::vector<std::string>{"Operand 2 must be IMMEDIATE."}));
    Expectation a;
    ASSERT_TRUE(parse_expectation("\tbra $1010 ; @1000 => 20 0E\n", a));
    EXPECT_TRUE(a.has_address);
    EXPECT_EQ(a.address, 0x1000u);
    EXPECT_EQ(a.bytes, (std::vector<int>{0x20, 0x0E}));
    Expectation two;
    ASSERT_TRUE(parse_expectation("\tldaa ; error: Unexpected input | error: Bad operand.", two));
    EXPECT_EQ(two.errors, (std::vector<std::string>{"Unexpected input", "Bad operand."}));
    EXPECT_FALSE(two.has_bytes);
    Expectation none;
    EXPECT_FALSE(parse_expectation("\tnop ; just a comment", none));
    Expectation bad;
    ASSERT_TRUE(parse_expectation("\tnop ; => 8", bad));
    EXPECT_FALSE(bad.syntax_problem.empty());
}

}  // namespace
