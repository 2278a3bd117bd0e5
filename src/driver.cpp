#include "driver.h"

#include <cstdlib>

#include "statement.h"

Assembly::Assembly(std::FILE* diagnostics) {
    diag.stream = diagnostics;
    symtab = symtab_new(diag);
    program = program_new(symtab.get());
    parser = parser_new(program.get());
}

void driver_assemble(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider) {
    for (const std::string& name : files) {
        std::unique_ptr<Source> source = source_open(name, assembly.symtab.get(), provider, assembly.text_budget);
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
    int status = assembly.diag.error_seen ? 1 : 0;
    // The run is over: end the process here rather than free every symbol and
    // reference one by one (a large program spends a tenth of its time on that).
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
