// The source reader's line cutting: the same lines from a supplied text, a
// file read in blocks and a pipe that delivers them in odd pieces; blanks and
// directives at every indentation; the file name of each line.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "test_source_fixture.h"

namespace {

namespace fs = std::filesystem;

class SourceBlocks : public SourceFileTest {
protected:
    // Reads `text` through a pipe whose writer hands it over in pieces of
    // varying size, so that lines straddle the reads anywhere.
    std::vector<Line> read_through_pipe(const std::string& text) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        std::thread writer([&text, fd = fds[1]] {
            size_t at = 0;
            for (size_t step = 1; at < text.size(); step = step * 7 % 9973 + 1) {
                const size_t piece = std::min(step, text.size() - at);
                const ssize_t wrote = write(fd, text.data() + at, piece);
                if (wrote <= 0) break;
                at += static_cast<size_t>(wrote);
            }
            close(fd);
        });
        std::vector<Line> lines = read_with(nullptr, "/dev/fd/" + std::to_string(fds[0]));
        writer.join();
        close(fds[0]);
        return lines;
    }
    // Diagnostics with the file's name replaced by `name`.
    std::string diagnostics_as(const std::string& path, const std::string& name) const {
        std::string result = diagnostics;
        for (size_t at = 0; (at = result.find(path, at)) != std::string::npos; at += name.size())
            result.replace(at, path.size(), name);
        return result;
    }
};

// Lines of every length up to a few blocks of 16 characters, with and without
// leading blanks, all three line ends and directives, long lines cut in pieces,
// and enough of them that many straddle the reader's blocks.
std::string varied_text() {
    std::string text;
    for (int i = 0; text.size() < 300000; i++) {
        const std::string indent = std::string(static_cast<size_t>(i % 19), i % 3 == 0 ? '\t' : ' ');
        const std::string word(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26));
        switch (i % 11) {
        case 0: text += indent + "$set F" + std::to_string(i) + "\n"; break;
        case 1: text += indent + "; " + word + "\r\n"; break;
        case 2: text += indent + "\n"; break;
        case 3: text += indent + "ifdef F" + std::to_string(i - 3) + "\n" + indent + " nop\n endif\n"; break;
        case 4: text += std::string(static_cast<size_t>(990 + i % 20), 'x') + "\n"; break;
        case 5: text += indent + word + "\rz\n"; break;
        // Old Mac line ends, and "\r\n" after a long line's full piece.
        case 6: text += indent + word + "\r" + indent + "\r"; break;
        case 7: text += std::string(999, 'w') + "\r\n" + std::string(998, 'v') + "\r\n"; break;
        default: text += indent + word + "\n"; break;
        }
    }
    return text + "  last";
}

TEST_F(SourceBlocks, SameLinesFromATextAFileAndAPipe) {
    const std::string text = varied_text();
    const std::vector<Line> supplied = read({{"main.asm", text}});
    const std::string supplied_diagnostics = diagnostics;
    ASSERT_GT(supplied.size(), 1000u);
    EXPECT_EQ(supplied_diagnostics, "");
    for (const Line& line : supplied) EXPECT_EQ(line.text.find('\r'), std::string::npos) << line.line;
    EXPECT_EQ(supplied.back().text, "  last");

    auto renamed = [](std::vector<Line> lines) {
        for (Line& line : lines) line.file = "main.asm";
        return lines;
    };
    const std::string path = put("main.asm", text);
    table = symtab_new(sink);
    EXPECT_EQ(renamed(read_with(nullptr, path)), supplied);
    EXPECT_EQ(diagnostics_as(path, "main.asm"), supplied_diagnostics);

    table = symtab_new(sink);
    const std::vector<Line> piped = read_through_pipe(text);
    const std::string pipe_name = piped.empty() ? std::string() : piped.front().file;
    EXPECT_EQ(renamed(piped), supplied);
    EXPECT_EQ(diagnostics_as(pipe_name, "main.asm"), supplied_diagnostics);
}

TEST_F(SourceBlocks, BlanksAndDirectivesAtEveryIndentation) {
    for (size_t width = 0; width <= 40; width++) {
        for (const char* pattern : {" ", "\t", " \t"}) {
            std::string indent;
            while (indent.size() < width) indent += pattern;
            indent.resize(width);
            SCOPED_TRACE("indent of " + std::to_string(width) + " from \"" + pattern + "\"");
            table = symtab_new(sink);
            Files files{{"main.asm", indent + "$set FLAG\n" + indent + "; note\n" + indent + "\n" + indent +
                                         "ifdef FLAG\n" + indent + "ifndef FLAG\n" + indent + "no\n" + indent +
                                         "endif\n" + indent + "endif\n" + indent + "x\n" + indent}};
            const std::vector<Line> expected = {{"main.asm", 2, indent + "; note\n"}, {"main.asm", 3, indent + "\n"},
                                                {"main.asm", 6, "\n"},                 {"main.asm", 9, indent + "x\n"}};
            EXPECT_EQ(read(files), expected);
            EXPECT_EQ(diagnostics, "");
            const Symbol* flag = symtab_find(table.get(), "FLAG");
            EXPECT_TRUE(flag && flag->kind == SYM_TRUE);
        }
    }
}

TEST_F(SourceBlocks, EachLineCarriesTheNameOfItsFile) {
    // Names of one length that differ in a single character, short and long.
    for (const std::string stem : {"a", "abcd", "abcdefgh", "abcdefghijkl", "abcdefghijklmnop"}) {
        SCOPED_TRACE(stem);
        const std::string one = stem + "1.asm";
        const std::string two = stem + "2.asm";
        Files files{{"main.asm", "$include " + one + "\n$include " + two + "\n$include " + one + "\nm\n"},
                    {one, "a\n"},
                    {two, "b\n"}};
        const std::vector<Line> expected = {{one, 1, "a\n"}, {two, 1, "b\n"}, {one, 1, "a\n"}, {"main.asm", 4, "m\n"}};
        EXPECT_EQ(read(files), expected);
    }
}

}  // namespace
