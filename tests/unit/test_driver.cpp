// The assembler program end to end: command line, order of files, output
// names, output failures and the exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_util.h"

namespace fs = std::filesystem;

namespace {


// Runs the program itself in the child that run_assembler started, which has
// set up its directory and descriptors.
int exec_program(const std::vector<std::string>& args) {
    std::vector<std::string> strings{CPU12ASM_BINARY};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : strings) argv.push_back(text.data());
    argv.push_back(nullptr);
    execv(CPU12ASM_BINARY, argv.data());
    return 127;
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/driver_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        work = root / "work";
        fs::create_directory(work);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the assembler in the work directory with the given arguments.
    // Without_argv0, the program is started with an empty argument vector.
    RunResult run(const std::vector<std::string>& args, const std::string& argv0 = CPU12ASM_BINARY,
                  bool without_argv0 = false) {
        return run_assembler({.args = args, .argv0 = argv0, .empty_argv = without_argv0, .cwd = work});
    }

    // Runs it with a pipe that carries `input` as its descriptor fd (0:
    // standard input).
    RunResult run_piped(const std::vector<std::string>& args, const std::string& input, int fd = 0) {
        RunOptions options{.args = args, .cwd = work};
        options.in_process = [&]() -> int {
            int ends[2];
            if (pipe(ends) != 0) return 126;
            if (fork() == 0) {
                close(ends[0]);
                for (size_t at = 0; at < input.size();) {
                    const ssize_t written = write(ends[1], input.data() + at, input.size() - at);
                    if (written <= 0) _exit(1);
                    at += static_cast<size_t>(written);
                }
                _exit(0);
            }
            close(ends[1]);
            if (ends[0] != fd) {
                dup2(ends[0], fd);
                close(ends[0]);
            }
            return exec_program(args);
        };
        return run_assembler(options);
    }

    // Runs it as the user nobody when the tests run as root, so that file
    // permissions bind it; the work directory is open to it. Nobody may be
    // unable to reach the program: then the test is skipped.
    bool unprivileged_runs() {
        const RunResult r = run_unprivileged({"--version"});
        return r.exited && r.status == 0;
    }
    RunResult run_unprivileged(const std::vector<std::string>& args) {
        fs::permissions(work, fs::perms::all);
        RunOptions options{.args = args, .cwd = work};
        options.in_process = [&]() -> int {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                return 126;
            return exec_program(args);
        };
        return run_assembler(options);
    }

    std::set<std::string> entries(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path root;
    fs::path work;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
    return count;
}

// Standard error without the line that counts a run's diagnostics at its end
// ("cpu12asm: 2 errors, 1 warning"), which these tests do not look at.
std::string diagnostics(const RunResult& r) {
    static const std::regex count_line("cpu12asm: [0-9]+ (errors?|warnings?)(, [0-9]+ warnings?)?\n");
    const size_t last = r.err.size() < 2 ? 0 : r.err.rfind('\n', r.err.size() - 2);
    const size_t start = last == std::string::npos || r.err.size() < 2 ? 0 : last + 1;
    if (std::regex_match(r.err.substr(start), count_line)) return r.err.substr(0, start);
    return r.err;
}


TEST_F(Driver, NoArgumentsPrintsUsage) {
    for (const std::string& argv0 : {std::string(CPU12ASM_BINARY), std::string("my-assembler")}) {
        RunResult r = run({}, argv0);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Syntax: " + argv0 + " file.asm ...\n");
        EXPECT_TRUE(entries(work).empty());
    }
    // An empty argument vector is a usage error too, not a crash.
    RunResult r = run({}, "", true);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.rfind("Syntax: ", 0) == 0) << r.err;
    EXPECT_TRUE(entries(work).empty());
}

TEST_F(Driver, MissingFileInTheMiddleStopsTheLoop) {
    write_file(work / "a.asm", "first\tnop\n");
    write_file(work / "c.asm", "third\tnop\n");
    RunResult r = run({"a.asm", "missing.asm", "c.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(diagnostics(r), "cpu12asm: missing.asm: No such file or directory\n");
    EXPECT_EQ(read_file(work / "a.s19"), "S1040000A754\nS9030000FC\n");
    const std::string sym = read_file(work / "a.sym");
    EXPECT_TRUE(contains(sym, "first ")) << sym;
    EXPECT_FALSE(contains(sym, "third")) << sym;
    EXPECT_EQ(entries(work), (std::set<std::string>{"a.asm", "c.asm", "a.s19", "a.sym"}));
}

// A first source that cannot be read (missing, a directory, no permission)
// is reported under the program's name, and the run writes nothing at all:
// no image, symbols, listing or make rule, whatever follows it.
TEST_F(Driver, UnreadableFirstSourceWritesNothing) {
    if (!unprivileged_runs()) GTEST_SKIP() << "the user nobody cannot run the program";
    fs::create_directory(work / "dir");
    write_file(work / "locked.asm", "\tnop\n");
    fs::permissions(work / "locked.asm", fs::perms::none);
    write_file(work / "good.asm", "start\tnop\n");
    const std::set<std::string> before = entries(work);
    struct Case {
        std::string name;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"nosuch.asm", "No such file or directory"},
        {"nodir/prog.asm", "No such file or directory"},
        {"dir", "Is a directory"},
        {"locked.asm", "Permission denied"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{c.name}, std::vector<std::string>{c.name, "good.asm"},
              std::vector<std::string>{"-l", "--MD", "deps.d", "-o", "out.s19", c.name}}) {
            SCOPED_TRACE(args.front() + " ... " + args.back());
            RunResult r = run_unprivileged(args);
            ASSERT_TRUE(r.exited);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(diagnostics(r), "cpu12asm: " + c.name + ": " + c.reason + "\n");
            EXPECT_EQ(entries(work), before);
        }
    }
}

TEST_F(Driver, OutputNames) {
    fs::create_directory(root / "src");
    fs::create_directory(work / "dir.old");
    const std::string long_dotted = std::string(85, 'a') + ".b" + std::string(9, 'c') + ".asm";  // 100 characters
    const std::string long_plain = std::string(91, 'n') + ".asm";
    struct Case {
        std::string arg;
        fs::path source;  // where the source is created
        std::string base;  // output name without extension, relative to the work directory
        bool after_dashes = false;  // a name starting with '-' is given after "--"
    };
    const std::vector<Case> cases = {
        {"prog.asm", work / "prog.asm", "prog"},
        {"prog", work / "prog", "prog"},
        {"a.b.asm", work / "a.b.asm", "a.b"},
        {".hidden", work / ".hidden", ""},
        {"../src/prog", root / "src" / "prog", "."},
        {"dir.old/prog", work / "dir.old" / "prog", "dir"},
        {"-x.asm", work / "-x.asm", "-x", true},
        {"./-", work / "-", ""},  // "-" alone is standard input
        {long_dotted, work / long_dotted, std::string(85, 'a')},
        {long_plain, work / long_plain, std::string(90, 'n')},
    };
    for (const Case& c : cases) {
        write_file(c.source, "start\tnop\n");
        RunResult r = c.after_dashes ? run({"--", c.arg}) : run({c.arg});
        ASSERT_TRUE(r.exited) << c.arg;
        EXPECT_EQ(r.status, 0) << c.arg;
        EXPECT_EQ(r.err, "") << c.arg;
        EXPECT_EQ(read_file(work / (c.base + ".s19")), "S1040000A754\nS9030000FC\n") << c.arg;
        EXPECT_TRUE(contains(read_file(work / (c.base + ".sym")), "start ")) << c.arg;
        fs::remove(work / (c.base + ".s19"));
        fs::remove(work / (c.base + ".sym"));
        fs::remove(c.source);
    }
    // Nothing else was left behind.
    EXPECT_EQ(entries(work), (std::set<std::string>{"dir.old"}));
    EXPECT_TRUE(entries(root / "src").empty());
}

TEST_F(Driver, OutputThatCannotBeWritten) {
    write_file(work / "prog.asm", "start\tnop\n");
    for (const char* ext_text : {".s19", ".sym"}) {
        const std::string ext = ext_text;
        const std::string other = ext == ".s19" ? ".sym" : ".s19";
        fs::remove(work / "prog.s19");
        fs::remove(work / "prog.sym");
        fs::create_symlink("/dev/full", work / ("prog" + ext));
        RunResult r = run({"prog.asm"});
        ASSERT_TRUE(r.exited) << ext;
        EXPECT_EQ(r.status, 1) << ext;
        EXPECT_EQ(diagnostics(r), "cpu12asm: prog" + ext + ": No space left on device\n") << ext;
        // The other output is still written.
        EXPECT_TRUE(fs::exists(work / ("prog" + other))) << ext;
        if (other == ".sym") {
            EXPECT_TRUE(contains(read_file(work / "prog.sym"), "start "));
        } else {
            EXPECT_EQ(read_file(work / "prog.s19"), "S1040000A754\nS9030000FC\n");
        }
        fs::remove(work / ("prog" + ext));
    }
}

TEST_F(Driver, OutputsInAMissingDirectory) {
    write_file(work / "prog.asm", "\tnop\n");
    RunResult r = run({"-o", "nodir/app.s19", "prog.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(diagnostics(r),
              "cpu12asm: nodir/app.s19: No such file or directory\n"
              "cpu12asm: nodir/app.sym: No such file or directory\n");
}

TEST_F(Driver, ExitStatus) {
    // Each assembly finds one more label spelled like a number: AA1 is defined
    // only where AA0 is the label (0), AA2 only where AA1 is, and so on.
    std::string unsettled = "\torg 0\nAA0\trmb 0\n";
    for (int k = 0; k < 10; k++)
        unsettled += "\tif AA" + std::to_string(k) + "\n\telse\nAA" + std::to_string(k + 1) + "\trmb 0\n\tendif\n";
    struct Case {
        const char* what;
        std::string source;
        int status;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"clean", "start\tnop\n\tjmp start\n", 0, {}},
        {"only warnings, in lines of all three line ends",
         "start\tnop\r\n$set Flag\r$if FLAG\n$endif\r\tnop\r\tend\r\n; c\r\tnop\r",
         0,
         {"prog.asm:3: Warning: FLAG is not defined; Flag is (defined at prog.asm:2)\n",
          "prog.asm:6: Warning: 1 line after end is not assembled\n"}},
        {"unknown instruction", "\tfoo\n", 1, {"prog.asm:1: Unknown instruction: foo\n"}},
        {"redefinition", "x\tnop\nx\tnop\n", 1, {"prog.asm:2: Redefinition of symbol: x\n"}},
        {"undefined symbol", "\tjmp nowhere\n", 1, {"prog.asm:1: Undefined symbol: nowhere\n"}},
        {"missing operand", "\tldaa\n", 1, {"prog.asm:1: Expected an operand: ldaa takes one\n"}},
        {"readings of words that do not settle", unsettled, 1,
         {"cpu12asm: The readings of words did not settle in 8 assemblies; the last one stands.\n"}},
        // S is a string only where fcb S takes one byte, and takes two bytes where it is one.
        {"a string equ below its use that each assembly defines otherwise",
         "\torg 0\n\tfcb S\nhere\n\tif here > 1\nS\tequ 5\n\telse\nS\tequ \"AB\"\n\tendif\n", 1,
         {"cpu12asm: The readings of words did not settle in 8 assemblies; the last one stands.\n"}},
        {"a string equ below its use settles", "\tfcb S\nS\tequ \"AB\"\n", 0, {}},
    };
    for (const Case& c : cases) {
        write_file(work / "prog.asm", c.source);
        RunResult r = run({"prog.asm"});
        ASSERT_TRUE(r.exited) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
        if (c.messages.empty()) {
            EXPECT_EQ(r.err, "") << c.what;
        }
        for (const std::string& m : c.messages) EXPECT_TRUE(contains(r.err, m)) << c.what << ": " << m << "\n" << r.err;
        EXPECT_TRUE(fs::exists(work / "prog.s19")) << c.what;
        EXPECT_TRUE(fs::exists(work / "prog.sym")) << c.what;
        fs::remove(work / "prog.s19");
        fs::remove(work / "prog.sym");
    }
}

TEST_F(Driver, NulByteInASourceLineNeverReachesAValueText) {
    write_file(work / "prog.asm", std::string("x\tequ \"a\0b\"\ny\tequ 'c\0'\n", 23));
    RunResult r = run({"prog.asm"});
    ASSERT_TRUE(r.exited);
    const std::string sym = read_file(work / "prog.sym");
    EXPECT_TRUE(contains(sym, "x ")) << sym;
    EXPECT_EQ(sym.find('\0'), std::string::npos) << sym;
}

TEST_F(Driver, EndEndsOnlyItsFileAndAnErrorOnlyItsLine) {
    write_file(work / "a.asm", "\tnop\n\tend\n\tnop\n");
    write_file(work / "b.asm", "\tldaa\n\tnop\n");
    write_file(work / "c.asm", "later\tnop\n");
    RunResult r = run({"a.asm", "b.asm", "c.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    // a.asm stops at end (one byte), b.asm goes on after its erring first line, c.asm continues at 2.
    EXPECT_EQ(read_file(work / "a.s19"), "S1060000A7A7A704\nS9030000FC\n");
    EXPECT_TRUE(contains(read_file(work / "a.sym"), "later                (               c.asm:0001) = 2\n"));
    EXPECT_TRUE(contains(r.err, "a.asm:2: Warning: 1 line after end is not assembled\n")) << r.err;

    // A pipe is not read on after its end (its writer may keep it open), in
    // a further assembly neither; standard input from a file is counted.
    r = run_piped({"-"}, "\tjmp Add2\nAdd2\tnop\n\tend\n\tnop\n; c\n\n\tswi");
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(work / "stdin.s19"), "S1070000060003A748\nS9030000FC\n");
    write_file(work / "piped.asm", "\tjmp Add2\nAdd2\tnop\n\tend\n\tnop\n; c\n\n\tswi");
    RunOptions from_file{.args = {"-"}, .cwd = work};
    from_file.in_process = [&]() -> int {
        const int fd = open((work / "piped.asm").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || dup2(fd, 0) < 0) return 126;
        return exec_program({"-"});
    };
    r = run_assembler(from_file);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "<stdin>:3: Warning: 2 lines after end are not assembled\ncpu12asm: 1 warning\n");
}

// A label spelled like a hexadecimal number and used above its definition
// makes the run assemble again: each diagnostic is shown once, in order, and
// an input that cannot be read twice (a pipe) is read again as it was.
TEST_F(Driver, SecondAssemblyShowsItsOwnDiagnosticsOnce) {
    write_file(work / "prog.asm", "\torg $1000\n\tfoo\n\tinclude /dev/stdin\n\tbar\n");
    RunResult r = run_assembler(
        {.args = {"prog.asm"}, .cwd = work, .input = "\tjmp Add2\n\tbaz\nAdd2\tnop\n\tldaa #ff\n"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    const std::string caret = "--------^\n";
    EXPECT_EQ(r.err, "prog.asm:2: Unknown instruction: foo\n\tfoo\n" + caret +
                         "/dev/stdin:2: Unknown instruction: baz\n\tbaz\n" + caret +
                         "prog.asm:4: Unknown instruction: bar (did you mean bra or bsr?)\n\tbar\n" + caret + "cpu12asm: 3 errors\n");
    EXPECT_EQ(read_file(work / "prog.s19"), "S1091000061003A786FFA1\nS9030000FC\n");
}

// Held diagnostics past what is kept in memory go on in a temporary file:
// none is lost or shown twice.
TEST_F(Driver, ManyHeldDiagnosticsAreShownOnce) {
    std::string source = "\tldaa #ACC\n";
    const int errors = 150000;
    for (int i = 0; i < errors; i++) source += "\tfoo\n";
    source += "ACC\tnop\n";
    write_file(work / "prog.asm", source);
    RunResult r = run({"prog.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    const std::string one = "Unknown instruction: foo\n\tfoo\n--------^\n";
    size_t shown = 0;
    for (size_t at = r.err.find(one); at != std::string::npos; at = r.err.find(one, at + 1)) shown++;
    EXPECT_EQ(shown, static_cast<size_t>(errors));
    const std::string count = "cpu12asm: 150000 errors\n";
    EXPECT_EQ(r.err.rfind("prog.asm:150001: " + one), r.err.size() - one.size() - 17 - count.size());
    EXPECT_EQ(r.err.rfind(count), r.err.size() - count.size());
    EXPECT_EQ(r.err.find("prog.asm:2: " + one), 0u);
    // The second assembly's bytes: ACC is the label at 2.
    EXPECT_EQ(read_file(work / "prog.s19"), "S10600008602A7CA\nS9030000FC\n");
}

// A further assembly reads a pipe further than the first did: the rest of it,
// which the first left unread at an "end", is read for it.
TEST_F(Driver, FurtherAssemblyReadsThePipeToItsEnd) {
    const fs::path fifo = work / "pipe.asm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // DEAD is a number in the first assembly (the condition holds, "end" ends
    // the input there) and the label in the second (0: the "end" is skipped).
    std::thread writer([&] {
        std::FILE* out = std::fopen(fifo.c_str(), "w");
        if (!out) return;
        std::fputs("DEAD\tnop\n\tif DEAD\n\tend\n\tendif\n\tnop\n", out);
        std::fflush(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::fputs("\tswi\n", out);
        std::fclose(out);
    });
    RunResult r = run({"pipe.asm"});
    writer.join();
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(work / "pipe.s19"), "S1060000A7A73F6C\nS9030000FC\n");
}

// Options before or between the sources: what each does, and that help,
// version and a bad option write no file.
TEST_F(Driver, CommandLineOptions) {
    struct Refused {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const std::vector<Refused> refused = {
        {{"-x"}, 1, "", "cpu12asm: unknown option '-x' (see --help)\n"},
        {{"prog.asm", "--frobnicate"}, 1, "", "cpu12asm: unknown option '--frobnicate' (see --help)\n"},
        {{"prog.asm", "-o"}, 1, "", "cpu12asm: option '-o' needs a value\n"},
        {{"--output=", "prog.asm"}, 1, "", "cpu12asm: option '--output' needs a value\n"},
        {{"-I"}, 1, "", "cpu12asm: option '-I' needs a value\n"},
        {{"-D", "1x=2", "prog.asm"}, 1, "", "cpu12asm: option '-D' needs NAME or NAME=VALUE\n"},
        {{"-D", "A\nB", "prog.asm"}, 1, "", "cpu12asm: option '-D' needs NAME or NAME=VALUE\n"},
        {{"--version"}, 0, std::string("cpu12asm ") + CPU12ASM_VERSION_TEXT + "\n", ""},
        {{"-I", "dir"}, 1, "", "Syntax: " + std::string(CPU12ASM_BINARY) + " file.asm ...\n"},
    };
    write_file(work / "prog.asm", "\tnop\n");
    for (const Refused& c : refused) {
        RunResult r = run(c.args);
        ASSERT_TRUE(r.exited) << c.args[0];
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
        EXPECT_EQ(entries(work), (std::set<std::string>{"prog.asm"})) << c.args[0];
    }
    for (const char* help : {"-h", "--help"}) {
        RunResult r = run({"prog.asm", help});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(contains(r.out, "Usage: cpu12asm [options] file.asm")) << r.out;
        for (const char* option : {"-o FILE", "-I DIR", "-D NAME=VALUE", "--version", "--help"})
            EXPECT_TRUE(contains(r.out, option)) << option;
        EXPECT_EQ(entries(work), (std::set<std::string>{"prog.asm"}));
    }

    // -o: the S-records and, beside them, the listing; -I: where includes are
    // looked for after their name; -- before a name starting with '-'.
    fs::create_directories(work / "build");
    fs::create_directories(work / "inc");
    write_file(work / "inc" / "regs.inc", "PORTB\tequ 1\n");
    write_file(work / "main.asm", "\tinclude \"regs.inc\"\n\tldaa PORTB\n");
    write_file(work / "-odd.asm", "\tswi\n");
    RunResult r = run({"-o", "build/app.s19", "-I", "inc", "main.asm", "--", "-odd.asm"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(work / "build" / "app.s19"), "S106000096013F23\nS9030000FC\n");
    EXPECT_TRUE(contains(read_file(work / "build" / "app.sym"), "PORTB"));
    EXPECT_FALSE(fs::exists(work / "main.s19"));
    // --MD: the outputs depend on every file the run opened, the include found in -I's directory too.
    RunResult rule = run({"--MD", "deps.d", "-I", "inc", "main.asm", "--", "-odd.asm"});
    EXPECT_EQ(rule.status, 0) << rule.err;
    EXPECT_EQ(read_file(work / "deps.d"), "main.s19 main.sym: main.asm inc/regs.inc -odd.asm\n");
    // With a listing, the rule names it among the outputs.
    RunResult listed_rule = run({"-l", "--MD", "deps.d", "-o", "build/app.s19", "-I", "inc", "main.asm"});
    EXPECT_EQ(listed_rule.status, 0) << listed_rule.err;
    EXPECT_EQ(read_file(work / "deps.d"), "build/app.s19 build/app.sym build/app.lst: main.asm inc/regs.inc\n");
    RunResult no_rule_file = run({"--MD"});
    EXPECT_EQ(no_rule_file.err, "cpu12asm: option '--MD' needs a value\n");
    // -l: the listing beside the S-record file; --listing=FILE: where it is named.
    RunResult listed = run({"-l", "-o", "build/app.s19", "-I", "inc", "main.asm"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_TRUE(contains(read_file(work / "build" / "app.lst"), "    2   0000 96 01        \tldaa PORTB\n"));
    RunResult named = run({"--listing=main.txt", "-I", "inc", "main.asm"});
    EXPECT_TRUE(contains(read_file(work / "main.txt"), "Symbols:\nPORTB                   0001\n"));
    EXPECT_EQ(run({"--listing=", "main.asm"}).err, "cpu12asm: option '--listing' needs a value\n");
    // A reservation shows its address only, however large.
    write_file(work / "reserve.asm", "\torg $1000\nbuf\tds 30000\n\tnop\n");
    EXPECT_EQ(run({"-l", "reserve.asm"}).status, 0);
    EXPECT_EQ(read_file(work / "reserve.lst"),
              "                            ; reserve.asm\n    1                     \torg $1000\n"
              "    2   1000              buf\tds 30000\n    3   8530 A7           \tnop\n\nSymbols:\n"
              "buf                     1000\n");
    RunResult missing = run({"--output=x", "main.asm"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "regs.inc")) << missing.err;
    EXPECT_TRUE(fs::exists(work / "x") && fs::exists(work / "x.sym"));

    // -D as $set and equ written ahead of the source: the same outputs.
    const std::string body = "\tifdef FAST\n\tldaa #SPEED\n\tendif\n$if FAST\n\tnop\n$endif\n";
    write_file(work / "flags.asm", body);
    write_file(work / "written.asm", "$set FAST\nSPEED\tequ $20\n" + body);
    RunResult given = run({"-DFAST", "-D", "SPEED=$20", "flags.asm"});
    RunResult written = run({"written.asm"});
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file(work / "flags.s19"), read_file(work / "written.s19"));
    EXPECT_EQ(read_file(work / "flags.s19"), "S10600008620A7AC\nS9030000FC\n");
}

// "-" is standard input, a pipe or a regular file; it, /dev/stdin and any pipe
// or device name their outputs after their base name in the current
// directory, unless -o names them. A file named "-" is not read.
TEST_F(Driver, StandardInputAndPipesNameTheirOutputsHere) {
    fs::create_directory(work / "out");
    write_file(work / "-", "\tswi\n");
    const std::string program = "start\tnop\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int fd;            // the pipe's descriptor; -1: standard input is a file
        std::string base;  // the outputs' name without extension
    };
    const std::vector<Case> cases = {
        {"- from a pipe", {"-"}, 0, "stdin"},
        {"- from a file", {"-"}, -1, "stdin"},
        {"- after --", {"--", "-"}, 0, "stdin"},
        {"/dev/stdin from a pipe", {"/dev/stdin"}, 0, "stdin"},
        {"/dev/stdin from a file", {"/dev/stdin"}, -1, "stdin"},
        {"a pipe as /dev/fd/63", {"/dev/fd/63"}, 63, "63"},
        {"-o names them", {"-o", "out/app.s19", "-"}, 0, "out/app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = c.fd < 0 ? run_assembler({.args = c.args, .cwd = work, .input = program})
                               : run_piped(c.args, program, c.fd);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(work / (c.base + ".s19")), "S1040000A754\nS9030000FC\n");
        EXPECT_TRUE(contains(read_file(work / (c.base + ".sym")), "start ")) << read_file(work / (c.base + ".sym"));
        fs::remove(work / (c.base + ".s19"));
        fs::remove(work / (c.base + ".sym"));
        EXPECT_EQ(entries(work), (std::set<std::string>{"-", "out"}));
        EXPECT_TRUE(entries(work / "out").empty());
    }

    // A named pipe in another directory: its outputs come here too.
    fs::create_directory(root / "feeds");
    const fs::path fifo = root / "feeds" / "feed.asm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        if (std::FILE* out = std::fopen(fifo.c_str(), "w")) {
            std::fputs(program.c_str(), out);
            std::fclose(out);
        }
    });
    RunResult r = run({fifo.string()});
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(work / "feed.s19"), "S1040000A754\nS9030000FC\n");
    EXPECT_EQ(entries(root / "feeds"), (std::set<std::string>{"feed.asm"}));
}

// Standard input is read once and kept, a file too, for the further assembly
// that a label spelled like a number calls for; its lines are reported and
// listed as <stdin>, and the make rule names the files only.
// A pipe whose writer pauses: the run writes what it holds before it waits,
// unless a further assembly may replace it (here a string equ below its use
// moves every later address), so nothing is lost, shown twice or miscounted.
TEST_F(Driver, WaitingForAPipeShowsOnlyWhatStands) {
    RunOptions options{.args = {"-"}, .cwd = work};
    options.in_process = [&]() -> int {
        int ends[2];
        if (pipe(ends) != 0) return 126;
        if (fork() == 0) {
            close(ends[0]);
            const std::string before = "\torg $1000\n\tfcb S\n\tldaa #*-$1000+254\n\tfcb 300\n";
            const std::string after = "S equ \"AB\"\n";
            if (write(ends[1], before.data(), before.size()) != static_cast<ssize_t>(before.size())) _exit(1);
            usleep(300000);
            if (write(ends[1], after.data(), after.size()) != static_cast<ssize_t>(after.size())) _exit(1);
            _exit(0);
        }
        close(ends[1]);
        dup2(ends[0], 0);
        close(ends[0]);
        return exec_program({"-"});
    };
    RunResult r = run_assembler(options);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "<stdin>:3: Value 256 does not fit in 8 bits\n\tldaa #*-$1000+254\n-------------------------^\n"
              "<stdin>:4: Warning: Value 300 truncated to $2C\n"
              "cpu12asm: 1 error, 1 warning\n");
    EXPECT_EQ(read_file(work / "stdin.s19"), "S106100041422C3A\nS9030000FC\n");
}

TEST_F(Driver, StandardInputIsKeptForAFurtherAssembly) {
    write_file(work / "b.asm", "\tswi\n");
    const std::string program = "\tjmp Add2\n\tbaz\nAdd2\tnop\n";
    for (const bool piped : {true, false}) {
        SCOPED_TRACE(piped ? "a pipe" : "a file");
        const std::vector<std::string> args = {"-l", "--MD", "deps.d", "-", "b.asm"};
        RunResult r = piped ? run_piped(args, program) : run_assembler({.args = args, .cwd = work, .input = program});
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(count_of(r.err, "<stdin>:2: Unknown instruction"), 1u) << r.err;
        EXPECT_EQ(count_of(r.err, ":2: "), 1u) << r.err;
        EXPECT_EQ(read_file(work / "stdin.s19"), "S1080000060003A73F08\nS9030000FC\n");
        EXPECT_TRUE(contains(read_file(work / "stdin.sym"), "<stdin>")) << read_file(work / "stdin.sym");
        EXPECT_EQ(read_file(work / "deps.d"), "stdin.s19 stdin.sym stdin.lst: b.asm\n");
        const std::string listing = read_file(work / "stdin.lst");
        EXPECT_TRUE(contains(listing, "; <stdin>\n")) << listing;
        EXPECT_TRUE(contains(listing, "    3   0003 A7           Add2\tnop\n")) << listing;
    }
}

// An include that cannot be opened is reported at its line, with the file
// it found or, when none, the folders searched in order; the lines after it
// are assembled and the outputs written.
TEST_F(Driver, IncludeThatCannotBeOpened) {
    if (!unprivileged_runs()) GTEST_SKIP() << "the user nobody cannot run the program";
    fs::create_directories(work / "inc" / "deep.inc");
    fs::create_directory(work / "sub");
    write_file(work / "locked.inc", "\tnop\n");
    fs::permissions(work / "locked.inc", fs::perms::none);
    write_file(work / "prog.asm",
               "\tnop\n\tnop\n\tinclude \"regs.inc\"\n$include sub\n\tinclude deep.inc\n\tinclude locked.inc\n"
               "\tinclude /nonexistent/abs.inc\n\tswi\n");
    RunResult r = run_unprivileged({"-I", "inc", "-I", "../lib/", "prog.asm"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(diagnostics(r),
              "prog.asm:3: Cannot open include file \"regs.inc\": No such file or directory (searched: ., inc, ../lib/)\n"
              "prog.asm:4: Cannot open include file \"sub\": Is a directory\n"
              "prog.asm:5: Cannot open include file \"inc/deep.inc\": Is a directory\n"
              "prog.asm:6: Cannot open include file \"locked.inc\": Permission denied\n"
              "prog.asm:7: Cannot open include file \"/nonexistent/abs.inc\": No such file or directory\n");
    EXPECT_EQ(read_file(work / "prog.s19"), "S1060000A7A73F6C\nS9030000FC\n");
    // Without -I only the current directory is searched.
    r = run({"prog.asm"});
    EXPECT_TRUE(contains(r.err, "prog.asm:3: Cannot open include file \"regs.inc\": No such file or directory (searched: .)\n"))
        << r.err;
}

}  // namespace

namespace {
// The run's CPU from the command line, the directive over it, and the listing
// naming the CPU where a file begins on the S12X and where the directive switches.
TEST_F(Driver, CpuOption) {
    // inx is $08 on both; clrx the S12X's $18 $87. "later" read as a number
    // first makes the run assemble again, which starts on the option's CPU too.
    write_file(work / "a.asm", "\tinx\n\tclrx\n\tldx #later\ncpu hcs12\n\tinx\nlater\tequ 5\n");
    write_file(work / "b.asm", "\tclrx\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--cpu=s12x", "a.asm"}, 0, ""},
        {{"--cpu", "S12X", "a.asm"}, 0, ""},
        {{"--cpu=s12x", "--cpu=hcs12", "b.asm"}, 1,
         "b.asm:1: Unknown instruction: clrx (an S12X instruction: CPU S12X or --cpu=s12x)\n"},
        {{"--cpu=s12", "a.asm"}, 1, "cpu12asm: option '--cpu' needs s12x or hcs12\n"},
        {{"a.asm", "--cpu"}, 1, "cpu12asm: option '--cpu' needs s12x or hcs12\n"},
    };
    for (const Case& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    }
    write_file(work / "b.asm", "\tinx\n");
    RunResult listed = run({"-l", "--cpu=s12x", "a.asm", "b.asm"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(read_file(work / "a.s19"), "S10B0000081887CE000508086A\nS9030000FC\n");
    const std::string listing = read_file(work / "a.lst");
    EXPECT_TRUE(contains(listing, "; a.asm\n                            ; CPU S12X\n")) << listing;
    EXPECT_TRUE(contains(listing, "cpu hcs12\n                            ; CPU HCS12\n")) << listing;
    // b.asm begins on the CPU that a.asm switched to last: the HCS12's, named by no header.
    EXPECT_EQ(count_of(listing, "; CPU"), 2u) << listing;
    RunResult help = run({"--help"});
    EXPECT_TRUE(contains(help.out, "--cpu=s12x")) << help.out;
}
}  // namespace
