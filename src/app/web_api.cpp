// The browser's one call: a whole run over supplied texts, its outputs kept in
// memory and handed back.
#include "app/web_api.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"

namespace {

// A copy in memory the caller frees; an empty text stays null.
Cpu12asmText copy_out(std::string_view text) {
    Cpu12asmText out{nullptr, 0};
    if (text.empty()) return out;
    out.data = static_cast<char*>(std::malloc(text.size()));
    if (!out.data) return out;
    std::memcpy(out.data, text.data(), text.size());
    out.size = text.size();
    return out;
}

// A name as a file system would take it: ./regs.inc and .//regs.inc are regs.inc.
std::string_view plain_name(std::string_view name) {
    while (name.starts_with("./")) {
        name.remove_prefix(2);
        while (name.starts_with('/')) name.remove_prefix(1);
    }
    return name;
}

struct Texts {
    std::string s19, sym, listing;
    bool error_seen = true;
    uint32_t bytes = 0, low = 0, high = 0;
};

void run(const std::vector<std::string>& names, const std::vector<std::string>& texts, std::FILE* diagnostics,
         Texts& out) {
    Assembly assembly(diagnostics);
    assembly.outputs.to_memory = true;
    assembly.listing_wanted = true;
    assembly.read_settings->listing = &assembly.listing;
    assembly.parser->listing = &assembly.listing;
    SourceProvider provider = [&](const std::string& name) -> const std::string* {
        const std::string_view wanted = plain_name(name);
        for (size_t i = 0; i < names.size(); i++)
            if (plain_name(names[i]) == wanted) return &texts[i];
        return nullptr;
    };
    const std::string& first = names.front();
    driver_run(assembly, {first}, provider);
    out.error_seen = assembly.diag.error_seen;
    std::map<std::string, std::string>& memory = assembly.outputs.memory;
    out.s19 = std::move(memory[output_file_name(first, ".s19")]);
    out.sym = std::move(memory[output_file_name(first, ".sym")]);
    out.listing = std::move(memory[output_file_name(first, ".lst")]);
    const Program* image = assembly.program.get();
    if (!image) return;  // memory ran out while a further assembly was set up
    // Only the 1 KiB blocks where a byte may be used are read, as the output does.
    constexpr uint32_t block_size = uint32_t{1} << Program::USED_BLOCK_SHIFT;
    for (uint32_t block = 0; block < image->used.size() / block_size; block++) {
        if (!program_block_marked(image, block * block_size)) continue;
        for (uint32_t address = block * block_size; address < (block + 1) * block_size; address++) {
            if (!image->used[address]) continue;
            if (out.bytes == 0) out.low = address;
            out.high = address;
            out.bytes++;
        }
    }
}

}  // namespace

extern "C" int cpu12asm_assemble(const Cpu12asmFile* files, size_t count, Cpu12asmResult* result) {
    *result = Cpu12asmResult{};
    char* diag_data = nullptr;
    size_t diag_size = 0;
    std::FILE* diagnostics = open_memstream(&diag_data, &diag_size);
    if (!diagnostics) {
        result->status = 1;
        result->diagnostics = copy_out("cpu12asm: Out of memory.\n");
        return 1;
    }
    Texts texts;
    if (count == 0) {
        std::fputs("Syntax: cpu12asm file.asm ...\n", diagnostics);
    } else {
        // driver_run reports running out of memory itself; this catches what
        // happens before it starts or after it ends.
        try {
            std::vector<std::string> names, sources;
            for (size_t i = 0; i < count; i++) {
                names.emplace_back(files[i].name ? files[i].name : "");
                sources.emplace_back(files[i].text ? files[i].text : "", files[i].text ? files[i].size : 0);
            }
            run(names, sources, diagnostics, texts);
        } catch (const std::bad_alloc&) {
            texts.error_seen = true;
            std::fputs("cpu12asm: Out of memory.\n", diagnostics);
        }
    }
    std::fclose(diagnostics);
    result->status = texts.error_seen ? 1 : 0;
    result->s19 = copy_out(texts.s19);
    result->sym = copy_out(texts.sym);
    result->listing = copy_out(texts.listing);
    result->diagnostics = copy_out(std::string_view(diag_data, diag_size));
    std::free(diag_data);
    result->image_bytes = texts.bytes;
    result->image_low = texts.low;
    result->image_high = texts.high;
    return result->status;
}

extern "C" void cpu12asm_result_free(Cpu12asmResult* result) {
    for (Cpu12asmText* text : {&result->s19, &result->sym, &result->listing, &result->diagnostics}) {
        std::free(text->data);
        *text = Cpu12asmText{nullptr, 0};
    }
}
