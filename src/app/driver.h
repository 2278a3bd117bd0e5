// The driver: the run of one whole assembly (used by main, the in-process
// tests, the fuzzer and the web entry point) and the program's entry. Only
// main, web_api, the tests and the fuzz target include it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/output.h"
#include "image/listing.h"
#include "image/program.h"
#include "image/symtab.h"
#include "input/source.h"
#include "syntax/parser.h"

// One assembly run: its diagnostics, its text budget, where its outputs go
// (with the files it read, which they must not overwrite) and the three
// long-lived objects in their order of creation. Runs share nothing: several
// may run one after the other or at the same time in one process.
struct Assembly {
    Diagnostics diag;
    std::shared_ptr<TextBudget> text_budget = std::make_shared<TextBudget>();
    OutputTarget outputs;
    // Memory that driver_run sets aside at its start and gives back when
    // memory runs out, so that the outputs can still be written.
    size_t memory_reserve_bytes = size_t{1} << 20;
    // The texts of sources that cannot be read twice, for a further assembly.
    std::shared_ptr<KeptInputs> kept_inputs = std::make_shared<KeptInputs>();
    // From the command line: where includes are looked for next, and the
    // text of the -D definitions, assembled ahead of the first source.
    std::shared_ptr<ReadSettings> read_settings = std::make_shared<ReadSettings>();
    std::string definitions;
    std::string dependencies;  // --MD: where the make rule goes ("": none)
    Cpu cpu = Cpu::HCS12;      // --cpu: what each assembly starts with
    // -l: the listing's lines as the run records them, and its name.
    bool listing_wanted = false;
    std::string listing_name;
    Listing listing;
    // Whether the first source could be read (no outputs are written
    // otherwise) and the name the outputs are named after, which
    // driver_assemble finds.
    bool first_source_read = false;
    std::string outputs_name;
    std::unique_ptr<SymTab> symtab;
    std::unique_ptr<Program> program;
    std::unique_ptr<Parser> parser;
    explicit Assembly(std::FILE* diagnostics = stderr);
};

// Assembles the files in order (stopping at the first that cannot be read),
// then resolves references. Does not write outputs. When the assembly read a
// bare word as a number or a register and the run defines a symbol of that
// spelling, the run is assembled again from the start with such words taken
// as symbols (and again, at most ASSEMBLIES_MAX times in all, should that
// assembly find more); only the last assembly's diagnostics are shown.
inline constexpr int ASSEMBLIES_MAX = 8;
void driver_assemble(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider);

// Writes the .s19 and .sym files named after first_name.
void driver_write_outputs(Assembly& assembly, const std::string& first_name);

// The make rule of a run: the two outputs as targets, every file it read as
// prerequisites (names escaped for make).
std::string driver_make_rule(const Assembly& assembly, const std::string& first_name);

// The whole run: driver_assemble, then the outputs named after the first file
// (standard input, a pipe or a device: after its base name, in the current
// directory), none when it could not be read. When memory runs out,
// "cpu12asm: Out of memory." is reported (or "cpu12asm: name: Out of memory."
// for an output that could not be written then) and as much as can be is
// still written. Diagnostics are flushed at the end.
void driver_run(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider);

// The name the -D definitions are reported under.
inline constexpr const char* DEFINITIONS_NAME = "<command line>";

// The whole program: options, usage check, assembly, outputs; returns the exit status.
int driver_main(int argc, char** argv);
