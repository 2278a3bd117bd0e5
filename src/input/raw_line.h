// What the source reader reads off a physical line as written, before
// substitution rewrites it: the old Motorola trailing comment, and the label
// of an equ line, which substitution must leave as the author spelled it.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/text.h"

struct SymTab;

// Where the line's trailing comment in the old style starts: after a complete
// operand (or right after an instruction that takes none), blanks followed by
// '*' and directly by a letter (`orab #%11100000 *Define outputs`); after a
// directive that takes no operand (endif, else, MEXIT, ENDM, MACRO, EVEN) also
// '*' and a blank. The reader's directives may be written with '#'. The blanks
// in front are the position given; npos when the line has none. Quoted text,
// the text of fcc, parentheses and ';' comments are passed over, and a macro
// call keeps its line as it is. `2 * 3`, `2 *3` and `(2)*SIZE` stay products.
size_t old_comment_start(SymTab* table, std::string_view line);

// The length of the label at `from` of an equ line ("NAME equ ...",
// "NAME: equ ..."; from is 0 or where the leading blanks end), or 0 when the
// line is none.
inline size_t equ_label_length(std::string_view line, size_t from = 0);

inline size_t equ_label_length(std::string_view line, size_t from) {
    const char* text = line.data();
    const size_t size = line.size();
    const size_t label = name_end(text, size, from);
    if (label == from) return 0;
    size_t at = label;
    const bool colon = at < size && text[at] == ':';
    if (colon) at++;
    size_t keyword = at;
    while (keyword < size && (text[keyword] == ' ' || text[keyword] == '\t')) keyword++;
    if ((keyword == at && !colon) || size - keyword < 3) return 0;
    if ((text[keyword] | 0x20) != 'e' || (text[keyword + 1] | 0x20) != 'q' || (text[keyword + 2] | 0x20) != 'u')
        return 0;
    if (keyword + 3 < size && is_ident_char(text[keyword + 3])) return 0;
    return label - from;
}
