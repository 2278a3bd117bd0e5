// Macros in the common syntax: NAME MACRO (or NAME: MACRO) ... ENDM (or MEND),
// called as NAME arg1,arg2. The body is kept as written; a call's expansion
// is handed to the reader line by line as lines of the file are, so that
// substitution, conditionals and further calls act on it. In the body \1 to
// \9 are the arguments, \0 their number and \@ a text of the expansion's own
// (its number after '_'); first-column labels are local to each expansion
// (NAME.number); MEXIT ends the expansion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "image/symtab.h"

// The source reader records definitions and hands out expansions
// (input/source.cpp); this module holds what does not depend on the reader.

// The labels a body defines in the first column, each once (a label made
// unique with \@ already is not among them).
std::vector<std::string> common_macro_labels(const std::string& body);

// The arguments of a call as the body receives them: split at commas; an
// argument in double quotes or in <...> may hold blanks and commas, and a
// character in single quotes may be a comma or ';'. Quoted arguments keep
// their quotes (quoted_inner holds the text between them), <...> loses its
// brackets; blanks around an argument are dropped.
struct MacroArgument {
    std::string text;
    bool quoted = false;
    std::string quoted_inner;
};
std::vector<MacroArgument> common_macro_arguments(std::string_view text);
// The expansion text of a call (number: the expansion's number). A quoted
// argument whose marker stands inside a string of the body in double quotes
// ("\1", "E: \1") gives the text between its quotes.
std::string common_macro_expand(const CommonMacro& macro, const std::vector<MacroArgument>& arguments, int number);
