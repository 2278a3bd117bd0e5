#include "driver.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Parser.h"
#include "Program.h"
#include "SymTab.h"
#include "source.h"

namespace {
std::FILE* diagnostic_stream = nullptr;
bool error_seen = false;

void write_line(const std::string& file, int line, const std::string& message) {
    std::FILE* out = report_stream();
    std::fwrite(file.data(), 1, file.size(), out);
    std::fprintf(out, ":%d: ", line);
    std::fwrite(message.data(), 1, message.size(), out);
    std::fputc('\n', out);
}
}  // namespace

std::FILE* report_stream() { return diagnostic_stream ? diagnostic_stream : stderr; }
void report_set_stream(std::FILE* stream) { diagnostic_stream = stream; }
bool report_error_seen() { return error_seen; }
void report_reset() { error_seen = false; }

void report(const std::string& file, int line, const std::string& message, const std::string* extra) {
    error_seen = true;
    write_line(file, line, message);
    if (extra) std::fwrite(extra->data(), 1, extra->size(), report_stream());
}

void report_warning(const std::string& file, int line, const std::string& message) {
    write_line(file, line, message);
}

void report_system_error(const std::string& name, int errnum) {
    error_seen = true;
    std::FILE* out = report_stream();
    std::fwrite(name.data(), 1, name.size(), out);
    std::fprintf(out, ": %s\n", std::strerror(errnum));
}

bool report_close_output(std::FILE* stream, const std::string& name) {
    errno = 0;
    int failure = 0;
    if (std::fflush(stream) != 0) failure = errno ? errno : EIO;
    if (!failure && std::ferror(stream)) failure = EIO;
    if (std::fclose(stream) != 0 && !failure) failure = errno ? errno : EIO;
    if (failure) report_system_error(name, failure);
    return failure == 0;
}

std::string output_file_name(const std::string& first_name, const std::string& extension) {
    std::string base = first_name.substr(0, 90);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    return base + extension;
}

void fatal(const char* module, const char* message) {
    std::fprintf(stderr, "%s: %s\n", module, message);
    std::fflush(stderr);
    std::abort();
}

Assembly::Assembly() {
    symtab = symtab_new();
    program = program_new(symtab.get());
    parser = parser_new(program.get());
}

Assembly::~Assembly() = default;

void driver_reset_globals() {
    program_reset_globals();
    expansion_count = 0;
    expansion_text_produced = 0;
    source_reset_globals();
    report_reset();
}

void driver_assemble(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider) {
    for (const std::string& name : files) {
        std::unique_ptr<Source> source = source_open(name, assembly.symtab.get(), provider);
        if (!source) break;
        if (!assemble_source(assembly.parser.get(), source.get())) break;
    }
    program_resolve(assembly.program.get());
}

void driver_write_outputs(Assembly& assembly, const std::string& first_name) {
    program_write_s19(assembly.program.get(), first_name);
    program_write_sym(assembly.program.get(), first_name);
}

int driver_main(int argc, char** argv) {
    // Diagnostics are collected in a large buffer and written in blocks: a
    // source with millions of errors would otherwise spend its time in one
    // write per line. Everything is flushed before the process ends.
    std::setvbuf(stderr, nullptr, _IOFBF, size_t{1} << 16);
    Assembly assembly;
    if (argc <= 1) {
        std::fprintf(stderr, "Syntax: %s file.asm ...\n", argc > 0 && argv[0] ? argv[0] : "cpu12asm");
        return 1;
    }
    std::vector<std::string> files(argv + 1, argv + argc);
    driver_assemble(assembly, files, nullptr);
    driver_write_outputs(assembly, files.front());
    int status = report_error_seen() ? 1 : 0;
    // The run is over: end the process here rather than free every symbol and
    // reference one by one (a large program spends a tenth of its time on that).
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
