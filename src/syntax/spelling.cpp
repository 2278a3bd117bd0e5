// Spelling suggestions for an unknown statement word.
#include "syntax/spelling.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "image/symtab.h"
#include "tables/directives.h"
#include "tables/opcode_tables.h"

int edit_distance_within_two(std::string_view a, std::string_view b, bool ignore_case) {
    constexpr int FAR = 3;
    if (a.size() > b.size() + 2 || b.size() > a.size() + 2) return FAR;
    auto same = [&](char x, char y) { return ignore_case ? ascii_upper(x) == ascii_upper(y) : x == y; };
    // The rows of the distance table hold only the band |i - j| <= 2 (the
    // rest is FAR): cell j of row i at k = j - i + 2.
    using Band = std::array<int, 5>;
    const long m = static_cast<long>(a.size()), n = static_cast<long>(b.size());
    Band before{}, previous{}, row{};
    before.fill(FAR);
    previous.fill(FAR);
    for (long j = 0; j <= std::min(n, 2L); j++) previous[static_cast<size_t>(j + 2)] = static_cast<int>(j);
    for (long i = 1; i <= m; i++) {
        row.fill(FAR);
        int best = FAR;
        for (size_t k = 0; k < 5; k++) {
            const long j = i + static_cast<long>(k) - 2;
            if (j < 0 || j > n) continue;
            int d = FAR;
            if (j == 0) {
                d = static_cast<int>(i);
            } else {
                const char x = a[static_cast<size_t>(i - 1)], y = b[static_cast<size_t>(j - 1)];
                if (k < 4) d = std::min(d, previous[k + 1] + 1);
                if (k > 0) d = std::min(d, row[k - 1] + 1);
                d = std::min(d, previous[k] + (same(x, y) ? 0 : 1));
                if (i > 1 && j > 1 && same(x, b[static_cast<size_t>(j - 2)]) && same(a[static_cast<size_t>(i - 2)], y))
                    d = std::min(d, before[k] + 1);
            }
            row[k] = std::min(d, FAR);
            best = std::min(best, row[k]);
        }
        if (best >= FAR) return FAR;
        before = previous;
        previous = row;
    }
    return previous[static_cast<size_t>(n - m + 2)];
}

namespace {
constexpr size_t NAMED_MAX = 3;  // suggestions named at most

// The run's macros defined since the last question: both kinds.
void learn_macros(const SymTab* table, SpellingMemory& memory) {
    if (memory.table != table) {
        memory = SpellingMemory{};
        memory.table = table;
    }
    for (; memory.symbols_seen < table->symbols.size(); memory.symbols_seen++) {
        const Symbol* symbol = table->symbols[memory.symbols_seen];
        if (symbol && symbol->kind == SYM_MACRO && !symbol->name.empty()) memory.macros.push_back(symbol->name);
    }
}
}  // namespace

namespace {
std::string nearest_words(std::string_view word, const SymTab* table, SpellingMemory& memory, Cpu cpu);
constexpr size_t ANSWERS_MAX = 4096;  // answers kept at most (then forgotten)
}  // namespace

std::string spelling_suggestion(std::string_view word, const SymTab* table, SpellingMemory& memory, Cpu cpu) {
    if (table) learn_macros(table, memory);
    const size_t common = table ? table->common_macros.size() : 0;
    if (memory.answered_macros != memory.macros.size() || memory.answered_common_macros != common ||
        memory.answered_cpu != cpu || memory.answers.size() >= ANSWERS_MAX) {
        memory.answers.clear();
        memory.answered_macros = memory.macros.size();
        memory.answered_common_macros = common;
        memory.answered_cpu = cpu;
    }
    const auto known = memory.answers.find(std::string(word));
    if (known != memory.answers.end()) return known->second;
    std::string answer = nearest_words(word, table, memory, cpu);
    memory.answers.emplace(std::string(word), answer);
    return answer;
}

namespace {
std::string nearest_words(std::string_view word, const SymTab* table, SpellingMemory& memory, Cpu cpu) {
    if (cpu == Cpu::HCS12 && is_s12x_instruction(mnemonic_lookup(word.data(), word.size(), Cpu::S12X)))
        return " (an S12X instruction: CPU S12X or --cpu=s12x)";
    // A CPU directive naming no CPU.
    if (same_ignoring_case(word, "cpu")) return " (the CPU directive takes S12X or HCS12)";
    // Two edits turn most short words into some mnemonic: a short word is
    // told only the words one edit away.
    int best = word.size() <= 4 ? 1 : 2;
    std::vector<std::string> nearest;
    auto consider = [&](std::string_view candidate, bool ignore_case) {
        const int distance = edit_distance_within_two(word, candidate, ignore_case);
        if (distance == 0 || distance > best) return;
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        std::string name = ignore_case ? lower_case(candidate) : std::string(candidate);
        if (std::find(nearest.begin(), nearest.end(), name) == nearest.end()) nearest.push_back(std::move(name));
    };
    for (const MnemonicEntry& entry : mnemonic_table) consider(entry.name, true);
    if (cpu == Cpu::S12X)
        for (const MnemonicEntry& entry : s12x_mnemonic_table) consider(entry.name, true);
    for (const DirectiveWord& directive : directive_words()) consider(directive.word, true);
    if (table) {
        learn_macros(table, memory);
        for (const std::string& name : memory.macros) {
            if (memory.comparisons_left == 0) break;
            memory.comparisons_left--;
            consider(name, false);
        }
        for (const auto& [name, macro] : table->common_macros) {
            if (memory.comparisons_left == 0) break;
            memory.comparisons_left--;
            consider(name, false);
        }
    }
    if (nearest.empty()) return "";
    std::sort(nearest.begin(), nearest.end());
    if (nearest.size() > NAMED_MAX) nearest.resize(NAMED_MAX);
    std::string text = " (did you mean ";
    for (size_t i = 0; i < nearest.size(); i++) {
        if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
        text += nearest[i];
    }
    return text + "?)";
}
}  // namespace
