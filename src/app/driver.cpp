// The run: its assemblies (again while the readings of words change), the
// resolution, the outputs and the make rule, and the program's entry.
#include "app/driver.h"

#include <cstdlib>
#include <new>
#include <set>
#include <unordered_set>

#include "app/command_line.h"
#include "base/large_memory.h"
#include "encode/statement.h"
#include "tables/directives.h"

Assembly::Assembly(std::FILE* diagnostics) {
    diag.stream = diagnostics;
    diag.ordered = true;
    symtab = symtab_new(diag);
    program = program_new(symtab.get());
    parser = parser_new(program.get());
}

namespace {
// The name the outputs of a run are named after, from its first source: the
// name itself for a file of its own, so that they go beside it. Standard
// input, a pipe or a device, and a name that stands for an open descriptor,
// say nothing of where outputs belong: they go to the current directory under
// the base name ("stdin" for standard input).
std::string outputs_named_after(const std::string& name, const Source& source) {
    if (source.provider) return name;
    if (source.input.standard_input) return "stdin";
    const bool descriptor =
        name == "/dev/stdin" || name.starts_with("/dev/fd/") || name.starts_with("/proc/self/fd/");
    if (!source.input.may_block && !descriptor) return name;
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return base.empty() ? name : base;
}

// One assembly of the sources in order, stopping at the first that cannot be
// read. The first assembly of the run records whether the first source was
// read and what its outputs are named after.
void assemble_sources(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider,
                      bool first_assembly) {
    assembly.parser->cpu = assembly.cpu;
    assembly.symtab->s12x = assembly.cpu == Cpu::S12X;
    if (!assembly.definitions.empty()) {
        const std::string* text = &assembly.definitions;
        SourceProvider definitions = [text](const std::string&) { return text; };
        std::unique_ptr<Source> source = source_open(DEFINITIONS_NAME, assembly.symtab.get(), definitions,
                                                     assembly.text_budget, assembly.outputs.sources_read);
        if (source) assemble_source(assembly.parser.get(), source.get());
    }
    for (size_t i = 0; i < files.size(); i++) {
        const std::string& name = files[i];
        std::unique_ptr<Source> source =
            source_open(name, assembly.symtab.get(), provider, assembly.text_budget, assembly.outputs.sources_read,
                        assembly.kept_inputs, assembly.read_settings);
        if (!source) break;
        if (i == 0 && first_assembly) {
            assembly.first_source_read = true;
            assembly.outputs_name = outputs_named_after(name, *source);
        }
        if (assembly.listing_wanted) {
            listing_add(assembly.listing, ListingLine::FILE_BEGINS, 0, source->file);
            if (assembly.parser->cpu == Cpu::S12X)
                listing_add(assembly.listing, ListingLine::CPU_BEGINS, 0, cpu_name(Cpu::S12X));
        }
        assemble_source(assembly.parser.get(), source.get());
    }
}

// The readings of bare words that the assembly must revise: words it read
// otherwise that the run defines as a label or an equ become symbols; A, B or
// D taken as a symbol that the run does not define become registers again;
// data byte items read before their symbol's definition take the bytes of a
// string equ of that name, and those that took them keep the string's text
// as the run defines it now; uses of symbols above their definitions take
// the values the run gives them now, where their use takes one (a distance
// as an index offset, an equ's number where only a number serves). True when
// any reading changed. The values settle: a shorter form only brings labels
// nearer, so each distance stays within the form it was given.
bool revise_readings(SymTab* table, WordReadings& readings) {
    auto defined = [table](const std::string& word) {
        const Symbol* symbol = symtab_find(table, word);
        return symbol && (symbol->kind == SYM_LABEL || symbol->kind == SYM_EQU);
    };
    bool revised = false;
    for (const auto& [word, use] : table->words.read_otherwise)
        if (defined(word)) revised |= readings.as_symbols.insert(word).second;
    for (const std::string& word : table->words.taken_as_symbols)
        if (!defined(word)) revised |= readings.as_registers.insert(word).second;
    std::string text;
    for (auto it = readings.as_strings.begin(); it != readings.as_strings.end();) {
        if (!symtab_string_bytes(symtab_find(table, it->first), text)) {
            it = readings.as_strings.erase(it);
            revised = true;
            continue;
        }
        if (text != it->second) {
            it->second = text;
            revised = true;
        }
        ++it;
    }
    for (const std::string& word : table->words.bytes_read_early)
        if (symtab_string_bytes(symtab_find(table, word), text))
            revised |= readings.as_strings.try_emplace(word, text).second;
    // The values of the uses above their definitions, as the run gives them
    // now; the uses after the last one given a value need no entry.
    // The table no longer changes: each equ's value is evaluated once.
    const bool resolving = table->resolving;
    table->resolving = true;
    std::unordered_map<std::string, ForwardClass> names;
    ForwardClass value;
    for (const auto& [symbol, kind] : table->words.forward_symbols) {
        // Most name a label below, an address as they always were.
        if (symbol->kind == SYM_LABEL && kind != ForwardKind::TARGET) continue;
        if (symtab_forward_class(table, symbol, value) && forward_accepts(kind, value))
            names[symbol->name] = value;
    }
    if (names != readings.forward_names) {
        readings.forward_names = std::move(names);
        revised = true;
    }
    std::vector<ForwardValue> values;
    const std::vector<ForwardUse>& uses = table->words.forward_uses;
    for (size_t i = 0; i < uses.size(); i++) {
        const ForwardUse& use = uses[i];
        if (!symtab_forward_class(table, table->expressions[static_cast<size_t>(use.expression)], value) ||
            !forward_accepts(use.kind, value))
            continue;
        values.resize(i + 1);
        values[i] = {*use.file, use.line, true, value};
    }
    table->resolving = resolving;
    if (values != readings.forward_values) {
        readings.forward_values = std::move(values);
        revised = true;
    }
    return revised;
}

// A new table, image and parser for a further assembly, with the bounds of the run.
void start_again(Assembly& assembly, const WordReadings& readings) {
    // The new run's objects are made before the old ones go: when memory runs
    // out on the way, the last assembly still stands and is written.
    auto symtab = symtab_new(assembly.diag);
    symtab->expansion_text_limit = assembly.symtab->expansion_text_limit;
    symtab->words.as_symbols = readings.as_symbols;
    symtab->words.as_registers = readings.as_registers;
    symtab->words.as_strings = readings.as_strings;
    symtab->words.forward_names = readings.forward_names;
    symtab->words.forward_values = readings.forward_values;
    auto program = program_new(symtab.get());
    auto parser = parser_new(program.get());
    auto budget = std::make_shared<TextBudget>();
    budget->limit = assembly.text_budget->limit;
    kept_inputs_complete(*assembly.kept_inputs);
    assembly.read_settings->files_opened.clear();
    assembly.kept_inputs->opened.clear();
    assembly.listing.lines.clear();
    assembly.parser = std::move(parser);
    assembly.program = std::move(program);
    assembly.symtab = std::move(symtab);
    assembly.text_budget = std::move(budget);
    if (assembly.listing_wanted) assembly.parser->listing = &assembly.listing;
}
}  // namespace

void driver_assemble(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider) {
    WordReadings readings;
    readings.as_symbols = assembly.symtab->words.as_symbols;
    readings.as_registers = assembly.symtab->words.as_registers;
    readings.as_strings = assembly.symtab->words.as_strings;
    readings.forward_names = assembly.symtab->words.forward_names;
    readings.forward_values = assembly.symtab->words.forward_values;
    for (int count = 1;; count++) {
        assemble_sources(assembly, files, provider, count == 1);
        if (!revise_readings(assembly.symtab.get(), readings)) break;
        if (count == ASSEMBLIES_MAX) {
            report_file_error(assembly.diag, "",
                              "The readings of words did not settle in " + std::to_string(ASSEMBLIES_MAX) +
                                  " assemblies; the last one stands.");
            break;
        }
        restart_diagnostics(assembly.diag);
        start_again(assembly, readings);
    }
    program_resolve(assembly.program.get());
    release_diagnostics(assembly.diag);
}

void driver_write_outputs(Assembly& assembly, const std::string& first_name) {
    program_write_s19(assembly.program.get(), first_name, &assembly.outputs);
    program_write_sym(assembly.program.get(), first_name, &assembly.outputs);
}

namespace {
// An output of the run whose whole text is at hand (the listing, the make rule).
void write_text(Assembly& assembly, const std::string& name, const std::string& text) {
    OutputFile out;
    if (!output_begin(out, assembly.diag, &assembly.outputs, name)) return;
    output_write(out, text);
    output_finish(out);
}

std::string make_escaped(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '$') out += '$';
        else if (c == ' ' || c == '#' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
}  // namespace

// The listing's name: as given, else beside the S-records, else after the first source.
static std::string listing_output_name(const Assembly& assembly, const std::string& first_name) {
    if (!assembly.listing_name.empty()) return assembly.listing_name;
    const OutputTarget& target = assembly.outputs;
    if (!target.s19_name.empty()) return output_name_beside(target.s19_name, ".lst");
    return output_file_name(first_name, ".lst");
}

std::string driver_make_rule(const Assembly& assembly, const std::string& first_name) {
    const OutputTarget& target = assembly.outputs;
    std::string rule = make_escaped(target.s19_name.empty() ? output_file_name(first_name, ".s19") : target.s19_name);
    rule += ' ';
    rule += make_escaped(target.sym_name.empty() ? output_file_name(first_name, ".sym") : target.sym_name);
    if (assembly.listing_wanted) {
        rule += ' ';
        rule += make_escaped(listing_output_name(assembly, first_name));
    }
    rule += ':';
    std::set<std::string> listed;
    for (const std::string& name : assembly.read_settings->files_opened)
        if (listed.insert(name).second) {
            rule += ' ';
            rule += make_escaped(name);
        }
    rule += '\n';
    return rule;
}

void driver_run(Assembly& assembly, const std::vector<std::string>& files, const SourceProvider& provider) {
    // Never touched, so it costs address space but no memory until given back.
    struct GiveBack {
        size_t bytes;
        void operator()(void* memory) const noexcept { zeroed_free(memory, bytes); }
    };
    std::unique_ptr<void, GiveBack> reserve(nullptr, GiveBack{assembly.memory_reserve_bytes});
    if (assembly.memory_reserve_bytes > 0) reserve.reset(zeroed_allocate(assembly.memory_reserve_bytes));
    auto attempt = [&](const std::string& name, auto&& step) {
        try {
            step();
        } catch (const std::bad_alloc&) {
            reserve.reset();
            // What was reported before goes out first, in case the report
            // itself cannot be made.
            flush_diagnostics(assembly.diag);
            report_file_error(assembly.diag, name, "Out of memory.");
            flush_diagnostics(assembly.diag);
        }
    };
    assembly.diag.keep_for_listing = assembly.listing_wanted;
    attempt("", [&] { driver_assemble(assembly, files, provider); });
    release_diagnostics(assembly.diag);
    // The sources are closed and their memory given back: the outputs usually
    // fit in what is left, each written on its own. A run that could read no
    // source writes nothing.
    if (!files.empty() && assembly.first_source_read) {
        const std::string& first = assembly.outputs_name;
        const OutputTarget& target = assembly.outputs;
        attempt(target.s19_name.empty() ? output_file_name(first, ".s19") : target.s19_name,
                [&] { program_write_s19(assembly.program.get(), first, &assembly.outputs); });
        attempt(target.sym_name.empty() ? output_file_name(first, ".sym") : target.sym_name,
                [&] { program_write_sym(assembly.program.get(), first, &assembly.outputs); });
        if (assembly.listing_wanted) {
            const std::string name = listing_output_name(assembly, first);
            attempt(name, [&] {
                write_text(assembly, name,
                           listing_text(assembly.listing, assembly.program.get(), assembly.diag.listed));
            });
        }
        if (!assembly.dependencies.empty()) {
            attempt(assembly.dependencies,
                    [&] { write_text(assembly, assembly.dependencies, driver_make_rule(assembly, first)); });
        }
    }
    finish_diagnostics(assembly.diag);
}

int driver_main(int argc, char** argv) {
    // Diagnostics are collected in a large buffer and written in blocks: a
    // source with millions of errors would otherwise spend its time in one
    // write per line. The buffer is flushed before a read or an opening that
    // may wait, when memory runs out, and before the process ends.
    std::setvbuf(stderr, nullptr, _IOFBF, size_t{1} << 16);
    Assembly assembly;
    const CommandLine command_line =
        parse_command_line(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
    switch (command_line.action) {
    case CommandLine::Action::HELP: std::fputs(command_line_help().c_str(), stdout); return 0;
    case CommandLine::Action::VERSION: std::printf("cpu12asm %s\n", CPU12ASM_VERSION); return 0;
    case CommandLine::Action::ERROR: std::fprintf(stderr, "cpu12asm: %s\n", command_line.error.c_str()); return 1;
    case CommandLine::Action::USAGE:
        std::fprintf(stderr, "Syntax: %s file.asm ...\n", argc > 0 && argv[0] ? argv[0] : "cpu12asm");
        return 1;
    case CommandLine::Action::ASSEMBLE: break;
    }
    if (!command_line.output.empty()) {
        assembly.outputs.s19_name = command_line.output;
        assembly.outputs.sym_name = output_name_beside(command_line.output);
    }
    assembly.read_settings->include_dirs = command_line.include_dirs;
    assembly.definitions = command_line_definitions(command_line);
    assembly.dependencies = command_line.dependencies;
    assembly.cpu = command_line.s12x ? Cpu::S12X : Cpu::HCS12;
    if (command_line.listing) {
        assembly.listing_wanted = true;
        assembly.listing_name = command_line.listing_file;
        assembly.read_settings->listing = &assembly.listing;
        assembly.parser->listing = &assembly.listing;
    }
    driver_run(assembly, command_line.sources, nullptr);
    int status = assembly.diag.error_seen ? 1 : 0;
    // The run is over: end the process here rather than free every symbol and
    // reference one by one (a large program spends a tenth of its time on that).
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
