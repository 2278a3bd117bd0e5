// The symbol table: its index, definitions and references, the values of equs,
// and the .sym listing.
#include "image/symtab.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "base/diag.h"
#include "base/output.h"
#include "base/text.h"
#include "image/program.h"

std::unique_ptr<SymTab> symtab_new(Diagnostics& diag) {
    auto table = std::make_unique<SymTab>();
    table->diag = &diag;
    return table;
}

static_assert(std::is_trivially_copyable_v<Reference>, "a list's references are moved with memcpy");

void ReferenceList::grow(std::pmr::memory_resource& memory) {
    if (capacity_ == UINT32_MAX) fatal("SymTab", "too many references to one symbol");
    const uint32_t capacity = capacity_ == 0 ? 1 : capacity_ > UINT32_MAX / 2 ? UINT32_MAX : capacity_ * 2;
    auto* items = static_cast<Reference*>(memory.allocate(capacity * sizeof(Reference), alignof(Reference)));
    if (size_ != 0) std::memcpy(static_cast<void*>(items), items_, size_ * sizeof(Reference));
    items_ = items;
    capacity_ = capacity;
}

namespace {
const std::string* intern_new_file(SymTab* table, std::string_view file) {
    table->last_file = &*table->file_names.emplace(file).first;
    return table->last_file;
}

// The table's one copy of a file name; most lines name the one of the line before.
inline const std::string* intern_file(SymTab* table, std::string_view file) {
    if (table->last_file && same_bytes(*table->last_file, file)) return table->last_file;
    return intern_new_file(table, file);
}

Symbol* find_hashed(SymTab* table, uint64_t hash, std::string_view name) {
    if (table->recent.empty()) return nullptr;
    SymbolIndex::Slot& recent = table->recent[hash & table->recent_mask];
    if (recent.hash == hash && recent.item && same_bytes(recent.item->name, name)) return recent.item;
    Symbol* symbol = table->by_name.find(hash, [name](const Symbol& s) { return same_bytes(s.name, name); });
    if (symbol) recent = {hash, symbol};
    return symbol;
}
}  // namespace

Symbol* symtab_find(SymTab* table, std::string_view name) { return find_hashed(table, hash_name(name), name); }

namespace {
// symtab_add with the name's hash known; a null value or file stands for none.
Symbol* add_hashed(SymTab* table, uint64_t hash, std::string_view name, const std::string_view* value, int32_t kind,
                   int32_t line, const std::string_view* file, Symbol* symbol) {
    const FileName file_name(file ? intern_file(table, *file) : nullptr);
    // The substitution index follows equ and macro symbols only: a symbol that
    // neither was nor becomes one leaves it as it is.
    auto substituted = [](int32_t k) { return k == SYM_EQU || k == SYM_MACRO; };
    bool note = substituted(kind);
    if (symbol && symbol->kind == SYM_EQU && kind == SYM_EQU) {
        // The same definition again (a register file and the program both
        // define it) is no error; another value is, and the first one stays.
        if (!value || !symbol->value || *symbol->value != *value)
            symbol_error(*table->diag, symbol, "Redefinition of symbol", line, file ? std::string(*file) : std::string());
        return symbol;
    }
    if (symbol) {
        note = note || substituted(symbol->kind);
        if (symbol->kind == SYM_UNDEFINED) table->undefined_count--;
        if (kind == SYM_UNDEFINED) table->undefined_count++;
        if (symbol->kind != SYM_UNDEFINED)
            symbol_error(*table->diag, symbol, "Redefinition of symbol", line, file ? std::string(*file) : std::string());
        if (value) symbol->value = *value;
        else symbol->value.reset();
        symbol->kind = kind;
        symbol->line = line;
        symbol->file = file_name;
    } else {
        if (table->storage.empty() || table->storage.back().size() == table->storage.back().capacity()) {
            // Blocks grow from 16 symbols to SYMBOL_BLOCK, so that a small run
            // takes little memory.
            const size_t blocks = table->storage.size();
            const size_t capacity = blocks < 6 ? size_t{16} << blocks : SymTab::SYMBOL_BLOCK;
            table->storage.emplace_back();
            table->storage.back().reserve(capacity);
        }
        symbol = &table->storage.back().emplace_back(name, value, file_name, table->symbols.size(), kind, line);
        if (kind == SYM_UNDEFINED) table->undefined_count++;
        table->symbols.push_back(symbol);
        // The cache grows with the table up to RECENT slots (emptied when it
        // grows: it only remembers).
        if (table->recent.size() < SymTab::RECENT && table->symbols.size() * 4 > table->recent.size()) {
            table->recent.assign(std::min(SymTab::RECENT, std::max<size_t>(64, table->recent.size() * 4)),
                                 SymbolIndex::Slot{});
            table->recent_mask = table->recent.size() - 1;
        }
        table->by_name.insert(hash, symbol);
        table->recent[hash & table->recent_mask] = {hash, symbol};
    }
    if (note) symtab_subst_note(table, symbol);
    return symbol;
}
}  // namespace

Symbol* symtab_add(SymTab* table, const std::string& name, const std::optional<std::string>& value, int32_t kind,
                   int32_t line, const std::optional<std::string>& file) {
    if (!table) fatal("SymTab", "symtab != 0 && name != 0");
    const uint64_t hash = hash_name(name);
    const std::string_view value_text = value ? std::string_view(*value) : std::string_view();
    const std::string_view file_text = file ? std::string_view(*file) : std::string_view();
    return add_hashed(table, hash, name, value ? &value_text : nullptr, kind, line, file ? &file_text : nullptr,
                      find_hashed(table, hash, name));
}

Symbol* symtab_define_label(SymTab* table, std::string_view name, uint32_t address, int32_t line,
                            const std::string& file) {
    // The address in decimal, as every label's value is written.
    char digits[16];
    const char* digits_end = std::to_chars(digits, digits + sizeof digits, address).ptr;
    const std::string_view value(digits, static_cast<size_t>(digits_end - digits));
    const std::string_view file_text(file);
    const uint64_t hash = hash_name(name);
    return add_hashed(table, hash, name, &value, SYM_LABEL, line, &file_text, find_hashed(table, hash, name));
}

namespace {
// A reference on that symbol.
Reference& reference_to(SymTab* table, Symbol* symbol, uint32_t address, ReferenceType type, int32_t line,
                        const std::string& file) {
    if (type < REF_BYTE || type > REF_LONG) fatal("SymTab", "(type >= 1) && (type <= 7)");
    Reference reference;
    reference.address = static_cast<uint16_t>(address);
    reference.type = type;
    reference.offset = 0;
    reference.line = line;
    reference.file = intern_file(table, file);
    symbol->refs.push_back(reference, table->reference_memory);
    return symbol->refs.back();
}

// symtab_reference, giving the reference it added (and its symbol in `to`).
Reference& add_reference(SymTab* table, std::string_view name, uint32_t address, ReferenceType type, int32_t line,
                         const std::string& file, Symbol** to = nullptr) {
    const uint64_t hash = hash_name(name);
    Symbol* symbol = find_hashed(table, hash, name);
    if (!symbol) symbol = add_hashed(table, hash, name, nullptr, SYM_UNDEFINED, 0, nullptr, nullptr);
    if (to) *to = symbol;
    return reference_to(table, symbol, address, type, line, file);
}
}  // namespace

Reference& symtab_reference_to(SymTab* table, Symbol* symbol, uint32_t address, ReferenceType type, int32_t line,
                               const std::string& file) {
    return reference_to(table, symbol, address, type, line, file);
}

Reference& symtab_reference(SymTab* table, std::string_view name, uint32_t address, ReferenceType type,
                            int32_t line, const std::string& file) {
    return add_reference(table, name, address, type, line, file);
}

void symtab_reference_data_byte(SymTab* table, std::string_view name, uint32_t address, int32_t line,
                                const std::string& file) {
    Symbol* symbol = nullptr;
    add_reference(table, name, address, REF_BYTE, line, file, &symbol);
    if (symbol->kind != SYM_UNDEFINED) return;
    // A further assembly may give the item a string's bytes: from here on this
    // assembly's diagnostics may be replaced.
    if (table->diag) hold_diagnostics(*table->diag);
    table->words.bytes_read_early.emplace(name);
}

void symtab_report_replaced_in_strings(SymTab* table, const std::string& file, int32_t line) {
    const std::string* interned = intern_file(table, file);
    if (line != table->strings_reported_line || interned != table->strings_reported_file) {
        table->strings_reported_file = interned;
        table->strings_reported_line = line;
        table->strings_reported.clear();
    }
    for (const Symbol* symbol : table->replaced_in_strings) {
        if (!table->strings_reported.insert(symbol).second) continue;
        report_warning(*table->diag, file, line,
                       "Warning: " + symbol->name + " inside a string is replaced by its value " +
                           symbol->value.value_or(std::string()));
    }
    symtab_forget_replaced_in_strings(table);
}

bool symtab_string_bytes(const Symbol* symbol, std::string& text) {
    if (!symbol || symbol->kind != SYM_EQU || !symbol->value) return false;
    const std::string& value = *symbol->value;
    if (value.size() < 2 || value.front() != '"' || value.back() != '"' || value.size() == 3) return false;
    if (value.find('"', 1) != value.size() - 1) return false;
    text.assign(value, 1, value.size() - 2);
    return true;
}

void symtab_reference_offset(SymTab* table, std::string_view name, uint32_t address, ReferenceType type,
                             int32_t offset, int32_t line, const std::string& file) {
    add_reference(table, name, address, type, line, file).offset = offset;
}

namespace {
// How many equs an equ's value may lead through: deeper chains are reported
// rather than followed on the stack.
constexpr size_t EQU_DEPTH_MAX = 256;

bool evaluate_names(SymTab* table, const Expression& expr, int32_t& result, ValueFailure& failure);

bool symbol_value(SymTab* table, const Symbol* symbol, int32_t& value, ValueFailure& failure) {
    if (symbol->kind == SYM_EQU && !table->equ_expressions.empty()) {
        const auto found = table->equ_expressions.find(symbol);
        if (found != table->equ_expressions.end()) {
            if (table->evaluating.size() >= EQU_DEPTH_MAX) {
                failure = {EvalStatus::TOO_DEEP, symbol->name};
                return false;
            }
            if (table->resolving) {
                const auto known = table->equ_values.find(symbol);
                if (known != table->equ_values.end()) {
                    if (known->second.known) value = known->second.value;
                    else failure = {known->second.failure, known->second.failure_name};
                    return known->second.known;
                }
            }
            if (!table->evaluating.insert(symbol).second) {
                failure = {EvalStatus::CIRCULAR, symbol->name};
                return false;
            }
            const bool evaluated =
                evaluate_names(table, table->expressions[static_cast<size_t>(found->second)], value, failure);
            table->evaluating.erase(symbol);
            // A chain cut by the depth bound may be whole where it starts nearer: not kept.
            if (table->resolving && failure.status != EvalStatus::TOO_DEEP)
                table->equ_values[symbol] = {evaluated, value, failure.status, failure.name};
            return evaluated;
        }
    }
    value = static_cast<int32_t>(symtab_value_number(*symbol->value));
    return true;
}

bool evaluate_names(SymTab* table, const Expression& expr, int32_t& result, ValueFailure& failure) {
    size_t undefined = 0;
    ValueFailure inner;
    const EvalStatus status = expression_evaluate(
        expr,
        [&](size_t index, int32_t& out) {
            const Symbol* symbol = symtab_find(table, expr.names[index]);
            if (symbol && !symbol->value && !table->case_aliases.empty()) {
                const auto alias = table->case_aliases.find(symbol);
                if (alias != table->case_aliases.end()) symbol = alias->second;
            }
            if (!symbol || !symbol->value) {
                inner = {EvalStatus::UNDEFINED, expr.names[index]};
                return false;
            }
            return symbol_value(table, symbol, out, inner);
        },
        result, undefined);
    if (status == EvalStatus::OK) return true;
    failure = status == EvalStatus::DIVISION_BY_ZERO ? ValueFailure{status, std::string()} : inner;
    return false;
}
}  // namespace

namespace {
// While it stands, each equ's value is kept once evaluated, as at resolution;
// what it kept goes with it unless resolution had begun.
class EvaluatedOnce {
public:
    explicit EvaluatedOnce(SymTab* table) : table_(table), was_resolving_(table->resolving) { table->resolving = true; }
    ~EvaluatedOnce() {
        table_->resolving = was_resolving_;
        if (was_resolving_ || table_->equ_values.empty()) return;
        // A large table is given back rather than cleared: clearing costs
        // its bucket count, and the next question may keep one value only.
        if (table_->equ_values.bucket_count() > 64) decltype(table_->equ_values)().swap(table_->equ_values);
        else table_->equ_values.clear();
    }
    EvaluatedOnce(const EvaluatedOnce&) = delete;
    EvaluatedOnce& operator=(const EvaluatedOnce&) = delete;

private:
    SymTab* table_;
    bool was_resolving_;
};
}  // namespace

// Every question evaluates each equ once, however often the equs it leads
// through name it: a chain of equs that each name the next twice costs its
// length, not two to the power of it.
bool symtab_evaluate(SymTab* table, const Expression& expr, int32_t& result, ValueFailure& failure) {
    const EvaluatedOnce once(table);
    return evaluate_names(table, expr, result, failure);
}

bool symtab_symbol_value(SymTab* table, const Symbol* symbol, int32_t& value, ValueFailure& failure) {
    if (!symbol->value) {
        failure = {EvalStatus::UNDEFINED, symbol->name};
        return false;
    }
    const EvaluatedOnce once(table);
    return symbol_value(table, symbol, value, failure);
}

namespace {
// The weight of a value: how many times the location of the program counts
// in it (a label or '*' once, a number not at all), through sums and
// differences; false for a name without a value, and for a product or any
// other operation of a weight other than 0. placed: it names a label or '*'.
// Each equ is weighed once for a value (memo), however often the equs
// leading to it name it.
struct Weight {
    bool known = false;
    int64_t weight = 0;
    bool placed = false;
};
using WeightMemo = std::unordered_map<const Symbol*, Weight>;
bool expression_weight(SymTab* table, const Expression& expr, int64_t& weight, bool& placed, size_t depth,
                       WeightMemo& memo);

bool equ_weight(SymTab* table, const Symbol* symbol, int64_t& weight, bool& placed, size_t depth, WeightMemo& memo) {
    const auto found = table->equ_expressions.find(symbol);
    if (found != table->equ_expressions.end())
        return expression_weight(table, table->expressions[static_cast<size_t>(found->second)], weight, placed,
                                 depth + 1, memo);
    const std::string& text = *symbol->value;
    if (text.empty()) return false;
    const char c = text[0];
    if ((c >= '0' && c <= '9') || c == '$' || c == '%' || c == '@' || c == '-' || c == '\'') {
        weight = 0;
        return true;
    }
    // The text of another name.
    const Symbol* other = symtab_find(table, text);
    if (!other || other == symbol || !other->value || depth > EQU_DEPTH_MAX) return false;
    if (other->kind == SYM_LABEL) {
        weight = 1;
        placed = true;
        return true;
    }
    return other->kind == SYM_EQU && equ_weight(table, other, weight, placed, depth + 1, memo);
}

bool symbol_weight(SymTab* table, const Symbol* symbol, int64_t& weight, bool& placed, size_t depth,
                   WeightMemo& memo) {
    if (!symbol || !symbol->value || depth > EQU_DEPTH_MAX) return false;
    if (symbol->kind == SYM_LABEL) {
        weight = 1;
        placed = true;
        return true;
    }
    if (symbol->kind != SYM_EQU) return false;
    const auto known = memo.find(symbol);
    if (known != memo.end()) {
        weight = known->second.weight;
        placed = placed || known->second.placed;
        return known->second.known;
    }
    // Marked while it is weighed: a definition that leads back to itself has none.
    memo[symbol] = Weight();
    Weight result;
    result.known = equ_weight(table, symbol, result.weight, result.placed, depth, memo);
    memo[symbol] = result;
    weight = result.weight;
    placed = placed || result.placed;
    return result.known;
}

bool expression_weight(SymTab* table, const Expression& expr, int64_t& weight, bool& placed, size_t depth,
                       WeightMemo& memo) {
    std::vector<int64_t> stack;
    stack.reserve(expr.code.size());
    for (const ExprStep& step : expr.code) {
        switch (step.op) {
        case EXPR_NUMBER: stack.push_back(0); break;
        case EXPR_HERE:
            stack.push_back(1);
            placed = true;
            break;
        case EXPR_NAME: {
            int64_t w = 0;
            if (!symbol_weight(table, symtab_find(table, expr.names[static_cast<size_t>(step.value)]), w, placed,
                               depth, memo))
                return false;
            stack.push_back(w);
            break;
        }
        case EXPR_NEG: stack.back() = -stack.back(); break;
        case EXPR_NOT:
            if (stack.back() != 0) return false;
            break;
        default: {
            const int64_t right = stack.back();
            stack.pop_back();
            int64_t& left = stack.back();
            if (step.op == EXPR_ADD) left += right;
            else if (step.op == EXPR_SUB) left -= right;
            else if (left != 0 || right != 0) return false;
            // Far past any real sum: no longer a distance, and no overflow.
            if (left > (int64_t{1} << 40) || left < -(int64_t{1} << 40)) return false;
        }
        }
    }
    weight = stack.empty() ? 0 : stack.back();
    return true;
}
}  // namespace

bool symtab_is_distance(SymTab* table, const Expression& expr) {
    int64_t weight = 0;
    bool placed = false;
    WeightMemo memo;
    return expression_weight(table, expr, weight, placed, 0, memo) && weight == 0 && placed;
}

bool symtab_symbol_is_distance(SymTab* table, const Symbol* symbol) {
    int64_t weight = 0;
    bool placed = false;
    WeightMemo memo;
    return symbol_weight(table, symbol, weight, placed, 0, memo) && weight == 0 && placed;
}

Symbol* symtab_find_or_add(SymTab* table, std::string_view name) {
    const uint64_t hash = hash_name(name);
    Symbol* symbol = find_hashed(table, hash, name);
    return symbol ? symbol : add_hashed(table, hash, name, nullptr, SYM_UNDEFINED, 0, nullptr, nullptr);
}

bool symtab_forward_value(SymTab* table, ForwardKind kind, int32_t expression, const Symbol* symbol, int32_t line,
                          const std::string& file, int32_t& value, bool& distance) {
    WordReadings& words = table->words;
    if (table->diag) hold_diagnostics(*table->diag);
    const ForwardClass* given = nullptr;
    if (expression < 0) {
        if (!symbol) return false;
        words.forward_symbols.emplace_back(symbol, kind);
        if (words.forward_names.empty()) return false;
        const auto found = words.forward_names.find(symbol->name);
        if (found == words.forward_names.end()) return false;
        given = &found->second;
    } else {
        const size_t order = words.forward_uses.size();
        words.forward_uses.push_back({intern_file(table, file), line, expression, kind});
        if (order >= words.forward_values.size()) return false;
        const ForwardValue& use = words.forward_values[order];
        if (!use.given || use.line != line || use.file != file) return false;
        given = &use.value;
    }
    if (!forward_accepts(kind, *given)) return false;
    value = given->value;
    distance = given->distance && kind != ForwardKind::VALUE;
    return true;
}

bool symtab_forward_class(SymTab* table, const Symbol* symbol, ForwardClass& out) {
    ValueFailure failure;
    int64_t weight = 0;
    out = ForwardClass();
    WeightMemo memo;
    if (!symbol || !symbol->value || !symtab_symbol_value(table, symbol, out.value, failure) ||
        !symbol_weight(table, symbol, weight, out.placed, 0, memo))
        return false;
    out.distance = weight == 0 && out.placed;
    out.label = symbol->kind == SYM_LABEL;
    return true;
}

bool symtab_forward_class(SymTab* table, const Expression& expr, ForwardClass& out) {
    ValueFailure failure;
    int64_t weight = 0;
    out = ForwardClass();
    WeightMemo memo;
    if (!symtab_evaluate(table, expr, out.value, failure) ||
        !expression_weight(table, expr, weight, out.placed, 0, memo))
        return false;
    out.distance = weight == 0 && out.placed;
    const Symbol* first = expr.names.empty() ? nullptr : symtab_find(table, expr.names.front());
    out.label = first && first->kind == SYM_LABEL;
    return true;
}


void symtab_set_equ_expression(SymTab* table, const Symbol* symbol, Expression&& expr) {
    table->equ_expressions[symbol] = symtab_keep_expression(table, std::move(expr));
}

std::string value_failure_message(const SymTab* table, const ValueFailure& failure) {
    switch (failure.status) {
    case EvalStatus::OK: break;
    case EvalStatus::UNDEFINED: {
        std::string message = "Undefined symbol: " + failure.name;
        const auto candidates = table->case_candidates.find(failure.name);
        if (candidates != table->case_candidates.end())
            message += " (defined only in other letter case: " + candidates->second + ")";
        return message;
    }
    case EvalStatus::DIVISION_BY_ZERO: return "Division by zero.";
    case EvalStatus::CIRCULAR: return "Circular definition: " + failure.name;
    case EvalStatus::TOO_DEEP: return "Definition nested too deeply: " + failure.name;
    }
    return std::string();
}

int32_t symtab_keep_expression(SymTab* table, Expression&& expr) {
    table->expressions.push_back(std::move(expr));
    return static_cast<int32_t>(table->expressions.size() - 1);
}

Reference* symtab_reference_expression(SymTab* table, int32_t expression, uint32_t address, ReferenceType type,
                                       int32_t line, const std::string& file) {
    const std::vector<std::string>& names = table->expressions[static_cast<size_t>(expression)].names;
    // The names are distinct, so the first list is not pushed to again.
    Reference* first = nullptr;
    for (size_t i = 0; i < names.size(); i++) {
        Reference& added = add_reference(table, names[i], address, type, line, file);
        added.role = i == 0 ? ROLE_EXPRESSION : ROLE_LISTED;
        added.offset = expression;
        if (i == 0) first = &added;
    }
    return first;
}

std::string symbol_defined_at(const Symbol* symbol) {
    return "(defined at " + (symbol->file ? *symbol->file : std::string()) + ":" + std::to_string(symbol->line) + ")";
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
// The listing's text, written by hand: each entry first makes room for itself,
// then its characters are stored directly.
class ListingText {
public:
    // Room for n more characters at the end.
    char* room(size_t n) {
        if (used_ + n > text_.size()) text_.resize(std::max(text_.size() * 2, used_ + n));
        return text_.data() + used_;
    }
    void advance(char* to) { used_ = static_cast<size_t>(to - text_.data()); }
    size_t size() const { return used_; }
    // Hands the text written so far to write and starts again.
    void hand_over(const std::function<void(std::string_view)>& write) {
        write(std::string_view(text_.data(), used_));
        used_ = 0;
    }

private:
    std::string text_;
    size_t used_ = 0;
};

// "00" to "FF": the two hexadecimal digits of a byte written at once.
constexpr std::array<char, 512> HEX_PAIRS = [] {
    constexpr char hex[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (size_t i = 0; i < 256; i++) {
        pairs[2 * i] = hex[i >> 4];
        pairs[2 * i + 1] = hex[i & 0xF];
    }
    return pairs;
}();

// "%d" at `at`; returns the end.
char* put_decimal(char* at, int32_t value) { return std::to_chars(at, at + 11, value).ptr; }

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
// A literal of N characters: copied as one fixed-size piece.
template <size_t N>
char* put_literal(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}
}  // namespace

void symtab_print(SymTab* table, const std::function<void(std::string_view)>& write) {
    const std::string undefined = "<<undefined>>";
    // Written out in pieces of about 16 KiB: a larger buffer only adds to the
    // peak memory, which is reached here.
    constexpr size_t PIECE = size_t{1} << 14;
    ListingText out;
    // A few lines a symbol to start with; room grows when a symbol needs more.
    out.room(std::min(2 * PIECE, table->symbols.size() * 128 + 256));
    // "\t\tReferenced at FILE:" for the file of the reference line last written.
    std::string ref_prefix;
    const std::string* prefix_file = nullptr;
    for (auto it = table->symbols.rbegin(); it != table->symbols.rend(); ++it) {
        Symbol* symbol = *it;
        if (symbol->kind == SYM_TRUE) symbol->value = "TRUE";
        else if (symbol->kind == SYM_FALSE) symbol->value = "FALSE";
        // "NAME (FILE:LINE) = VALUE", the name padded to 20 on the right, the
        // file on the left, the line to four digits.
        const std::string& name = symbol->name;
        const std::string& file = symbol->file ? *symbol->file : undefined;
        const std::string& value = symbol->value ? *symbol->value : undefined;
        const size_t name_pad = name.size() < 20 ? 20 - name.size() : 0;
        const size_t file_pad = file.size() < 20 ? 20 - file.size() : 0;
        // "%04d": the zeros after the sign.
        char number[24];
        const uint32_t magnitude =
            symbol->line < 0 ? 0u - static_cast<uint32_t>(symbol->line) : static_cast<uint32_t>(symbol->line);
        char* number_start = number + 8;
        char* number_end = std::to_chars(number_start, number + sizeof number, magnitude).ptr;
        while (number_end - number_start < (symbol->line < 0 ? 3 : 4)) *--number_start = '0';
        if (symbol->line < 0) *--number_start = '-';
        const std::string_view digits(number_start, static_cast<size_t>(number_end - number_start));
        char* at = out.room(name.size() + name_pad + 2 + file_pad + file.size() + 1 + digits.size() + 4 +
                            value.size() + 1);
        at = put(at, name);
        at = std::fill_n(at, name_pad, ' ');
        *at++ = ' ';
        *at++ = '(';
        at = std::fill_n(at, file_pad, ' ');
        at = put(at, file);
        *at++ = ':';
        at = put(at, digits);
        at = put_literal(at, ") = ");
        at = put(at, value);
        *at++ = '\n';
        out.advance(at);
        for (auto ref = symbol->refs.rbegin(); ref != symbol->refs.rend(); ++ref) {
            if (ref->file != prefix_file) {
                prefix_file = ref->file;
                ref_prefix = "\t\tReferenced at ";
                ref_prefix += *ref->file;
                ref_prefix.push_back(':');
            }
            // "PREFIX" "LINE" " (0x" four hex digits ")\n".
            at = put(out.room(ref_prefix.size() + 32), ref_prefix);
            at = put_decimal(at, ref->line);
            at = put_literal(at, " (0x");
            std::memcpy(at, &HEX_PAIRS[2 * (ref->address >> 8 & 0xFF)], 2);
            std::memcpy(at + 2, &HEX_PAIRS[2 * (ref->address & 0xFF)], 2);
            at += 4;
            *at++ = ')';
            *at++ = '\n';
            out.advance(at);
        }
        if (out.size() >= PIECE) out.hand_over(write);
    }
    out.hand_over(write);
}

void symtab_print(SymTab* table, std::FILE* stream) {
    symtab_print(table, [stream](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stream); });
}

bool program_write_sym(Program* image, const std::string& first_name, OutputTarget* target) {
    OutputFile out;
    const std::string name =
        target && !target->sym_name.empty() ? target->sym_name : output_file_name(first_name, ".sym");
    if (!output_begin(out, *image->diag, target, name)) return false;
    symtab_print(image->symtab, [&out](std::string_view piece) { output_write(out, piece); });
    return output_finish(out);
}
