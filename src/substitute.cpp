// Placeholder substitution: leaves every line unchanged (replaced by the full step).
#include "SymTab.h"

int expansion_count = 0;

struct SubstIndex {};

bool symtab_substitute(SymTab*, std::string&) { return true; }
void symbol_substitute(const Symbol*, std::string&) {}
void text_replace(std::string& text, size_t at, size_t old_length, const std::string& replacement) {
    text.replace(at, old_length, replacement);
}
void symtab_subst_note(SymTab*, Symbol*) {}

SymTab::SymTab() = default;
SymTab::~SymTab() = default;
