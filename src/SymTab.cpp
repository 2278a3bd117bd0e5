#include "SymTab.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Program.h"
#include "diag.h"
#include "output.h"

std::unique_ptr<SymTab> symtab_new(Diagnostics& diag) {
    auto table = std::make_unique<SymTab>();
    table->diag = &diag;
    return table;
}

namespace {
Symbol* find_hashed(SymTab* table, uint64_t hash, std::string_view name) {
    if (table->recent.empty()) return nullptr;
    HashIndex<Symbol>::Slot& recent = table->recent[hash & (SymTab::RECENT - 1)];
    if (recent.hash == hash && recent.item && recent.item->name == name) return recent.item;
    Symbol* symbol = table->by_name.find(hash, [name](const Symbol& s) { return s.name == name; });
    if (symbol) recent = {hash, symbol};
    return symbol;
}
}  // namespace

Symbol* symtab_find(SymTab* table, std::string_view name) { return find_hashed(table, hash_name(name), name); }

Symbol* symtab_add(SymTab* table, const std::string& name, const std::optional<std::string>& value, int32_t kind,
                   int32_t line, const std::optional<std::string>& file) {
    if (!table) fatal("SymTab", "symtab != 0 && name != 0");
    uint64_t hash = hash_name(name);
    Symbol* symbol = find_hashed(table, hash, name);
    // The substitution index follows equ and macro symbols only: a symbol that
    // neither was nor becomes one leaves it as it is.
    auto substituted = [](int32_t k) { return k == SYM_EQU || k == SYM_MACRO; };
    bool note = substituted(kind);
    if (symbol) {
        note = note || substituted(symbol->kind);
        if (symbol->kind != SYM_UNDEFINED)
            symbol_error(*table->diag, symbol, "Redefinition of symbol", line, file ? *file : std::string());
        symbol->value = value;
        symbol->kind = kind;
        symbol->line = line;
        symbol->file = file;
    } else {
        symbol = &table->storage.emplace_back();
        symbol->name = name;
        symbol->value = value;
        symbol->kind = kind;
        symbol->line = line;
        symbol->file = file;
        symbol->serial = table->symbols.size();
        table->symbols.push_back(symbol);
        if (table->recent.empty()) table->recent.assign(SymTab::RECENT, HashIndex<Symbol>::Slot{});
        table->by_name.insert(hash, symbol);
        table->recent[hash & (SymTab::RECENT - 1)] = {hash, symbol};
    }
    if (note) symtab_subst_note(table, symbol);
    return symbol;
}

void symtab_reference(SymTab* table, const std::string& name, uint32_t address, ReferenceType type, int32_t line,
                      const std::string& file) {
    Symbol* symbol = symtab_find(table, name);
    if (type < REF_BYTE || type > REF_REL9_BIT4) fatal("SymTab", "(type >= 1) && (type <= 6)");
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

EvalStatus symtab_evaluate(SymTab* table, const Expression& expr, int32_t& result, size_t& undefined) {
    return expression_evaluate(
        expr,
        [&](size_t index, int32_t& out) {
            const Symbol* symbol = symtab_find(table, expr.names[index]);
            if (!symbol || !symbol->value) return false;
            out = static_cast<int32_t>(symtab_value_number(*symbol->value));
            return true;
        },
        result, undefined);
}

int32_t symtab_keep_expression(SymTab* table, Expression&& expr) {
    table->expressions.push_back(std::move(expr));
    return static_cast<int32_t>(table->expressions.size() - 1);
}

void symtab_reference_expression(SymTab* table, int32_t expression, uint32_t address, ReferenceType type,
                                 int32_t line, const std::string& file) {
    const std::vector<std::string>& names = table->expressions[static_cast<size_t>(expression)].names;
    for (size_t i = 0; i < names.size(); i++) {
        symtab_reference(table, names[i], address, type, line, file);
        Reference& added = symtab_find(table, names[i])->refs.back();
        added.role = i == 0 ? ROLE_EXPRESSION : ROLE_LISTED;
        added.offset = expression;
    }
}

void symbol_error(Diagnostics& diag, const Symbol* symbol, const std::string& message, int32_t line,
                  const std::string& file) {
    report(diag, file, line, message + ": " + symbol->name);
}

uint32_t symtab_value_number(const std::string& text) {
    // Plain decimal numbers of up to nine digits, as every label's value is,
    // read directly (strtoul gives the same).
    const size_t length = text.size();
    if (length >= 1 && length <= 9 && text[0] >= '1' && text[0] <= '9') {
        uint32_t value = 0;
        size_t i = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9') value = value * 10 + static_cast<uint32_t>(text[i++] - '0');
        if (i == length) return value;
    }
    // strtoul stops at an embedded NUL, as it would on the C text.
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0));
}

namespace {
// "%04d" and "%d" without the formatting machinery.
void append_number(std::string& out, int32_t value, int min_digits) {
    char digits[16];
    int n = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        out.push_back('-');
        min_digits--;
    }
    for (int i = n; i < min_digits; i++) out.push_back('0');
    while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

void symtab_print(SymTab* table, const std::function<void(const std::string&)>& write) {
    const std::string undefined = "<<undefined>>";
    std::string out;
    // Written out in pieces of about 16 KiB: a larger buffer only adds to the
    // peak memory, which is reached here.
    constexpr size_t PIECE = size_t{1} << 14;
    out.reserve(2 * PIECE);
    // "\t\tReferenced at FILE:" for the file of the reference line last written.
    std::string ref_prefix;
    const std::string* prefix_file = nullptr;
    std::string number;
    for (auto it = table->symbols.rbegin(); it != table->symbols.rend(); ++it) {
        Symbol* symbol = *it;
        if (symbol->kind == SYM_TRUE) symbol->value = "TRUE";
        else if (symbol->kind == SYM_FALSE) symbol->value = "FALSE";
        // "NAME (FILE:LINE) = VALUE", the name padded to 20 on the right and
        // the file on the left, written in one piece.
        const std::string& name = symbol->name;
        const std::string& file = symbol->file ? *symbol->file : undefined;
        const std::string& value = symbol->value ? *symbol->value : undefined;
        number.clear();
        append_number(number, symbol->line, 4);
        const size_t name_pad = name.size() < 20 ? 20 - name.size() : 0;
        const size_t file_pad = file.size() < 20 ? 20 - file.size() : 0;
        const size_t start = out.size();
        out.resize(start + name.size() + name_pad + 2 + file_pad + file.size() + 1 + number.size() + 4 +
                   value.size() + 1);
        char* at = out.data() + start;
        auto put = [&at](const std::string& text) { at = std::copy(text.begin(), text.end(), at); };
        put(name);
        at = std::fill_n(at, name_pad, ' ');
        *at++ = ' ';
        *at++ = '(';
        at = std::fill_n(at, file_pad, ' ');
        put(file);
        *at++ = ':';
        put(number);
        for (char c : {')', ' ', '=', ' '}) *at++ = c;
        put(value);
        *at = '\n';
        for (auto ref = symbol->refs.rbegin(); ref != symbol->refs.rend(); ++ref) {
            if (ref->file != prefix_file) {
                prefix_file = ref->file;
                ref_prefix = "\t\tReferenced at ";
                ref_prefix += *ref->file;
                ref_prefix.push_back(':');
            }
            // The line number, " (0x", four hex digits and ")\n" in one piece.
            static const char hex[] = "0123456789ABCDEF";
            char tail[32];
            char* end = tail + sizeof tail;
            char* at = end;
            *--at = '\n';
            *--at = ')';
            for (int shift = 0; shift <= 12; shift += 4) *--at = hex[(ref->address >> shift) & 0xF];
            *--at = 'x';
            *--at = '0';
            *--at = '(';
            *--at = ' ';
            const int32_t line = ref->line;
            uint32_t magnitude = line < 0 ? 0u - static_cast<uint32_t>(line) : static_cast<uint32_t>(line);
            do {
                *--at = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude != 0);
            if (line < 0) *--at = '-';
            out += ref_prefix;
            out.append(at, static_cast<size_t>(end - at));
        }
        if (out.size() >= PIECE) {
            write(out);
            out.clear();
        }
    }
    write(out);
}

void symtab_print(SymTab* table, std::FILE* stream) {
    symtab_print(table, [stream](const std::string& piece) { std::fwrite(piece.data(), 1, piece.size(), stream); });
}

bool program_write_sym(Program* image, const std::string& first_name, OutputTarget* target) {
    OutputFile out;
    if (!output_begin(out, *image->diag, target, output_file_name(first_name, ".sym"))) return false;
    symtab_print(image->symtab, [&out](const std::string& piece) { output_write(out, piece); });
    return output_finish(out);
}
