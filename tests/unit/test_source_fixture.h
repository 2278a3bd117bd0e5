// Reads sources through the Source API from a map of supplied texts and
// collects every handed-out line and every diagnostic.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "image/symtab.h"
#include "app/driver.h"
#include "input/source.h"
#include "test_util.h"

struct Line {
    std::string file;
    int line;
    std::string text;
    bool operator==(const Line& other) const {
        return file == other.file && line == other.line && text == other.text;
    }
};

inline void PrintTo(const Line& line, std::ostream* os) {
    *os << line.file << ":" << line.line << " \"";
    for (char c : line.text) {
        if (c == '\n') *os << "\\n";
        else if (c == '\r') *os << "\\r";
        else if (c == '\t') *os << "\\t";
        else *os << c;
    }
    *os << "\"";
}

using Files = std::map<std::string, std::string>;

class SourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = symtab_new(sink);
    }
    void TearDown() override {
    }

    // Reads `main` to its end; diagnostics go to `diagnostics`.
    std::vector<Line> read(const Files& files, const std::string& main = "main.asm") {
        SourceProvider provider = [&files](const std::string& name) -> const std::string* {
            auto it = files.find(name);
            return it == files.end() ? nullptr : &it->second;
        };
        return read_with(provider, main);
    }

    std::vector<Line> read_with(const SourceProvider& provider, const std::string& main) {
        char* data = nullptr;
        size_t size = 0;
        std::FILE* diag = open_memstream(&data, &size);
        sink.stream = diag;
        std::vector<Line> lines;
        std::unique_ptr<Source> source = source_open(main, table.get(), provider, budget);
        if (source) {
            std::string out;
            std::string file;
            int32_t line_no = 0;
            while (lines.size() < 100000 && source_read_line(source.get(), out, line_no, file))
                lines.push_back({file, line_no, out});
        }
        source.reset();
        sink.stream = stderr;
        std::fclose(diag);
        diagnostics.assign(data, size);
        std::free(data);
        return lines;
    }

    // The texts of the lines only.
    static std::vector<std::string> texts(const std::vector<Line>& lines) {
        std::vector<std::string> result;
        for (const Line& l : lines) result.push_back(l.text);
        return result;
    }

    // The texts of the lines that are not "\n".
    static std::string live(const std::vector<Line>& lines) {
        std::string result;
        for (const Line& l : lines)
            if (l.text != "\n") result += l.text;
        return result;
    }

    Diagnostics sink;
    std::shared_ptr<TextBudget> budget = std::make_shared<TextBudget>();
    std::unique_ptr<SymTab> table;
    std::string diagnostics;
};

// SourceTest with a directory of its own for source files, removed afterwards.
class SourceFileTest : public SourceTest {
protected:
    void SetUp() override {
        SourceTest::SetUp();
        const char* suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        dir = std::filesystem::temp_directory_path() /
              ("cpu12asm_" + std::string(suite) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        SourceTest::TearDown();
    }
    // Writes `text` to the file `name` in the directory; gives its path.
    std::string put(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        write_file(path, text);
        return path.string();
    }
    std::filesystem::path dir;
};
