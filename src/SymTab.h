// The symbol table: flags, equ texts, macros, labels and names only used so far,
// each with its recorded references; the symbol diagnostic; the .sym listing;
// and the textual substitution of equ names and macro calls (substitute.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Program;

enum SymbolKind : int32_t {
    SYM_FALSE = 0,
    SYM_TRUE = 1,
    SYM_EQU = 2,
    SYM_MACRO = 3,
    SYM_LABEL = 4,
    SYM_UNDEFINED = 5,
};

enum ReferenceType : int32_t {
    REF_BYTE = 1,
    REF_REL8 = 2,
    REF_WORD = 3,
    REF_REL16 = 4,
    REF_REL9_BIT2 = 5,
    REF_REL9_BIT4 = 6,
};

struct Reference {
    uint16_t address = 0;
    int32_t type = 0;
    int32_t offset = 0;
    int32_t line = 0;
    const std::string* file = nullptr;  // interned in the table, never null once recorded
};

// The two 32-bit fields sit together at the end: 152 bytes, not 160 with
// padding, which makes each symbol's heap block 16 bytes smaller.
struct Symbol {
    std::string name;
    std::optional<std::string> value;
    // Stored oldest first; the visible order (newest first) is the reverse.
    std::vector<Reference> refs;
    std::optional<std::string> file;
    uint64_t serial = 0;  // creation order: a greater serial is a newer symbol
    int32_t kind = SYM_UNDEFINED;
    int32_t line = 0;
};

struct SubstIndex;  // the substitution index, owned by the table (substitute.cpp)

// The index of symbols by name: open addressing over (hash, symbol) slots,
// so a lookup costs one hash of the name and usually one probe.
struct SymbolIndex {
    struct Slot {
        uint64_t hash = 0;
        Symbol* symbol = nullptr;
    };
    std::vector<Slot> slots;  // size is a power of two, at most half full
    size_t count = 0;
    // The symbol found or added last for each of the RECENT lowest hash values:
    // most names come back within a few lines, and this table stays in cache
    // where the slots do not.
    static constexpr size_t RECENT = 4096;
    std::vector<Slot> recent;  // RECENT entries once there are slots
};

struct SymTab {
    // Stored oldest first; the visible order (newest first) is the reverse.
    std::vector<std::unique_ptr<Symbol>> symbols;
    SymbolIndex by_name;
    std::unordered_set<std::string> file_names;  // interned file names of references
    const std::string* last_file = nullptr;
    std::unique_ptr<SubstIndex> subst;
    SymTab();
    ~SymTab();
};

std::unique_ptr<SymTab> symtab_new();
Symbol* symtab_find(SymTab* table, std::string_view name);
Symbol* symtab_add(SymTab* table, const std::string& name, const std::optional<std::string>& value, int32_t kind,
                   int32_t line, const std::optional<std::string>& file);
void symtab_reference(SymTab* table, const std::string& name, uint32_t address, int32_t type, int32_t line,
                      const std::string& file);
void symbol_error(const Symbol* symbol, const std::string& message, int32_t line, const std::string& file);
void symtab_print(SymTab* table, std::FILE* stream);
// Returns false when the listing could not be created or written (already reported).
bool program_write_sym(Program* image, const std::string& first_name);

// Reads a value text as the C library's strtoul with base 0 does (for resolution,
// branch pre-checks and masks).
uint32_t symtab_value_number(const std::string& text);

// Substitution of equ names and macro calls, applied to every physical line.
extern int expansion_count;
// Bytes of text that the macro expansions of this run have produced. Once it
// passes expansion_text_limit, a further expansion is taken as endless. The
// limit is unlimited in the program; the fuzz target lowers it, since a chain
// of expansions of one line may produce far more text than it keeps.
extern uint64_t expansion_text_produced;
extern uint64_t expansion_text_limit;
// Bounds on the rewriting of one physical line: past them the expansion is
// taken as endless.
inline constexpr size_t SUBST_MAX_TEXT = size_t{1} << 20;
inline constexpr int SUBST_MAX_EXPANSIONS = 1000;
// Rewrites buf in place: every symbol's rule, newest symbol first. Returns false
// when the expansion does not terminate (more than SUBST_MAX_EXPANSIONS macro
// expansions, or a text longer than SUBST_MAX_TEXT); expansion_count is then as
// before the call and buf is unspecified (the caller reports it and hands out
// nothing for the line).
bool symtab_substitute(SymTab* table, std::string& buf);
// True while no equ value holds a newline: a line then gains a newline from
// substitution only through a macro expansion (which counts in expansion_count).
bool symtab_values_one_line(const SymTab* table);
// One symbol's rule over the whole buffer, applied directly (the slow path);
// expansions counts the macro expansions of the line so far. False past the bounds.
bool symbol_substitute(const Symbol* symbol, std::string& buf, int& expansions);
void text_replace(std::string& text, size_t at, size_t old_length, const std::string& replacement);
// Called by symtab_add whenever a symbol's kind or value changes, so the
// substitution index stays in step with the table.
void symtab_subst_note(SymTab* table, Symbol* symbol);
