// The source reader: physical lines, numbering, carriage returns, files,
// inclusion and the end of the input.
#include <dirent.h>

#include <filesystem>
#include <fstream>

#include "test_source_fixture.h"

namespace {

namespace fs = std::filesystem;

class SourceReader : public SourceFileTest {
protected:
    // Reads the same text once supplied and once from a file.
    void expect_both_modes(const std::string& text, const std::vector<std::string>& expected_texts,
                           const std::vector<int>& expected_numbers, const std::string& expected_diag) {
        // The supplied pass goes first. Both passes use the same symbol table, so a text that
        // defines symbols would meet them again in the second pass.
        Files files{{"main.asm", text}};
        std::vector<Line> supplied = read(files);
        EXPECT_EQ(texts(supplied), expected_texts);
        EXPECT_EQ(diagnostics, expected_diag);
        std::string path = put("main.asm", text);
        std::vector<Line> from_file = read_with(nullptr, path);
        EXPECT_EQ(texts(from_file), expected_texts);
        std::string file_diag;
        // Each expected message must start with "main.asm", which is 8 characters long, and end
        // with a newline. The loop swaps those 8 characters for the real path: "main.asm:2:
        // Warning" becomes the path followed by ":2: Warning".
        for (size_t at = 0; at < expected_diag.size();) {
            size_t end = expected_diag.find('\n', at) + 1;
            file_diag += path + expected_diag.substr(at + 8, end - at - 8);
            at = end;
        }
        EXPECT_EQ(diagnostics, file_diag);
        // The line numbers are compared on the lines that came from the file.
        std::vector<int> numbers;
        for (const Line& l : from_file) numbers.push_back(l.line);
        EXPECT_EQ(numbers, expected_numbers);
    }
};

// A line ends in "\n", "\r\n" or a carriage return that no '\n' follows
// (old Mac line ends), silently; a line holds no carriage return.
TEST_F(SourceReader, CarriageReturnsEndLines) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string piece(998, 'p');
    const std::vector<Case> cases = {
        {"ab\r\ncd\r\n", {"ab\n", "cd\n"}},
        {"one\nabc\r", {"one\n", "abc\n"}},
        {"a\rb\n", {"a\n", "b\n"}},
        {"x\r\r\n", {"x\n", "\n"}},
        {"\torg $1000\r\tnop\r\r; c\r\tswi", {"\torg $1000\n", "\tnop\n", "\n", "; c\n", "\tswi"}},
        {"\r\n\r\r\n\n", {"\n", "\n", "\n", "\n"}},
        {"a\r\nb\rc\nd\r", {"a\n", "b\n", "c\n", "d\n"}},
        // A long line's piece that ends in the carriage return of "\r\n".
        {piece + "\r\nz\r", {piece + "\n", "z\n"}},
        {piece + "\rz\r", {piece + "\n", "z\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> numbers;
        for (size_t i = 0; i < c.lines.size(); i++) numbers.push_back(static_cast<int>(i) + 1);
        expect_both_modes(c.text, c.lines, numbers, "");
    }
}

// The carriage return of a line end as the last byte of a read block, with
// or without its '\n' first in the next block; binary data after lines that
// end in carriage returns.
TEST_F(SourceReader, CarriageReturnsAtTheEdgeOfAReadBlock) {
    using namespace std::string_literals;
    std::string text;
    std::vector<std::string> lines;
    while (text.size() < 65532) {
        text += "x\r";
        lines.push_back("x\n");
    }
    text += "abc\r";  // its carriage return is byte 65535, the last of the first block
    lines.push_back("abc\n");
    ASSERT_EQ(text.size(), 65536u);
    for (const std::string& next : {"\ny\r"s, "y\r"s, "\r"s, "\n"s}) {
        SCOPED_TRACE(next.substr(0, next.size() - 1));
        std::vector<std::string> expected = lines;
        if (next != "\n") expected.push_back(next[0] == '\n' ? "y\n" : next[0] == 'y' ? "y\n" : "\n");
        std::vector<int> numbers;
        for (size_t i = 0; i < expected.size(); i++) numbers.push_back(static_cast<int>(i) + 1);
        expect_both_modes(text + next, expected, numbers, "");
    }
    const std::string binary = "Binary data (a run of NUL bytes): the rest of the file is not read.\n";
    expect_both_modes("a\rb\rx\0\0\0\0y\rc\r"s, {"a\n", "b\n"}, {1, 2}, "main.asm:3: " + binary);
    expect_both_modes("a\r\n\0\0\0\0\r"s, {"a\n"}, {1}, "main.asm:2: " + binary);
}

TEST_F(SourceReader, LineEndsAndLongLinesInBothModes) {
    const std::string long_line(1500, 'x');
    const std::string full(999, 'y');
    expect_both_modes("nop\nlast", {"nop\n", "last"}, {1, 2}, "");
    // Blanks after the last newline give no line, while the unterminated "last" above is handed
    // out without a newline.
    expect_both_modes("\n  \n \t", {"\n", "  \n"}, {1, 2}, "");
    expect_both_modes(long_line + "\nz\n", {std::string(999, 'x'), std::string(501, 'x') + "\n", "z\n"},
                      {1, 2, 3}, "");
    expect_both_modes(full + "\n", {full, "\n"}, {1, 2}, "");
    // NUL and bytes above 127 are ordinary text.
    const std::string odd("a\0b\xff\x80 c\n", 8);
    // The length 8 is passed when odd is built because a plain C string would end at the NUL.
    expect_both_modes(odd + odd, {odd, odd}, {1, 2}, "");
}

// A run of four NUL bytes ends the input at the line that holds it, reported
// once, also when the run straddles two read blocks; three are text.
TEST_F(SourceReader, BinaryDataEndsTheInput) {
    using namespace std::string_literals;
    const std::string binary = "Binary data (a run of NUL bytes): the rest of the file is not read.\n";
    expect_both_modes("a\nb\nx\0\0\0\0y\nc\n"s, {"a\n", "b\n"}, {1, 2}, "main.asm:3: " + binary);
    expect_both_modes("\0\0\0\0\0\0"s, {}, {}, "main.asm:1: " + binary);
    expect_both_modes("a\0\0\0b\nc\n"s, {"a\0\0\0b\n"s, "c\n"}, {1, 2}, "");
    std::string text;
    std::vector<std::string> lines;
    std::vector<int> numbers;
    while (text.size() < 65532) {
        text += "x\n";
        lines.push_back("x\n");
        numbers.push_back(static_cast<int>(numbers.size()) + 1);
    }
    text += "ab\0\0\0\0z\nafter\n"s;  // the run covers bytes 65534 to 65537
    expect_both_modes(text, lines, numbers, "main.asm:" + std::to_string(lines.size() + 1) + ": " + binary);
}

// What an "end" line leaves: the statements after it, in the source that
// handed it out and in those that include it, counted from the text as it
// stands (blank lines, control characters and comments do not count; no
// include is followed, no binary data reported).
class StatementsAfterEnd : public SourceFileTest {
protected:
    // Reads up to the line "\tend" (or "\tend" and blanks: a long line's first
    // piece) and gives what source_statements_left counts there.
    size_t left_after_end(const SourceProvider& provider, const std::string& main) {
        char* data = nullptr;
        size_t size = 0;
        sink.stream = open_memstream(&data, &size);
        size_t left = SIZE_MAX;
        std::unique_ptr<Source> source = source_open(main, table.get(), provider, budget);
        std::string out, file;
        int32_t line_no = 0;
        while (source && source_read_line(source.get(), out, line_no, file)) {
            if (out.starts_with("\tend") && out.find_first_not_of(" \n", 4) == std::string::npos) {
                left = source_statements_left(source.get());
                break;
            }
        }
        source.reset();
        std::fclose(sink.stream);
        sink.stream = stderr;
        diagnostics.assign(data, size);
        std::free(data);
        return left;
    }
    // The same text supplied and as a file.
    void expect_left(const std::string& text, size_t expected) {
        SCOPED_TRACE(text.substr(0, 60));
        const Files files{{"main.asm", text}};
        EXPECT_EQ(left_after_end([&files](const std::string& name) -> const std::string* {
                      auto it = files.find(name);
                      return it == files.end() ? nullptr : &it->second;
                  }, "main.asm"), expected);
        EXPECT_EQ(diagnostics, "");
        table = symtab_new(sink);
        EXPECT_EQ(left_after_end(nullptr, put("main.asm", text)), expected);
        EXPECT_EQ(diagnostics, "");
        table = symtab_new(sink);
    }
};

TEST_F(StatementsAfterEnd, OnlyStatementsCount) {
    using namespace std::string_literals;
    expect_left("\tnop\n\tend\n", 0);
    expect_left("\tend", 0);
    expect_left("\tnop\n\tend\n\n; c\n* star\n  \t\n\tnop\nfoo\tswi\n   ; x\n\tnop", 3);
    // An indented '*' is no comment line; control characters alone are blank.
    expect_left("\tend\n  * x\n\x1a\n\f\n", 1);
    // The three line ends; "\r\n" is one.
    expect_left("\tend\r\n\r\tnop\r; c\r\n\tnop\r\n\r\n", 2);
    // The rest of a long end line is no line of its own.
    expect_left("\tend" + std::string(1200, ' ') + "x\n\tnop\n", 1);
    // Conditionals and macro definitions are lines like any other; binary
    // data ends the text, unreported.
    expect_left("\tend\n$if X\n\tnop\n$endif\nm\tmacro\n\tendm\n", 5);
    expect_left("\tend\n\tnop\n\tx\0\0\0\0\n\tnop\n"s, 1);
}

TEST_F(StatementsAfterEnd, AtTheEdgeOfAReadBlock) {
    std::string text;
    while (text.size() + 7 <= 65536 - 5) text += "\tnop\n";
    text += std::string(65536 - 5 - text.size() - 1, ';') + "\n";
    text += "\tend\r";  // its carriage return is the last byte of the first block
    ASSERT_EQ(text.size(), 65536u);
    expect_left(text + "\n\tnop\n", 1);
    expect_left(text + "\tnop\r\tnop", 2);
    expect_left(text + "\n", 0);
}

TEST_F(StatementsAfterEnd, TheIncludingSourcesCountAndNoIncludeIsFollowed) {
    const Files files{{"main.asm", "\tnop\n$include inc.asm\n\tnop\n$include other.asm\n; c\n"},
                      {"inc.asm", "\tend\n\tnop\n"},
                      {"other.asm", "\tnop\n"}};
    std::vector<std::string> asked;
    const SourceProvider provider = [&](const std::string& name) -> const std::string* {
        asked.push_back(name);
        auto it = files.find(name);
        return it == files.end() ? nullptr : &it->second;
    };
    EXPECT_EQ(left_after_end(provider, "main.asm"), 3u);
    EXPECT_EQ(asked, (std::vector<std::string>{"main.asm", "inc.asm"}));
}

TEST_F(SourceReader, LongFileAcrossReadBlocks) {
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 30000; i++) {
        // The 0 to 36 trailing blanks vary the line length, so block borders fall at different
        // places within a line. The whole text is over 800,000 bytes.
        std::string line = "\tfcb " + std::to_string(i) + std::string(i % 37, ' ') + "\n";
        text += line;
        expected.push_back(line);
    }
    std::vector<Line> lines = read_with(nullptr, put("big.asm", text));
    EXPECT_EQ(texts(lines), expected);
    // Stops the test here on a wrong count, since back() must not be called on an empty vector.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines.back().line, 30000);
}

TEST_F(SourceReader, OpenAndReadFailuresAreReportedAndEndTheFile) {
    EXPECT_TRUE(read_with(nullptr, (dir / "none.asm").string()).empty());
    EXPECT_EQ(diagnostics, "cpu12asm: " + (dir / "none.asm").string() + ": No such file or directory\n");

    EXPECT_TRUE(read({}, "none.asm").empty());
    EXPECT_EQ(diagnostics, "cpu12asm: none.asm: No such file or directory\n");

    // A directory is no source.
    EXPECT_TRUE(read_with(nullptr, dir.string()).empty());
    EXPECT_EQ(diagnostics, "cpu12asm: " + dir.string() + ": Is a directory\n");
    EXPECT_TRUE(sink.error_seen);
}

// Counts the entries of /proc/self/fd, which exists on Linux. The iterator's own descriptor is
// counted as well, but equally in each call, so differences between two counts are exact.
size_t open_descriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) count++;
    return count;
}

TEST_F(SourceReader, AbandonedSourceClosesItsFile) {
    std::string path = put("main.asm", "one\n$include " + put("inc.asm", "i\nj\n") + "\ntwo\n");
    // Taken after both files are written and closed, so that only the reader's descriptors change
    // the count.
    size_t before = open_descriptors();
    {
        std::unique_ptr<Source> source = source_open(path, table.get(), nullptr);
        ASSERT_TRUE(source);
        std::string out, file;
        int32_t line_no;
        // The first call gives "one"; the second follows the $include line and gives the first
        // line of inc.asm.
        ASSERT_TRUE(source_read_line(source.get(), out, line_no, file));
        ASSERT_TRUE(source_read_line(source.get(), out, line_no, file));
        EXPECT_EQ(out, "i\n");  // inside the include: two files open
        EXPECT_EQ(open_descriptors(), before + 2);
    }
    // The source was destroyed at the end of the block with "j" and "two" still unread, and must
    // have closed both files.
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(SourceReader, IncludedFilesHaveTheirOwnNamesAndNumbers) {
    Files files{{"main.asm", "one\n$include inc.asm\ntwo\n$include \"inc.asm\"\n$include missing.asm\nend\n"},
                {"inc.asm", "i1\n$include deep.asm\ni3\n"},
                {"deep.asm", "d1"}};
    std::vector<Line> expected = {
        {"main.asm", 1, "one\n"}, {"inc.asm", 1, "i1\n"},    {"deep.asm", 1, "d1"},   {"inc.asm", 3, "i3\n"},
        {"main.asm", 3, "two\n"}, {"inc.asm", 1, "i1\n"},    {"deep.asm", 1, "d1"},   {"inc.asm", 3, "i3\n"},
        {"main.asm", 6, "end\n"},
    };
    EXPECT_EQ(read(files), expected);
    EXPECT_EQ(diagnostics, "main.asm:5: Cannot open include file \"missing.asm\": No such file or directory (searched: .)\n");
}

TEST_F(SourceReader, UnterminatedIfIsReportedPerFile) {
    // The IF left open in inc.asm ends with that file, so "live" in main.asm is active again. Each
    // message carries the number of the last line of its file, 3 and 4.
    Files files{{"main.asm", "$include inc.asm\nlive\n$if NONE\nskipped\n"}, {"inc.asm", "$if NONE\nx\ny\n"}};
    std::vector<Line> lines = read(files);
    EXPECT_EQ(live(lines), "live\n");
    EXPECT_EQ(diagnostics,
              "inc.asm:3: Unterminated IF at end-of-file.\n"
              "main.asm:4: Unterminated IF at end-of-file.\n");
}

TEST_F(SourceReader, InactiveLinesAreHandedOutEmptyWithTheirNumbers) {
    // The $if and $endif lines, 1 and 7, are not handed out. Between them each line keeps its
    // number but becomes a bare newline, and its directive is not obeyed: F stays undefined, and
    // x.asm, which is not supplied, raises no message.
    Files files{{"main.asm", "$if OFF\n nop\n; comment\n$set F\n$include x.asm\n$macro M\n$endif\nlast\n"}};
    std::vector<Line> expected = {{"main.asm", 2, "\n"}, {"main.asm", 3, "\n"}, {"main.asm", 4, "\n"},
                                  {"main.asm", 5, "\n"}, {"main.asm", 6, "\n"}, {"main.asm", 8, "last\n"}};
    EXPECT_EQ(read(files), expected);
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(symtab_find(table.get(), "F"), nullptr);
}

TEST_F(SourceReader, IncludeNestingIsBounded) {
    // Unguarded self-inclusion stops at the limit, once per include line.
    Files self{{"self.asm", "a\n$include self.asm\nb\n"}};
    std::vector<Line> lines = read(self, "self.asm");
    EXPECT_EQ(diagnostics, "self.asm:2: Include nested too deeply.\n");
    // The outermost file and 64 nested levels make 65 copies. All the "a" lines come on the way
    // down and all the "b" lines on the way back, so the change falls between indexes 64 and 65.
    // The size is asserted first because those indexes are read next.
    ASSERT_EQ(lines.size(), 2u * 65);
    EXPECT_EQ(lines[64].text, "a\n");
    EXPECT_EQ(lines[65].text, "b\n");

    // Two includes per level end too, without retrying each level.
    Files twice{{"twice.asm", "$include twice.asm\n$include twice.asm\nx\n"}};
    lines = read(twice, "twice.asm");
    // One "x" per level. If each level followed its second include to the full depth again, the
    // number of copies would double with every level.
    EXPECT_EQ(lines.size(), 65u);
    EXPECT_LE(diagnostics.size(), 66 * std::string("twice.asm:2: Include nested too deeply.\n").size());

    // The same text under other names is the same file.
    const std::string alias_text = "$include a.asm\n$include ./a.asm\n$include ././a.asm\n$include ./././a.asm\nx\n";
    SourceProvider aliases = [&alias_text](const std::string& name) -> const std::string* {
        size_t from = 0;
        while (name.compare(from, 2, "./") == 0) from += 2;
        // Compares what follows the leading "./" pairs, so "././a.asm" also yields the text of
        // a.asm.
        return name.compare(from, std::string::npos, "a.asm") == 0 ? &alias_text : nullptr;
    };
    lines = read_with(aliases, "a.asm");
    // The four spellings must not count as four files, or each would start another descent.
    EXPECT_EQ(lines.size(), 65u);

    // Guarded re-inclusion, also of a file inside itself, is legal.
    Files guarded{{"main.asm", "$include g.inc\n$include g.inc\nmain\n"},
                  {"g.inc", "$if G_INC\n$elseif\n$set G_INC\nbody\n$include g.inc\n$endif\n"}};
    // The first inclusion finds G_INC undefined, takes the $elseif branch and sets the symbol
    // before including itself. The inner copy and the second inclusion from main.asm then take the
    // empty $if branch, so "body" appears once.
    EXPECT_EQ(live(read(guarded)), "body\nmain\n");
    EXPECT_EQ(diagnostics, "");
}

}  // namespace

TEST_F(SourceReader, TextLimitEndsEverySourceOnce) {
    // A line counts its length when read and again when handed out: 6 for each
    // "ab\n", 17 for the $include line, so the bound of 36 falls in inc.asm:2.
    budget->limit = 36;
    Files files{{"main.asm", "ab\nab\n$include inc.asm\nab\nab\n"}, {"inc.asm", "cd\ncd\n"}};
    std::vector<Line> lines = read(files);
    budget->limit = UINT64_MAX;
    std::vector<Line> expected = {{"main.asm", 1, "ab\n"}, {"main.asm", 2, "ab\n"}, {"inc.asm", 1, "cd\n"}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(diagnostics, "inc.asm:2: Text limit of this run reached: the rest of the run is not read.\n");
}

TEST_F(SourceReader, ExpansionTextLimitStopsFurtherExpansions) {
    // Each expansion of M produces its 10-byte body; the third passes the bound.
    table->expansion_text_limit = 25;
    Files files{{"main.asm", "$macro M\n nop\n nop\n$macroend\n M\n M\n M\n M\n"}};
    std::string lines = live(read(files));
    table->expansion_text_limit = UINT64_MAX;
    EXPECT_EQ(lines, " nop\n nop\n nop\n nop\n");
    EXPECT_EQ(diagnostics,
              "main.asm:7: Macro expansion does not terminate.\n"
              "main.asm:8: Macro expansion does not terminate.\n");
}

TEST_F(SourceReader, SubstitutedLinesAreCutAtEveryNewline) {
    // Without a macro expansion a line is handed out whole; an equ value with
    // a newline (only the table's own interface makes one) still cuts it.
    symtab_add(table.get(), "NL", std::string("1\n2"), SYM_EQU, 1, std::string("t.asm"));
    // Both halves of the cut line keep number 1. The macro's body lines carry the number of the
    // call, 7, not those of the definition, 4 and 5.
    Files files{{"main.asm", " lda NL ; x\n nop\n$macro M\n a\n b\n$macroend\n M\n"}};
    std::vector<Line> expected = {{"main.asm", 1, " lda 1\n"}, {"main.asm", 1, "2 ; x\n"}, {"main.asm", 2, " nop\n"},
                                  {"main.asm", 7, " a\n"},     {"main.asm", 7, " b\n"}};
    EXPECT_EQ(read(files), expected);
    EXPECT_EQ(diagnostics, "");
}
