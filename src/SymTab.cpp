#include "SymTab.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Program.h"
#include "driver.h"

std::unique_ptr<SymTab> symtab_new() { return std::make_unique<SymTab>(); }

Symbol* symtab_find(SymTab* table, const std::string& name) {
    auto it = table->by_name.find(name);
    return it == table->by_name.end() ? nullptr : it->second;
}

Symbol* symtab_add(SymTab* table, const std::string& name, const std::optional<std::string>& value, int32_t kind,
                   int32_t line, const std::optional<std::string>& file) {
    if (!table) fatal("SymTab", "symtab != 0 && name != 0");
    Symbol* symbol = symtab_find(table, name);
    if (symbol) {
        if (symbol->kind != SYM_UNDEFINED)
            symbol_error(symbol, "Redefinition of symbol", line, file ? *file : std::string());
        symbol->value = value;
        symbol->kind = kind;
        symbol->line = line;
        symbol->file = file;
    } else {
        auto created = std::make_unique<Symbol>();
        created->name = name;
        created->value = value;
        created->kind = kind;
        created->line = line;
        created->file = file;
        created->serial = table->symbols.size();
        symbol = created.get();
        table->symbols.push_back(std::move(created));
        table->by_name.emplace(name, symbol);
    }
    symtab_subst_note(table, symbol);
    return symbol;
}

void symtab_reference(SymTab* table, const std::string& name, uint32_t address, int32_t type, int32_t line,
                      const std::string& file) {
    Symbol* symbol = symtab_find(table, name);
    if (type < 1 || type > 6) fatal("SymTab", "(type >= 1) && (type <= 6)");
    if (!symbol) symbol = symtab_add(table, name, std::nullopt, SYM_UNDEFINED, 0, std::nullopt);
    if (!table->last_file || *table->last_file != file) table->last_file = &*table->file_names.insert(file).first;
    Reference reference;
    reference.address = static_cast<uint16_t>(address);
    reference.type = type;
    reference.offset = 0;
    reference.line = line;
    reference.file = table->last_file;
    symbol->refs.push_back(reference);
}

void symbol_error(const Symbol* symbol, const std::string& message, int32_t line, const std::string& file) {
    report(file, line, message + ": " + symbol->name);
}

uint32_t symtab_value_number(const std::string& text) {
    // strtoul stops at an embedded NUL, as it would on the C text.
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

namespace {
void write_text(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

void write_padded(std::FILE* stream, const std::string& text, bool left) {
    size_t pad = text.size() < 20 ? 20 - text.size() : 0;
    if (!left) for (size_t i = 0; i < pad; i++) std::fputc(' ', stream);
    write_text(stream, text);
    if (left) for (size_t i = 0; i < pad; i++) std::fputc(' ', stream);
}
}  // namespace

void symtab_print(SymTab* table, std::FILE* stream) {
    static const std::string undefined = "<<undefined>>";
    for (auto it = table->symbols.rbegin(); it != table->symbols.rend(); ++it) {
        Symbol* symbol = it->get();
        if (symbol->kind == SYM_TRUE) symbol->value = "TRUE";
        else if (symbol->kind == SYM_FALSE) symbol->value = "FALSE";
        write_padded(stream, symbol->name, true);
        std::fputs(" (", stream);
        write_padded(stream, symbol->file ? *symbol->file : undefined, false);
        std::fprintf(stream, ":%04d) = ", symbol->line);
        write_text(stream, symbol->value ? *symbol->value : undefined);
        std::fputc('\n', stream);
        for (auto ref = symbol->refs.rbegin(); ref != symbol->refs.rend(); ++ref) {
            std::fputs("\t\tReferenced at ", stream);
            write_text(stream, *ref->file);
            std::fprintf(stream, ":%d (0x%04X)\n", ref->line, ref->address);
        }
    }
}

bool program_write_sym(Program* image, const std::string& first_name) {
    std::string name = output_file_name(first_name, ".sym");
    std::FILE* stream = std::fopen(name.c_str(), "w");
    if (!stream) {
        report_system_error(name, errno);
        return false;
    }
    symtab_print(image->symtab, stream);
    return report_close_output(stream, name);
}
