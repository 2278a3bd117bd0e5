// Substitution of equ names and macro calls over one physical line, newest
// symbol first, with the index that lets a line cost time in its own length
// rather than in the number of symbols. The index is owned by the SymTab and
// told of every change of an equ or macro symbol.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "image/symtab.h"

// Bounds on the rewriting of one physical line: past them the expansion is
// taken as endless.
inline constexpr size_t SUBST_MAX_TEXT = size_t{1} << 20;
inline constexpr int SUBST_MAX_EXPANSIONS = 1000;

// Rewrites buf in place: every symbol's rule, newest symbol first. Returns false
// when the expansion does not terminate (more than SUBST_MAX_EXPANSIONS macro
// expansions, or a text longer than SUBST_MAX_TEXT); the table's
// expansion_count is then as before the call and buf is unspecified (the caller
// reports it and hands out nothing for the line).
bool symtab_substitute(SymTab* table, std::string& buf);
// How symtab_substitute_line left a line.
enum class LineSubst {
    SAME,       // as it was
    REWRITTEN,  // rewritten, with the newlines of the line and no others
    LINES,      // rewritten, perhaps with newlines of its own (a macro expanded or an equ value holds one)
    ENDLESS,    // the expansion does not terminate, as when symtab_substitute is false
};
// Readable bytes after a line (of any value) that let symtab_substitute_line
// scan it where it is rather than in a padded copy.
inline constexpr size_t SUBST_LINE_SLACK = 16;
// symtab_substitute of a line given as a view, into out (which must not hold
// the line): the result is in out unless ENDLESS. slack: SUBST_LINE_SLACK
// bytes after the line can be read.
LineSubst symtab_substitute_line(SymTab* table, std::string_view line, bool slack, std::string& out);
// After symtab_substitute_line or symtab_substitute: table->replaced_in_strings
// lists the equs whose names stood inside a string and were replaced: between
// a quote and the next one of its kind on the line, or between fcc's
// delimiters, outside the comment, in the line or in a macro's expansion that
// a round of substitution started from. An equ whose value put its name
// there is not counted.
// symtab_report_replaced_in_strings (image/symtab.h) reports them.
// True while no equ value holds a newline: a line then gains a newline from
// substitution only through a macro expansion (which counts in expansion_count).
bool symtab_values_one_line(const SymTab* table);
// One symbol's rule over the whole buffer, applied directly (the slow path);
// expansions counts the macro expansions of the line so far. False past the bounds.
bool symbol_substitute(SymTab* table, const Symbol* symbol, std::string& buf, int& expansions);
void text_replace(std::string& text, size_t at, size_t old_length, std::string_view replacement);
