// Driver services shared by every module: the diagnostic printer, the output
// naming rule, the fatal assertion, and the run of one whole assembly (used by
// main, the in-process tests and the fuzzer).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SymTab;
struct Program;
struct Parser;

// Supplies the text of a source by name instead of a file; returns nullptr
// when there is no such source. The text must stay alive for the whole run.
using SourceProvider = std::function<const std::string*(const std::string& name)>;

// "%s:%d: %s\n" on the diagnostic stream, then extra unchanged. Counts as an error.
void report(const std::string& file, int line, const std::string& message, const std::string* extra = nullptr);
// The same line, but a warning: it does not make the run fail.
void report_warning(const std::string& file, int line, const std::string& message);
// perror-style "name: reason" for errno, on the diagnostic stream. Counts as an error.
void report_system_error(const std::string& name, int errnum);

// Flushes and closes an output file; a failure to write it is reported as
// "name: reason" and gives false.
bool report_close_output(std::FILE* stream, const std::string& name);

// Where diagnostics go (stderr unless a test redirects them).
void report_set_stream(std::FILE* stream);
std::FILE* report_stream();

// True once any error (not a warning) was reported since the last reset.
bool report_error_seen();
void report_reset();

std::string output_file_name(const std::string& first_name, const std::string& extension);

// Internal consistency failure: prints "module: message" to stderr and aborts.
[[noreturn]] void fatal(const char* module, const char* message);

// One assembly run: the three long-lived objects in their order of creation.
struct Assembly {
    std::unique_ptr<SymTab> symtab;
    std::unique_ptr<Program> program;
    std::unique_ptr<Parser> parser;
    Assembly();
    ~Assembly();
};

// Resets the process-wide state (file numbering, expansion counter, error flag),
// so that runs in one process are independent.
void driver_reset_globals();

// Assembles the files in order (stopping at the first that cannot be opened),
// then resolves references. Does not write outputs.
void driver_assemble(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider);

// Writes the .s19 and .sym files named after first_name.
void driver_write_outputs(Assembly& assembly, const std::string& first_name);

// The whole program: usage check, assembly, outputs; returns the exit status.
int driver_main(int argc, char** argv);
