#include "one_input.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "image/program.h"
#include "image/symtab.h"
#include "app/driver.h"
#include "input/source.h"

FuzzCase fuzz_split_input(const uint8_t* data, size_t size) {
    static const char* const extra_names[] = {"b.inc", "c.inc", "d.inc"};
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker = FUZZ_FILE_MARKER;
    FuzzCase out;
    out.command_line.push_back("a.asm");
    std::string name = "a.asm";
    size_t start = 0;
    size_t search_from = 0;
    for (const char* next_name : extra_names) {
        size_t at = input.find(marker, search_from);
        if (at == std::string::npos) break;
        // The newline in front of the marker still ends the previous file's last line.
        out.files.push_back({name, input.substr(start, at + 1 - start)});
        size_t flag_at = at + marker.size();
        char flag = flag_at < input.size() ? input[flag_at] : '\0';
        start = flag_at < input.size() ? flag_at + 1 : input.size();
        search_from = start;
        // The newline that ends the marker line is skipped, but it may also stand
        // in front of the next marker (an empty file).
        if (start < input.size() && input[start] == '\n') search_from = start++;
        name = next_name;
        if (flag == '+') out.command_line.push_back(name);
        else if (flag == '=') out.command_line.push_back("a.asm");
        else if (flag == '-') out.command_line.push_back("missing.asm");
    }
    out.files.push_back({name, input.substr(start)});
    return out;
}

FuzzOutcome fuzz_run_case(const FuzzCase& input) {
    FuzzOutcome outcome;
    char* diag_data = nullptr;
    size_t diag_size = 0;
    std::FILE* diag = open_memstream(&diag_data, &diag_size);
    if (!diag) std::abort();

    {
        Assembly assembly(diag);
        // A few lines of nested macro calls can stand for millions of lines, which
        // cost time in proportion and find nothing new: the text a run may read
        // grows with its input.
        uint64_t input_size = 0;
        for (const FuzzFile& file : input.files) input_size += file.text.size();
        const uint64_t limit = fuzz_text_limit(input_size);
        assembly.text_budget->limit = limit;
        assembly.symtab->expansion_text_limit = limit;
        // Like a file system, the provider accepts other spellings of a name:
        // ./b.inc and .//b.inc are b.inc.
        SourceProvider provider = [&input](const std::string& name) -> const std::string* {
            size_t from = 0;
            while (name.compare(from, 2, "./") == 0) {
                from += 2;
                while (from < name.size() && name[from] == '/') from++;
            }
            for (const FuzzFile& file : input.files)
                if (name.compare(from, std::string::npos, file.name) == 0) return &file.text;
            return nullptr;
        };
        // The outputs stay in memory: a run writes no file. The fuzzer's
        // memory limit ends a run that needs too much, so no reserve is kept.
        assembly.outputs.to_memory = true;
        assembly.memory_reserve_bytes = 0;
        driver_run(assembly, input.command_line, provider);
        outcome.error_seen = assembly.diag.error_seen;
        outcome.s19 = std::move(assembly.outputs.memory[output_file_name("a.asm", ".s19")]);
        outcome.sym = std::move(assembly.outputs.memory[output_file_name("a.asm", ".sym")]);
    }
    std::fclose(diag);
    outcome.diagnostics.assign(diag_data, diag_size);
    std::free(diag_data);
    return outcome;
}

void fuzz_one_input(const uint8_t* data, size_t size) {
    const FuzzOutcome outcome = fuzz_run_case(fuzz_split_input(data, size));
    // The S-record file is written on every run and always ends with the terminator.
    static constexpr std::string_view terminator = "S9030000FC\n";
    if (!outcome.s19.ends_with(terminator)) {
        std::fprintf(stderr, "the .s19 output is missing or lacks its terminator\n");
        std::abort();
    }
}
