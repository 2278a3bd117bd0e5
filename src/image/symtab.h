// The symbol table: flags, equ texts, macros, labels and names only used so far,
// each with its recorded references, indexed by name; the symbol diagnostic and
// the .sym listing. It owns the substitution index (expand/substitute.h) and keeps it
// in step with the symbols.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/diag.h"
#include "base/expr.h"
#include "base/hash_index.h"
#include "base/large_memory.h"
#include "image/word_readings.h"

struct OutputTarget;
struct Program;

enum SymbolKind : int32_t {
    SYM_FALSE = 0,
    SYM_TRUE = 1,
    SYM_EQU = 2,
    SYM_MACRO = 3,
    SYM_LABEL = 4,
    SYM_UNDEFINED = 5,
};

// A byte, so that a Reference keeps room for its branch's instruction.
enum ReferenceType : uint8_t {
    REF_BYTE = 1,
    REF_REL8 = 2,
    REF_WORD = 3,
    REF_REL16 = 4,
    REF_REL9_BIT2 = 5,
    REF_REL9_BIT4 = 6,
    // The low word of a dc.l: patched with the two bytes in front of it, the
    // whole 32-bit value (a negative difference or a large equ keeps its high word).
    REF_LONG = 7,
};

// What a reference stands for: a symbol with an offset, an expression (offset
// is then its index in the table's expressions; the reference sits on its first
// label), or one more label of such an expression, listed but not patched.
enum ReferenceRole : uint8_t { ROLE_SYMBOL = 0, ROLE_EXPRESSION = 1, ROLE_LISTED = 2 };

struct Reference {
    uint16_t address = 0;
    ReferenceRole role = ROLE_SYMBOL;
    ReferenceType type = REF_BYTE;
    int32_t offset = 0;
    int32_t line = 0;
    // A branch's instruction, for the message of a target out of its reach:
    // its mnemonic_table index + 1 (0: none), and a detail that message names
    // (a loop primitive's register code, a bit branch's length in bytes). With
    // the type a byte they fit in the record's padding.
    uint8_t instruction = 0;
    uint8_t detail = 0;
    const std::string* file = nullptr;  // interned in the table, never null once recorded
};
static_assert(sizeof(Reference) == 16 + sizeof(const std::string*), "a reference keeps to the padding of its fields");

// The name of a symbol's defining file, or none: a handle to a name interned
// in the table, read as a std::optional<std::string>.
class FileName {
public:
    FileName() = default;
    explicit FileName(const std::string* interned) : name_(interned) {}

    bool has_value() const { return name_ != nullptr; }
    explicit operator bool() const { return name_ != nullptr; }
    const std::string& operator*() const { return *name_; }
    const std::string* operator->() const { return name_; }
    friend bool operator==(const FileName& a, const std::optional<std::string>& b) {
        return a.has_value() ? b.has_value() && *a == *b : !b.has_value();
    }

private:
    const std::string* name_ = nullptr;
};

// A symbol's references, stored oldest first in memory of the table's arena:
// a pointer and two 32-bit counts. Growth takes a new piece twice as large
// and leaves the old one to the arena.
class ReferenceList {
public:
    using iterator = Reference*;
    using const_iterator = const Reference*;
    using reverse_iterator = std::reverse_iterator<Reference*>;
    using const_reverse_iterator = std::reverse_iterator<const Reference*>;

    ReferenceList() = default;
    // One owner for each list: a copy pushing into the same space would
    // overwrite the other's references.
    ReferenceList(const ReferenceList&) = delete;
    ReferenceList& operator=(const ReferenceList&) = delete;
    ReferenceList(ReferenceList&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    ReferenceList& operator=(ReferenceList&& other) noexcept {
        items_ = std::exchange(other.items_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Reference& operator[](size_t i) { return items_[i]; }
    const Reference& operator[](size_t i) const { return items_[i]; }
    Reference& back() { return items_[size_ - 1]; }
    const Reference& back() const { return items_[size_ - 1]; }
    Reference* begin() { return items_; }
    Reference* end() { return items_ + size_; }
    const Reference* begin() const { return items_; }
    const Reference* end() const { return items_ + size_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    // Keeps the space for the references to come.
    void clear() { size_ = 0; }
    void push_back(const Reference& reference, std::pmr::memory_resource& memory) {
        if (size_ == capacity_) grow(memory);
        items_[size_++] = reference;
    }

private:
    void grow(std::pmr::memory_resource& memory);

    Reference* items_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

struct Symbol {
    Symbol() = default;
    // A new symbol made in place; a null value stands for none.
    Symbol(std::string_view name, const std::string_view* value, FileName file, uint64_t serial, int32_t kind,
           int32_t line)
        : name(name), file(file), serial(serial), kind(kind), line(line) {
        if (value) this->value.emplace(*value);
    }

    std::string name;
    std::optional<std::string> value;
    // Stored oldest first; the visible order (newest first) is the reverse.
    // Pushed through the table, whose arena holds them.
    ReferenceList refs;
    FileName file;
    uint64_t serial = 0;  // creation order: a greater serial is a newer symbol
    int32_t kind = SYM_UNDEFINED;
    int32_t line = 0;
};

// Large at a large program and read at random: its slots lie in huge pages.
using SymbolIndex = HashIndex<Symbol, LargeAllocator>;

struct SubstIndex;  // the substitution index (expand/substitute.h), owned by the table

// A macro in the common syntax (expand/common_macro.h): its body as written and the
// labels it defines in the first column.
struct CommonMacro {
    std::string body;
    std::vector<std::string> labels;
};

struct SymTab {
    Diagnostics* diag = nullptr;
    // Stored oldest first; the visible order (newest first) is the reverse.
    std::vector<Symbol*> symbols;
    // The symbols themselves live in blocks of up to SYMBOL_BLOCK, each reserved
    // whole and never grown past it, so a symbol stays where it was made.
    static constexpr size_t SYMBOL_BLOCK = 1024;
    std::vector<std::vector<Symbol>> storage;
    // The memory of every symbol's reference list: handed out in large blocks
    // and given back only with the table (a list that grows leaves its old
    // space behind, less than what it holds).
    std::pmr::monotonic_buffer_resource reference_memory;
    SymbolIndex by_name;
    // The symbol found or added last for each of the RECENT lowest hash values:
    // most names come back within a few lines, and this table stays in cache
    // where the index does not.
    static constexpr size_t RECENT = 4096;
    std::vector<SymbolIndex::Slot> recent;
    size_t recent_mask = 0;  // recent.size() - 1 once there is one
    // Interned file names of symbols and references; last_file is the one
    // interned last, which most lines name again.
    std::unordered_set<std::string> file_names;
    const std::string* last_file = nullptr;
    std::vector<Expression> expressions;  // of the operands that name labels
    // The value of an equ whose text is no plain number, as an expression
    // (its index in expressions), read when the equ is defined; a use above
    // the definition takes it at resolution.
    std::unordered_map<const Symbol*, int32_t> equ_expressions;
    // The equs whose values are being evaluated: a definition that leads back
    // to itself is found, not followed for ever.
    std::unordered_set<const Symbol*> evaluating;
    // At resolution, where the table no longer changes: each equ's value (or
    // why it has none) once evaluated, so that no value is evaluated twice.
    bool resolving = false;
    struct EquValue {
        bool known = false;
        int32_t value = 0;
        EvalStatus failure = EvalStatus::OK;
        std::string failure_name;
    };
    std::unordered_map<const Symbol*, EquValue> equ_values;
    // Set at resolution: names that no symbol has, taken as the one defined
    // symbol of the same name in other letter case; and, for names with more
    // than one such symbol, those names listed for the message.
    std::unordered_map<const Symbol*, const Symbol*> case_aliases;
    std::unordered_map<std::string, std::string> case_candidates;
    // How many symbols are only used so far (never defined).
    size_t undefined_count = 0;
    WordReadings words;  // the readings of words given to this assembly, and those it noted
    std::unordered_map<std::string, CommonMacro> common_macros;  // by name
    // The statement loop assembles for the S12X now (from the CPU directive
    // or --cpu): the reader cuts old-style comments after its instructions too.
    bool s12x = false;
    // The symbols by their names in upper case, made by the source reader the
    // first time a flag it looks for is not defined (input/source.cpp).
    std::shared_ptr<struct LetterCaseIndex> letter_case;
    std::shared_ptr<SubstIndex> subst;  // shared_ptr: deleted without its definition here
    // Macro expansions of the run: their count (the number put in for %0) and
    // the bytes of text they produced. Once the text passes the limit, a further
    // expansion is taken as endless; the limit is unlimited in the program and
    // lowered by the fuzz target, since a chain of expansions of one line may
    // produce far more text than it keeps.
    int expansion_count = 0;
    uint64_t expansion_text_produced = 0;
    uint64_t expansion_text_limit = UINT64_MAX;
    // The equs the line substituted last replaced inside a string, each once
    // (expand/substitute.h); the reader reports them for the line. And the line
    // reported last, with the equs reported for it.
    std::vector<const Symbol*> replaced_in_strings;
    const std::string* strings_reported_file = nullptr;
    int32_t strings_reported_line = 0;
    std::unordered_set<const Symbol*> strings_reported;
};

std::unique_ptr<SymTab> symtab_new(Diagnostics& diag);
Symbol* symtab_find(SymTab* table, std::string_view name);
Symbol* symtab_add(SymTab* table, const std::string& name, const std::optional<std::string>& value, int32_t kind,
                   int32_t line, const std::optional<std::string>& file);
// symtab_add of a label at address (its value the address in decimal).
Symbol* symtab_define_label(SymTab* table, std::string_view name, uint32_t address, int32_t line,
                            const std::string& file);
// Gives the reference it recorded.
Reference& symtab_reference(SymTab* table, std::string_view name, uint32_t address, ReferenceType type,
                            int32_t line, const std::string& file);
// symtab_reference of a symbol found already.
Reference& symtab_reference_to(SymTab* table, Symbol* symbol, uint32_t address, ReferenceType type, int32_t line,
                               const std::string& file);
// Reports table->replaced_in_strings as warnings of the line ("NAME inside a
// string is replaced by its value V"), each name once per line, and empties it.
void symtab_report_replaced_in_strings(SymTab* table, const std::string& file, int32_t line);
// symtab_reference for a data byte item (fcb) that names a symbol: one not
// defined yet is noted in the table's words (bytes_read_early).
void symtab_reference_data_byte(SymTab* table, std::string_view name, uint32_t address, int32_t line,
                                const std::string& file);
// The text between the quotes of an equ whose value is a string, into text,
// when a data byte item naming it above its definition takes that text's
// bytes (a string of one character reads as its code already): false for any
// other symbol.
bool symtab_string_bytes(const Symbol* symbol, std::string& text);
// symtab_reference of the symbol's value plus offset.
void symtab_reference_offset(SymTab* table, std::string_view name, uint32_t address, ReferenceType type,
                             int32_t offset, int32_t line, const std::string& file);
// Why a value could not be had: the status and the name it concerns.
struct ValueFailure {
    EvalStatus status = EvalStatus::OK;
    std::string name;
};
// The diagnostic of a failure: "Undefined symbol: NAME" (with the symbols of
// that name in other letter case, if any), "Circular definition: NAME",
// "Definition nested too deeply: NAME" or "Division by zero.".
std::string value_failure_message(const SymTab* table, const ValueFailure& failure);
// Evaluates an expression with the values its names have in the table now
// (an equ's value through the equs it names); false with the reason otherwise.
// This and symtab_symbol_value evaluate each equ at most once per question
// (equs that name others twice would otherwise cost time exponential in the
// depth of their chain).
bool symtab_evaluate(SymTab* table, const Expression& expr, int32_t& result, ValueFailure& failure);
// A defined symbol's value as a number: a label's address, an equ's value
// (its expression where it has one); false with the reason otherwise.
bool symtab_symbol_value(SymTab* table, const Symbol* symbol, int32_t& value, ValueFailure& failure);
// Whether a value is a distance: the labels and '*' it names cancel out (a
// difference of labels, a label minus '*', an equ of either, with numbers
// added), so that it does not depend on where the program lies. False while
// a name has no value, and for a plain number.
bool symtab_is_distance(SymTab* table, const Expression& expr);
bool symtab_symbol_is_distance(SymTab* table, const Symbol* symbol);
// A use above a definition (see WordReadings): noted, with the value a
// further assembly gives it when there is one (true; distance: the value is
// an offset itself). From the first such use on, diagnostics are held.
// symbol: the symbol of a use that names one (expression < 0).
bool symtab_forward_value(SymTab* table, ForwardKind kind, int32_t expression, const Symbol* symbol, int32_t line,
                          const std::string& file, int32_t& value, bool& distance);
// The symbol of that name, made (undefined) if there is none yet.
Symbol* symtab_find_or_add(SymTab* table, std::string_view name);
// What the run makes of a symbol's or an expression's value now; false
// while it has none (or is of no weight, see symtab_is_distance).
bool symtab_forward_class(SymTab* table, const Symbol* symbol, ForwardClass& out);
bool symtab_forward_class(SymTab* table, const Expression& expr, ForwardClass& out);
// Keeps the expression of an equ's value text for uses above its definition.
void symtab_set_equ_expression(SymTab* table, const Symbol* symbol, Expression&& expr);
// Keeps an expression of an operand for resolution; gives its index.
int32_t symtab_keep_expression(SymTab* table, Expression&& expr);
// A use of a kept expression: a reference on each of its labels (the first
// one patches the field, the others are listed); gives the first.
Reference* symtab_reference_expression(SymTab* table, int32_t expression, uint32_t address, ReferenceType type,
                                 int32_t line, const std::string& file);
void symbol_error(Diagnostics& diag, const Symbol* symbol, const std::string& message, int32_t line, const std::string& file);
// "(defined at FILE:LINE)", for the messages that point to a symbol's definition.
std::string symbol_defined_at(const Symbol* symbol);
void symtab_print(SymTab* table, std::FILE* stream);
// The listing handed out in pieces of about 16 KiB.
void symtab_print(SymTab* table, const std::function<void(std::string_view)>& write);
// Returns false when the listing could not be created or written (already
// reported); target as for program_write_s19.
bool program_write_sym(Program* image, const std::string& first_name, OutputTarget* target = nullptr);

// Called by symtab_add whenever a symbol's kind or value changes, so that the
// substitution index (created on the first equ or macro) stays in step with
// the table. Defined with substitution, in expand/substitute.cpp.
void symtab_subst_note(SymTab* table, Symbol* symbol);
// Empties table->replaced_in_strings, with the index's note of them.
void symtab_forget_replaced_in_strings(SymTab* table);

// Reads a value text as the C library's strtoul with base 0 does (for resolution,
// branch pre-checks and masks).
uint32_t symtab_value_number(const std::string& text);
