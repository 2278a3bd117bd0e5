// Hostile inputs through the real program: every run must end without a
// signal, with status 1 exactly when an error was reported, with both outputs
// written, and within bounded time and memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace {
namespace fs = std::filesystem;


// Generous bounds: a quadratic algorithm or a runaway expansion exceeds them by
// far. CPU12ASM_TEST_SLOWDOWN scales them for runs under a slower tool (valgrind).
double slowdown() {
    const char* text = std::getenv("CPU12ASM_TEST_SLOWDOWN");
    double factor = text ? std::atof(text) : 1.0;
    return factor >= 1.0 ? factor : 1.0;
}
const double TIME_LIMIT_SECONDS = (SANITIZED ? 90.0 : 15.0) * slowdown();
const long MEMORY_LIMIT_KIB = static_cast<long>((SANITIZED ? 1536.0 : 256.0) * 1024 * (slowdown() > 1 ? 4 : 1));


class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cpu12asm-hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void put(const std::string& name, const std::string& text) { write_file(dir / name, text); }
    void put_fixture(const std::string& name) {
        fs::copy_file(fs::path(CPU12ASM_TEST_DIR) / "hostile" / name, dir / name);
    }

    // Runs the program in the temporary directory, stopped early when far over
    // the memory bound, so that a runaway cannot exhaust the machine.
    RunResult run(const std::vector<std::string>& args) {
        return run_assembler({.args = args,
                              .cwd = dir,
                              .time_limit_seconds = TIME_LIMIT_SECONDS,
                              .memory_limit_kib = 2 * MEMORY_LIMIT_KIB});
    }

    // The common checks: no signal, the status, bounded time and memory, and
    // the S-record file and the listing both written for the first source.
    void expect_ended(const RunResult& r, int status, const std::string& first_source, bool check_outputs = true) {
        EXPECT_FALSE(r.timed_out) << "still running after " << TIME_LIMIT_SECONDS << " s";
        EXPECT_FALSE(r.signaled) << "killed by signal " << r.signal;
        EXPECT_EQ(r.status, status) << "stderr begins:\n" << r.err.substr(0, 2000);
        EXPECT_LE(r.max_rss_kib, MEMORY_LIMIT_KIB) << "peak memory " << r.max_rss_kib << " KiB";
        if (!check_outputs) return;
        const fs::path base = dir / fs::path(first_source).replace_extension();
        const std::string s19 = read_file(fs::path(base).concat(".s19"));
        EXPECT_TRUE(s19.size() >= 11 && s19.compare(s19.size() - 11, 11, "S9030000FC\n") == 0)
            << "no complete .s19 file";
        EXPECT_TRUE(fs::is_regular_file(fs::path(base).concat(".sym"))) << "no .sym file";
    }

    // The bytes of the S-record file, every record checked.
    std::map<unsigned, unsigned> image(const std::string& first_source) {
        std::map<unsigned, unsigned> bytes;
        std::istringstream in(read_file(dir / fs::path(first_source).replace_extension(".s19")));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("S1", 0) != 0) continue;
            auto hex = [&](size_t at) { return static_cast<unsigned>(std::stoul(line.substr(at, 2), nullptr, 16)); };
            unsigned count = hex(2);
            unsigned address = hex(4) << 8 | hex(6);
            unsigned sum = count + hex(4) + hex(6);
            for (unsigned i = 0; i + 3 < count; i++) {
                unsigned b = hex(8 + 2 * i);
                sum += b;
                EXPECT_EQ(bytes.count(address + i), 0u) << "address written twice";
                bytes[address + i] = b;
            }
            EXPECT_EQ((~sum) & 0xFF, hex(2 + 2 * count)) << "bad checksum: " << line;
        }
        return bytes;
    }

    fs::path dir;
};

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

TEST_F(Hostile, TenMebibyteLineOfBlanksEndsInOneInstruction) {
    // However the line is cut into pieces, only the last holds anything but blanks.
    put("blank.asm", std::string(10 << 20, ' ') + " nop\n");
    RunResult r = run({"blank.asm"});
    expect_ended(r, 0, "blank.asm");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(image("blank.asm"), (std::map<unsigned, unsigned>{{0, 0xA7}}));
}

TEST_F(Hostile, TenMebibyteDataLineIsReportedAndTheNextFileAssembled) {
    // Read in pieces of 999 characters: the first piece ends in a comma, the
    // second starts with a digit in the first column, which makes it a label.
    std::string line = "\tfcb 1";
    while (line.size() < (10u << 20)) line += ",1";
    put("long.asm", line + "\n");
    put("tail.asm", "\torg $F000\n\tfcb $5A\n");
    RunResult r = run({"long.asm", "tail.asm"});
    expect_ended(r, 1, "long.asm");
    EXPECT_NE(r.err.find("long.asm:1: Expected string, char, or integer"), std::string::npos);
    EXPECT_NE(r.err.find("long.asm:2: Expected an instruction, found ,"), std::string::npos);
    // The first piece's list ends in a comma: an erring list emits nothing.
    auto bytes = image("long.asm");
    EXPECT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes[0xF000], 0x5Au);
}

TEST_F(Hostile, NulAndHighBytesInLabelsStringsAndOperands) {
    using namespace std::string_literals;
    put("bytes.asm",
        "\tfcb $11\n"
        "lab\0el\tnop\n"s
        "l\xe9\xe8 nop\n"
        "\0\tnop\n"s
        "\x80\x81\xfe\xff\n"
        "\tfcb \"a\0b\xff\xfe\"\n"s
        "\tfcb 1,\0,2\n"s
        "x\0y equ 5\n"s
        "$macro m\n\tfcb %1\n$macroend\n"
        "\tm \"\xff\0\"\n"s
        "\tldaa #\x80\n");
    // An operand that cannot be read: the next line and file are still assembled.
    put("operand.asm", "\tldx \xff\xfe,x\n\tnop\n");
    put("tail.asm", "\torg $F000\n\tfcb $5A\n");
    RunResult r = run({"bytes.asm", "operand.asm", "tail.asm"});
    expect_ended(r, 1, "bytes.asm");
    EXPECT_NE(r.err.find("bytes.asm:3: Expected an instruction, found \xe9\xe8"), std::string::npos);
    EXPECT_NE(r.err.find("bytes.asm:13: Expected integer or symbol"), std::string::npos);
    EXPECT_NE(r.err.find("operand.asm:1: Bad operand: \xff\xfe"), std::string::npos);
    EXPECT_EQ(image("bytes.asm")[1], 0xA7u);  // the nop after it
    auto bytes = image("bytes.asm");
    EXPECT_EQ(bytes[0], 0x11u);
    EXPECT_EQ(bytes[0xF000], 0x5Au);
}

TEST_F(Hostile, BinaryFileAsSource) {
    fs::copy_file(CPU12ASM_BINARY, dir / "prog.asm");
    put("tail.asm", "\torg $F000\n\tfcb $5A\n");
    RunResult r = run({"prog.asm", "tail.asm"});
    expect_ended(r, 1, "prog.asm");
    EXPECT_NE(r.err.find("prog.asm:1: "), std::string::npos);
    EXPECT_EQ(image("prog.asm")[0xF000], 0x5Au);
}

TEST_F(Hostile, HundredThousandSymbols) {
    constexpr int N = 50000;
    std::string text;
    for (int i = 0; i < N; i++) text += "e" + std::to_string(i) + " equ " + std::to_string(i & 0xFF) + "\n";
    for (int i = 0; i < N; i++) text += "l" + std::to_string(i) + "\tfcb e" + std::to_string(i) + "\n";
    text += "\tfdb l0,l" + std::to_string(N - 1) + "\n";
    put("many.asm", text);
    RunResult r = run({"many.asm"});
    expect_ended(r, 0, "many.asm");
    EXPECT_EQ(r.err, "");
    auto bytes = image("many.asm");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(N + 4));
    for (unsigned i : {0u, 1u, 255u, 256u, 12345u, unsigned(N - 1)}) EXPECT_EQ(bytes[i], i & 0xFF) << i;
    EXPECT_EQ(bytes[N], 0u);
    EXPECT_EQ(bytes[N + 1], 0u);
    EXPECT_EQ(bytes[N + 2], unsigned(N - 1) >> 8);
    EXPECT_EQ(bytes[N + 3], unsigned(N - 1) & 0xFF);
    // One listing line per symbol; the references follow on lines of their own.
    const std::string sym = read_file(dir / "many.sym");
    EXPECT_EQ(count_of(sym, "\n") - count_of(sym, "\t\tReferenced at "), static_cast<size_t>(2 * N));
}

TEST_F(Hostile, ExpressionOfHundredThousandLabels) {
    // Equ texts of 90 names each, gathered by substitution into one data word
    // of 108,000 distinct labels: each label must be found in time independent
    // of how many came before it.
    std::string text = "\torg $1000\n";
    for (int f = 0; f < 8; f++) {
        for (int e = 0; e < 150; e++) {
            text += "E" + std::to_string(f) + "_" + std::to_string(e) + "\tequ ";
            for (int i = 0; i < 90; i++)
                text += (i ? "|n" : "n") + std::to_string(f) + "_" + std::to_string(e) + "_" + std::to_string(i);
            text += "\n";
        }
        text += "F" + std::to_string(f) + "\tequ ";
        for (int e = 0; e < 150; e++) text += (e ? "+E" : "E") + std::to_string(f) + "_" + std::to_string(e);
        text += "\n";
    }
    text += "\tfdb F0+F1+F2+F3+F4+F5+F6+F7\n";
    put("labels.asm", text);
    RunResult r = run({"labels.asm"});
    expect_ended(r, 1, "labels.asm");
    EXPECT_NE(r.err.find("labels.asm:1210: Undefined symbol: n0_0_0"), std::string::npos) << r.err.substr(0, 500);
    const std::string sym = read_file(dir / "labels.sym");
    EXPECT_EQ(count_of(sym, "\t\tReferenced at labels.asm:1210 (0x1000)"), 108000u);
}

TEST_F(Hostile, NameOfTenThousandCharacters) {
    // A line is read in pieces, so a name this long can only be built by
    // substitution: eleven arguments of 980 characters each form one label.
    std::string text = "$macro long\n%1%2%3%4%5%6%7%8%9%1%2 fdb %1%2%3%4%5%6%7%8%9%1%2\n$macroend\n";
    std::string name;
    std::vector<std::string> parts;
    for (int i = 1; i <= 9; i++) {
        parts.push_back(std::string(979, 'n') + std::to_string(i));
        text += "p" + std::to_string(i) + " equ " + parts.back() + "\n";
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1}) name += parts[i];
    text += "\torg $1234\n\tlong p1 p2 p3 p4 p5 p6 p7 p8 p9\n";
    put("name.asm", text);
    RunResult r = run({"name.asm"});
    expect_ended(r, 0, "name.asm");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(image("name.asm"), (std::map<unsigned, unsigned>{{0x1234, 0x12}, {0x1235, 0x34}}));
    EXPECT_NE(read_file(dir / "name.sym").find(name + " "), std::string::npos);
}

TEST_F(Hostile, FileThatIncludesItself) {
    put_fixture("self_include.asm");
    RunResult r = run({"self_include.asm"});
    expect_ended(r, 1, "self_include.asm");
    EXPECT_EQ(count_of(r.err, "self_include.asm:2: Include nested too deeply."), 1u) << r.err.substr(0, 2000);
    // Every level assembles its nop before the include and its swi after it.
    auto bytes = image("self_include.asm");
    size_t levels = bytes.size() / 2;
    EXPECT_GE(levels, 64u);
    EXPECT_LE(levels, 66u);
    for (unsigned a = 0; a < bytes.size(); a++) EXPECT_EQ(bytes[a], a < levels ? 0xA7u : 0x3Fu) << a;
}

TEST_F(Hostile, FileThatIncludesItselfTwice) {
    // Two includes per level would open 2^64 files if only the depth were limited.
    put_fixture("self_twice.asm");
    RunResult r = run({"self_twice.asm"});
    expect_ended(r, 1, "self_twice.asm");
    EXPECT_NE(r.err.find("self_twice.asm:2: Include nested too deeply."), std::string::npos) << r.err.substr(0, 2000);
}

TEST_F(Hostile, FileThatIncludesItselfUnderManyNames) {
    // ./x, ././x, ... name the same file: ten spellings would take 10! openings
    // per level if each name were only refused once it had itself gone too deep.
    put_fixture("self_alias.asm");
    RunResult r = run({"self_alias.asm"});
    expect_ended(r, 1, "self_alias.asm");
    EXPECT_NE(r.err.find("Include nested too deeply."), std::string::npos) << r.err.substr(0, 2000);
}

TEST_F(Hostile, MacroThatCallsItselfThroughItsFirstWord) {
    put_fixture("macro_self.asm");
    RunResult r = run({"macro_self.asm"});
    expect_ended(r, 1, "macro_self.asm");
    EXPECT_EQ(r.err,
              "macro_self.asm:8: Macro expansion does not terminate.\n"
              "macro_self.asm:10: Macro expansion does not terminate.\n"
              "cpu12asm: 2 errors\n");
    EXPECT_EQ(image("macro_self.asm"), (std::map<unsigned, unsigned>{{0, 1}, {1, 2}, {2, 3}}));
}

TEST_F(Hostile, MacroBodiesBuiltFromExpansions) {
    // Each level's body holds ten calls of the level below, expanded while it is
    // recorded: e is 10^5 lines. A small source then asks for hundreds of megabytes of body
    // text or 10^7 lines, far more than any program for a 64 KiB target holds.
    std::string levels = "$macro a\n";
    for (int i = 0; i < 10; i++) levels += " nop\n";
    levels += "$macroend\n";
    for (const char* pair : {"ab", "bc", "cd", "de"}) {
        levels += std::string("$macro ") + pair[1] + "\n";
        for (int i = 0; i < 10; i++) levels += std::string(" ") + pair[0] + "\n";
        levels += "$macroend\n";
    }
    std::string huge_body = "$macro g\n", many_calls;
    for (int i = 0; i < 400; i++) huge_body += " e\n";
    huge_body += "$macroend\n";
    for (int i = 0; i < 100; i++) many_calls += " e\n";
    for (const std::string& tail : {huge_body, many_calls}) {
        SCOPED_TRACE(tail == huge_body ? "a body of 400 expansions of e" : "100 calls of e");
        put("grow.asm", levels + tail + "\torg $F000\n\tfcb $5A\n");
        RunResult r = run({"grow.asm"});
        expect_ended(r, r.status == 0 ? 0 : 1, "grow.asm");
        EXPECT_EQ(image("grow.asm")[0xF000], 0x5Au);
    }
}

TEST_F(Hostile, MacroArgumentThatIsItsOwnMarker) {
    put_fixture("macro_marker.asm");
    RunResult r = run({"macro_marker.asm"});
    expect_ended(r, 0, "macro_marker.asm");
    // Passed on while outer is recorded, %1 stays %1 and becomes outer's argument;
    // the last call hands fcb its own text %1, which reads as the binary number 1.
    EXPECT_EQ(image("macro_marker.asm"), (std::map<unsigned, unsigned>{{0, 7}, {1, 1}, {2, 9}}));
}

TEST_F(Hostile, ThousandNestedConditionals) {
    std::string ifs_true, ifs_false, endifs;
    for (int i = 0; i < 1000; i++) {
        ifs_true += "$if T\n";
        ifs_false += "$if NOPE\n";
        endifs += "$endif\n";
    }
    put("nest.asm", "$set T\n" + ifs_true + "\tfcb 1\n" + ifs_false + "\tfcb 2\n$elseif\n\tfcb 5\n" + endifs +
                        "\tfcb 3\n" + endifs + "\tfcb 4\n");
    RunResult r = run({"nest.asm"});
    expect_ended(r, 0, "nest.asm");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(image("nest.asm"), (std::map<unsigned, unsigned>{{0, 1}, {1, 3}, {2, 4}}));

    put("open.asm", "$set T\n" + ifs_true + "\tfcb 1\n");
    r = run({"open.asm"});
    expect_ended(r, 1, "open.asm");
    EXPECT_EQ(r.err, "open.asm:1002: Unterminated IF at end-of-file.\ncpu12asm: 1 error\n");
    EXPECT_EQ(image("open.asm"), (std::map<unsigned, unsigned>{{0, 1}}));
}

TEST_F(Hostile, DataPastTheTopOfMemoryWraps) {
    constexpr unsigned COUNT = 70000;
    std::string text = "\torg $FFFF\n";
    std::vector<unsigned> expected(65536, 0);
    for (unsigned k = 0; k < COUNT; k += 16) {
        text += "\tfcb ";
        for (unsigned j = k; j < k + 16 && j < COUNT; j++) {
            text += (j == k ? "" : ",") + std::to_string(j % 251);
            expected[(0xFFFF + j) & 0xFFFF] = j % 251;
        }
        text += "\n";
    }
    text += "\torg $FFFF\n\tfdb $ABCD\n";
    expected[0xFFFF] = 0xAB;
    expected[0] = 0xCD;
    put("wrap.asm", text);
    RunResult r = run({"wrap.asm"});
    expect_ended(r, 0, "wrap.asm");
    // One warning for each wrap: at the first list, past 65536 bytes, and at the last word.
    const std::string wrapped = ": Warning: The location counter passed $FFFF and wrapped to $0000\n";
    EXPECT_EQ(r.err, "wrap.asm:2" + wrapped + "wrap.asm:4098" + wrapped + "wrap.asm:4378" + wrapped +
                         "cpu12asm: 3 warnings\n");
    auto bytes = image("wrap.asm");
    ASSERT_EQ(bytes.size(), 65536u);
    for (unsigned a = 0; a < 65536; a++)
        if (bytes[a] != expected[a]) {
            ADD_FAILURE() << "first wrong byte at " << a << ": " << bytes[a] << " instead of " << expected[a];
            break;
        }
}

TEST_F(Hostile, SourceGivenTwice) {
    put_fixture("twice.asm");
    RunResult r = run({"twice.asm", "twice.asm"});
    expect_ended(r, 1, "twice.asm");
    EXPECT_EQ(r.err, "twice.asm:1: Redefinition of symbol: start\ncpu12asm: 1 error\n");
    // Both uses take the second definition.
    EXPECT_EQ(image("twice.asm"),
              (std::map<unsigned, unsigned>{{0, 0xA7}, {1, 0}, {2, 3}, {3, 0xA7}, {4, 0}, {5, 3}}));
}

TEST_F(Hostile, OutputThatCannotBeCreatedOrWritten) {
    struct Case {
        const char* broken;  // the output that fails
        const char* good;    // the output that must still be written
        bool full_device;    // a symlink to /dev/full, else a directory in the way
    };
    for (const Case& c : {Case{"x.s19", "x.sym", false}, Case{"x.sym", "x.s19", false},
                          Case{"x.s19", "x.sym", true}, Case{"x.sym", "x.s19", true}}) {
        SCOPED_TRACE(std::string(c.broken) + (c.full_device ? " on /dev/full" : " is a directory"));
        std::error_code ignored;
        fs::remove_all(dir / c.broken, ignored);
        fs::remove(dir / c.good, ignored);
        if (c.full_device) fs::create_symlink("/dev/full", dir / c.broken);
        else fs::create_directory(dir / c.broken);
        put("x.asm", "lab\tnop\n");
        RunResult r = run({"x.asm"});
        expect_ended(r, 1, "x.asm", false);
        EXPECT_EQ(count_of(r.err, std::string(c.broken) + ": "), 1u) << r.err;
        EXPECT_EQ(r.err.find("cpu12asm: " + std::string(c.broken) + ": "), 0u) << r.err;
        const std::string good = read_file(dir / c.good);
        EXPECT_NE(good.find(std::string(c.good) == "x.s19" ? "S9030000FC" : "lab"), std::string::npos) << good;
    }
}
TEST_F(Hostile, ForwardEquChainsAreEvaluatedOnce) {
    // Each value names the next equ twice: evaluated afresh at every use, the
    // chain would take 2^200 steps. The value of q0 doubled 200 times is 0 in
    // 16 bits; the circular pair is reported at its use.
    std::string source = "\tldd #q200\n\tldd circ_a\n";
    for (int i = 200; i > 0; i--) source += "q" + std::to_string(i) + "\tequ q" + std::to_string(i - 1) + "+q" +
                                            std::to_string(i - 1) + "\n";
    source += "q0\tequ 1\ncirc_a\tequ circ_b*2\ncirc_b\tequ circ_a+q200\n";
    put("chain.asm", source);
    RunResult r = run({"chain.asm"});
    expect_ended(r, 1, "chain.asm");
    EXPECT_EQ(count_of(r.err, "Circular definition: circ_"), 1u) << r.err;
    EXPECT_EQ(image("chain.asm"), (std::map<unsigned, unsigned>{{0, 0xCC}, {1, 0}, {2, 0}, {3, 0xFC}, {4, 0xAA}, {5, 0xAA}}));
}

}  // namespace
