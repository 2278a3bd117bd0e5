// The program image: bytes, the location counter, the source map, label
// definitions and references, resolution and the S-records.
#include "image/program.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <algorithm>
#include <type_traits>
#include <unordered_map>

#include "base/large_memory.h"
#include "base/output.h"
#include "base/text.h"
#include "image/symtab.h"
#include "tables/opcode_tables.h"

namespace {
FileToken* find_file(Program* image, const std::string& name) {
    for (auto it = image->files.rbegin(); it != image->files.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

// The entry of that file name, added (with the next file number) when new.
FileToken& file_entry(Program* image, const std::string& name) {
    if (FileToken* entry = find_file(image, name)) return *entry;
    return image->files.emplace_back(FileToken{name, ++image->last_filenum, 0});
}
}  // namespace

namespace {
ProgramPlanes* zeroed_planes() {
    static_assert(std::is_trivially_copyable_v<ProgramPlanes>);
    return static_cast<ProgramPlanes*>(zeroed_allocate(sizeof(ProgramPlanes)));
}
}  // namespace

void FreePlanes::operator()(ProgramPlanes* planes) const { zeroed_free(planes, sizeof(ProgramPlanes)); }

Program::Program()
    : planes(zeroed_planes()), image(planes->image), used(planes->used), source_info(planes->source_info) {}

std::unique_ptr<Program> program_new(SymTab* symtab) {
    // A new image is zero, which is the state program_reset gives: its 64 KiB
    // arrays are not cleared a second time.
    auto image = std::make_unique<Program>();
    image->symtab = symtab;
    image->diag = symtab->diag;
    return image;
}

void program_reset(Program* image) {
    image->pc = 0;
    image->wraps = 0;
    image->noted_line = 0;
    image->noted_entry = 0;
    zeroed_clear(image->planes.get(), sizeof(ProgramPlanes));
    image->used_blocks = 1;
    image->files.clear();
    image->last_filenum = 0;
}

void program_set_pc(Program* image, uint32_t address) {
    if (image->wraps != 0) program_judge_wrap(image, 0);
    image->pc = static_cast<uint16_t>(address);
    program_mark_block(image, image->pc);
}
void program_advance_pc(Program* image, int32_t count) {
    const uint32_t end = image->pc + static_cast<uint32_t>(count);
    image->wraps += end >> 16;
    image->pc = static_cast<uint16_t>(end);
    program_mark_block(image, image->pc);
}

void program_judge_wrap(Program* image, int32_t next_line) {
    const uint32_t wraps = image->wraps;
    image->wraps = 0;
    // Past the top and on (or around more than once): the statement noted last crossed it.
    const bool crossed = image->pc != 0 || wraps > 1;
    if (!crossed && next_line == 0) return;
    const size_t entry = crossed ? image->noted_entry : image->recent_entry;
    if (entry >= image->files.size()) return;
    report_warning(*image->diag, image->files[entry].name, crossed ? image->noted_line : next_line,
                   "Warning: The location counter passed $FFFF and wrapped to $0000");
}


void program_emit_word(Program* image, int32_t value) {
    program_emit_byte(image, (value >> 8) & 0xFF);
    program_emit_byte(image, value & 0xFF);
}

void program_emit_string(Program* image, const std::string& text) {
    for (char c : text) program_emit_byte(image, static_cast<unsigned char>(c));
}

void program_define_label(Program* image, const std::string& name, int32_t line, const std::string& file) {
    symtab_define_label(image->symtab, name, image->pc, line, file);
}

void program_reference_byte(Program* image, const std::string& name, int32_t line, const std::string& file) {
    symtab_reference(image->symtab, name, image->pc, REF_BYTE, line, file);
}

void program_reference_word(Program* image, const std::string& name, int32_t line, const std::string& file) {
    symtab_reference(image->symtab, name, image->pc, REF_WORD, line, file);
}

void program_note_file(Program* image, const std::string& file) {
    image->recent_entry = static_cast<size_t>(&file_entry(image, file) - image->files.data());
}

void program_patch_byte(Program* image, uint32_t address, int32_t byte) {
    uint16_t at = static_cast<uint16_t>(address);
    image->image[at] = static_cast<uint8_t>(byte);
    image->used[at] = 1;
    program_mark_block(image, at);
}

uint8_t program_byte_at(const Program* image, uint32_t address) { return image->image[static_cast<uint16_t>(address)]; }

void program_set_file_token(Program* image, const std::string& name, int32_t token) {
    file_entry(image, name).token = token;
}

int32_t program_get_file_token(Program* image, const std::string& name) {
    FileToken* entry = find_file(image, name);
    if (!entry) fatal("Program", "program_get_file_token... file does not exist.");
    return entry->token;
}

int32_t program_addr_to_filetoken(Program* image, uint32_t address) {
    const SourceInfo& info = image->source_info[static_cast<uint16_t>(address)];
    if (info.filenum == 0) return 0;
    for (auto it = image->files.rbegin(); it != image->files.rend(); ++it)
        if (it->filenum == info.filenum) return it->token;
    fatal("Program", "Cannot find file for filenum.");
}

int32_t program_line_to_addr(const Program* image, int32_t line, uint32_t start) {
    for (uint32_t a = start; a <= 0xFFFF; a++)
        if (image->source_info[a].line == line) return static_cast<int32_t>(a);
    return -1;
}

int32_t program_addr_to_line(const Program* image, uint32_t address) {
    return image->source_info[static_cast<uint16_t>(address)].line;
}

int32_t program_addr_to_kind(const Program* image, uint32_t address) {
    return image->source_info[static_cast<uint16_t>(address)].kind;
}

namespace {
// Builds the S-record text in out; whenever it reaches `piece` characters (after
// a whole record), hands it to flush and starts again.
template <typename Flush>
void s19_text(const Program* image, std::string& out, size_t piece, Flush&& flush) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    // One record: "S1", count, address, at most 16 data bytes, checksum, newline.
    constexpr size_t RECORD_MAX = 2 + 2 * (1 + 2 + 16 + 1) + 1;
    char record[RECORD_MAX];
    uint32_t a = 0;
    while (a <= 0xFFFF) {
        // Unused space: a block without used bytes passed over at once, the
        // rest of a block eight flags at a time.
        const uint32_t block_end = (a | ((uint32_t{1} << Program::USED_BLOCK_SHIFT) - 1)) + 1;
        if (!program_block_marked(image, a)) {
            a = block_end;
            continue;
        }
        if (!image->used[a]) {
            uint64_t flags = 0;
            while (a + 8 <= block_end && (std::memcpy(&flags, &image->used[a], 8), flags == 0)) a += 8;
            while (a < block_end && !image->used[a]) a++;
            continue;
        }
        uint32_t n = 0;
        while (n < 16 && a + n <= 0xFFFF && image->used[a + n]) n++;
        const unsigned count = n + 3;
        unsigned sum = count + (a >> 8) + (a & 0xFF);
        char* at = record;
        auto put_byte = [&at](unsigned b) {
            *at++ = HEX[(b >> 4) & 0xF];
            *at++ = HEX[b & 0xF];
        };
        *at++ = 'S';
        *at++ = '1';
        put_byte(count);
        put_byte(a >> 8);
        put_byte(a & 0xFF);
        for (uint32_t i = 0; i < n; i++) {
            put_byte(image->image[a + i]);
            sum += image->image[a + i];
        }
        put_byte(~sum & 0xFF);
        *at++ = '\n';
        out.append(record, static_cast<size_t>(at - record));
        a += n;
        if (out.size() >= piece) {
            flush(out);
            out.clear();
        }
    }
    out += "S9030000FC\n";
}
}  // namespace

std::string program_s19_text(const Program* image) {
    std::string out;
    s19_text(image, out, std::string::npos, [](const std::string&) {});
    return out;
}

bool program_write_s19(Program* image, const std::string& first_name, OutputTarget* target) {
    OutputFile out;
    const std::string name =
        target && !target->s19_name.empty() ? target->s19_name : output_file_name(first_name, ".s19");
    if (!output_begin(out, *image->diag, target, name)) return false;
    // Written in pieces, so that the whole text is never held at once.
    std::string text;
    auto write = [&out](const std::string& piece) { output_write(out, piece); };
    s19_text(image, text, size_t{1} << 14, write);
    write(text);
    return output_finish(out);
}

namespace {
// A name of the form "base+N" or "base-N" split at its first '+' (or else its
// first '-'): the base and the decimal offset; false for a name without sign.
bool split_offset_name(const std::string& name, std::string& base, int32_t& offset) {
    size_t sign = name.find('+');
    if (sign == std::string::npos) sign = name.find('-');
    if (sign == std::string::npos) return false;
    base = name.substr(0, sign);
    // atoi behaves as (int) strtol on this C library.
    const std::string digits = name.substr(sign + 1);
    const int32_t n = static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
    offset = name[sign] == '+' ? n : static_cast<int32_t>(0u - static_cast<uint32_t>(n));
    return true;
}

// Turns the uses of "base+N" / "base-N" into uses of base with an offset.
void resolve_offsets(SymTab* table) {
    std::string base_name;
    int32_t offset = 0;
    for (auto it = table->symbols.rbegin(); it != table->symbols.rend(); ++it) {
        Symbol* symbol = *it;
        if (symbol->refs.empty() || !split_offset_name(symbol->name, base_name, offset)) continue;
        Symbol* base = symtab_find(table, base_name);
        if (!base) continue;
        for (auto ref = symbol->refs.rbegin(); ref != symbol->refs.rend(); ++ref) {
            ref->offset += offset;
            base->refs.push_back(*ref, table->reference_memory);
        }
        symbol->refs.clear();
    }
}

// The value of a reference's expression; false after reporting why there is none.
bool expression_value(Program* image, const Reference& ref, uint32_t& value) {
    SymTab* table = image->symtab;
    const Expression& expr = table->expressions[static_cast<size_t>(ref.offset)];
    int32_t result = 0;
    ValueFailure failure;
    if (!symtab_evaluate(table, expr, result, failure)) {
        report(*image->diag, *ref.file, ref.line, value_failure_message(table, failure));
        return false;
    }
    value = static_cast<uint32_t>(result);
    return true;
}

// The symbol's value as a number, read once for all its references, or why
// it has none.
struct SymbolNumber {
    bool known = false;
    uint32_t value = 0;
    ValueFailure failure;
};

// How a branch's reference names its target: the symbol with its offset, or
// the address of an expression.
std::string target_name(const Symbol* symbol, const Reference& ref, uint32_t value) {
    if (ref.role == ROLE_EXPRESSION) return branch_target_text(value);
    if (ref.offset == 0) return symbol->name;
    return symbol->name + (ref.offset > 0 ? "+" : "") + std::to_string(ref.offset);
}

// value: the symbol's value as a number, read once for all its references.
void patch_reference(Program* image, const Symbol* symbol, const SymbolNumber& number, const Reference& ref) {
    Diagnostics& diag = *image->diag;
    const std::string& file = *ref.file;
    uint32_t v = 0;
    switch (ref.role) {
    case ROLE_LISTED: return;
    case ROLE_EXPRESSION:
        if (!expression_value(image, ref, v)) return;
        break;
    case ROLE_SYMBOL:
        if (!number.known) {
            report(diag, file, ref.line, value_failure_message(image->symtab, number.failure));
            return;
        }
        v = number.value + static_cast<uint32_t>(ref.offset);
        break;
    }
    // The value as the program gave it, for a message; the field takes its low 16 bits.
    const int32_t given = static_cast<int32_t>(v);
    if (ref.type != REF_LONG) v &= 0xFFFF;
    int64_t a = ref.address;
    int64_t quantity = v;
    int64_t low = 0, high = 0;
    bool checked = true;
    bool relative = false;
    switch (ref.type) {
    case REF_BYTE: low = 0; high = 255; break;
    case REF_WORD:
    case REF_LONG: checked = false; break;
    case REF_REL8: relative = true; quantity = v - (a + 1); low = -128; high = 127; break;
    case REF_REL16: relative = true; quantity = v - (a + 2); checked = false; break;
    case REF_REL9_BIT2:
    case REF_REL9_BIT4: relative = true; quantity = v - (a + 1); low = -256; high = 255; break;
    }
    if (relative && symbol->kind != SYM_LABEL) {
        symbol_error(diag, symbol, "Symbol is not an address", ref.line, file);
        return;
    }
    // An address or a 16-bit operand outside the 16-bit range is an error (its
    // placeholder bytes stay); a data word is truncated, with a warning.
    if ((relative || ref.type == REF_WORD) && !in_16_bits(given)) [[unlikely]] {
        if (relative || ref.detail == WORD_OPERAND) {
            report(diag, file, ref.line, out_of_16_bits(given));
            return;
        }
        report_warning(diag, file, ref.line, truncated_warning(given, v, 4));
    }
    if (checked && (quantity < low || quantity > high)) {
        if (const MnemonicEntry* branch = relative ? mnemonic_of_index(ref.instruction) : nullptr) {
            report(diag, file, ref.line,
                   branch_reach_message(branch, target_name(symbol, ref, v), quantity, high, ref.detail));
            return;
        }
        const std::string what = relative ? "displacement " + std::to_string(quantity) : "value " + std::to_string(given);
        const char* bits = ref.type == REF_REL9_BIT2 || ref.type == REF_REL9_BIT4 ? "9 bits" : "8 bits";
        report(diag, file, ref.line,
               "Operand value out of range: " + symbol->name + " (" + what + " does not fit in " + bits + ")");
        report_note(diag, symbol->file ? *symbol->file : std::string(), symbol->line,
                    "(This is the definition): " + symbol->name);
        return;
    }
    uint32_t q = static_cast<uint32_t>(quantity);
    switch (ref.type) {
    case REF_BYTE:
    case REF_REL8: program_patch_byte(image, a, q & 0xFF); break;
    case REF_LONG:
        program_patch_byte(image, a - 2, (q >> 24) & 0xFF);
        program_patch_byte(image, a - 1, (q >> 16) & 0xFF);
        [[fallthrough]];
    case REF_WORD:
    case REF_REL16:
        program_patch_byte(image, a, (q >> 8) & 0xFF);
        program_patch_byte(image, a + 1, q & 0xFF);
        break;
    case REF_REL9_BIT2:
    case REF_REL9_BIT4: {
        program_patch_byte(image, a, q & 0xFF);
        uint8_t sign_bit = ref.type == REF_REL9_BIT2 ? 0x04 : 0x10;
        uint8_t front = program_byte_at(image, a - 1);
        if (quantity < 0) front |= sign_bit;
        program_patch_byte(image, a - 1, front);
    }
    }
}
}  // namespace

namespace {
// Names used but never defined, for which exactly one defined symbol has the
// same name in other letter case: their uses are taken as that symbol's (moved
// to it, as offset references are) with one warning at the first use. Names
// with more such symbols keep their error, which lists them. A name with an
// offset whose base names nothing ("delay+1") is judged by its base.
void take_letter_case(Program* image) {
    SymTab* table = image->symtab;
    if (table->undefined_count == 0) return;
    std::vector<Symbol*> undefined;
    for (Symbol* symbol : table->symbols)
        if (!symbol->value && symbol->kind == SYM_UNDEFINED && !symbol->refs.empty()) undefined.push_back(symbol);
    if (undefined.empty()) return;
    // The name each is looked for by, and the offset its uses then take.
    struct Wanted {
        std::string name;
        bool offset = false;
        int32_t offset_value = 0;
    };
    std::vector<Wanted> names(undefined.size());
    for (size_t i = 0; i < undefined.size(); i++) {
        names[i].name = undefined[i]->name;
        std::string base;
        int32_t offset = 0;
        if (split_offset_name(undefined[i]->name, base, offset) && !symtab_find(table, base))
            names[i] = {base, true, offset};
    }
    std::unordered_map<std::string, std::vector<Symbol*>> wanted;
    for (const Wanted& name : names) wanted.emplace(upper_case(name.name), std::vector<Symbol*>());
    for (Symbol* symbol : table->symbols) {
        if (symbol->kind != SYM_LABEL && symbol->kind != SYM_EQU) continue;
        const auto found = wanted.find(upper_case(symbol->name));
        if (found != wanted.end()) found->second.push_back(symbol);
    }
    for (size_t i = 0; i < undefined.size(); i++) {
        Symbol* symbol = undefined[i];
        const std::vector<Symbol*>& candidates = wanted[upper_case(names[i].name)];
        if (candidates.empty()) continue;
        if (candidates.size() > 1) {
            // The first few are named: a message stays short however many there are.
            constexpr size_t NAMED = 4;
            std::string listed;
            for (size_t k = 0; k < candidates.size() && k < NAMED; k++)
                listed += (listed.empty() ? "" : ", ") + candidates[k]->name;
            if (candidates.size() > NAMED) listed += " and " + std::to_string(candidates.size() - NAMED) + " more";
            table->case_candidates.emplace(symbol->name, listed);
            continue;
        }
        Symbol* taken = candidates.front();
        table->case_aliases.emplace(symbol, taken);
        const Reference& first = symbol->refs[0];
        report_warning(*image->diag, *first.file, first.line,
                       "Warning: " + names[i].name + " taken as " + taken->name + " " + symbol_defined_at(taken) + ".");
        for (Reference ref : symbol->refs) {
            if (names[i].offset) ref.offset += names[i].offset_value;
            taken->refs.push_back(ref, table->reference_memory);
        }
        symbol->refs.clear();
    }
}
}  // namespace

namespace {
// Words read as numbers or registers where a symbol of the same name in other
// letter case is defined (jsr Face, with a label FACE): that symbol was most
// likely meant. One warning for each, at its first use, in the order of use.
void warn_words_in_other_case(Program* image) {
    SymTab* table = image->symtab;
    const auto& noted = table->words.read_otherwise;
    if (noted.empty()) return;
    std::unordered_map<std::string, const Symbol*> defined;
    for (const auto& entry : noted) defined.emplace(upper_case(entry.first), nullptr);
    for (const Symbol* symbol : table->symbols) {
        if (symbol->kind != SYM_LABEL && symbol->kind != SYM_EQU) continue;
        const auto found = defined.find(upper_case(symbol->name));
        if (found != defined.end() && !found->second) found->second = symbol;
    }
    std::vector<std::pair<const std::string*, const WordUse*>> meant;
    for (const auto& [word, use] : noted) {
        const Symbol* symbol = defined[upper_case(word)];
        if (symbol && symbol->name != word) meant.emplace_back(&word, &use);
    }
    std::sort(meant.begin(), meant.end(), [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    for (const auto& [word, use] : meant) {
        const Symbol* symbol = defined[upper_case(*word)];
        report_warning(*image->diag, use->file, use->line,
                       "Warning: " + *word + " read as a " + (use->as_register ? "register" : "number") + "; " +
                           symbol->name + " is a symbol " + symbol_defined_at(symbol) + ".");
    }
}
}  // namespace

void program_resolve(Program* image) {
    SymTab* table = image->symtab;
    if (image->wraps != 0) program_judge_wrap(image, 0);
    table->resolving = true;
    resolve_offsets(table);
    take_letter_case(image);
    warn_words_in_other_case(image);
    SymbolNumber number;
    for (auto it = table->symbols.rbegin(); it != table->symbols.rend(); ++it) {
        const Symbol* symbol = *it;
        if (symbol->refs.empty()) continue;
        if (symbol->kind == SYM_LABEL && symbol->value) {
            // Most symbols: a label, its address in decimal.
            number.known = true;
            number.value = symtab_value_number(*symbol->value);
        } else {
            int32_t value = 0;
            number.known = symtab_symbol_value(table, symbol, value, number.failure);
            number.value = static_cast<uint32_t>(value);
        }
        for (auto ref = symbol->refs.rbegin(); ref != symbol->refs.rend(); ++ref)
            patch_reference(image, symbol, number, *ref);
    }
}

std::string output_file_name(const std::string& first_name, const std::string& extension) {
    std::string base = first_name.substr(0, 90);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.erase(dot);
    return base + extension;
}
