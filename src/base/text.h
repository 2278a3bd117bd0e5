// Character classes, the blanks and words of a line, and ASCII case folding
// shared by the reader, substitution, macros and the scanner. A leaf: it
// includes nothing of ours.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Word characters: ASCII letters, digits, '_' and '.'. Labels, mnemonics,
// keywords, register names and symbol names are runs of them.
inline constexpr std::array<bool, 256> IDENT_CHAR_TABLE = [] {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; c++) table[c] = true;
    for (int c = 'A'; c <= 'Z'; c++) table[c] = true;
    for (int c = '0'; c <= '9'; c++) table[c] = true;
    table['_'] = true;
    table['.'] = true;
    return table;
}();

// A char, an unsigned char or EOF; bytes outside ASCII are no word characters.
inline bool is_ident_char(int c) { return IDENT_CHAR_TABLE[static_cast<unsigned char>(c)]; }

// A name goes on with word characters and '$' (UserRsrv$80, lbl$): the '$'
// belongs to it only after its first character, since a '$' in front of a
// word starts a hexadecimal number ($FF).
inline constexpr std::array<bool, 256> NAME_CONTINUE_TABLE = [] {
    std::array<bool, 256> table = IDENT_CHAR_TABLE;
    table['$'] = true;
    return table;
}();
inline bool continues_name(int c) { return NAME_CONTINUE_TABLE[static_cast<unsigned char>(c)]; }
// The end of the name that starts at `from` of text[0, size) with a word
// character: from itself when none starts there.
inline size_t name_end(const char* text, size_t size, size_t from) {
    if (from >= size || !is_ident_char(text[from])) return from;
    from++;
    while (from < size && continues_name(text[from])) from++;
    return from;
}

// The end of the blanks (spaces and tabs) at i of text[0, size): runs of
// spaces are measured eight bytes at a time, since lines are indented with them.
inline size_t blanks_end(const char* text, size_t size, size_t i) {
    constexpr uint64_t SPACES = 0x2020202020202020ull;
    for (;;) {
        if constexpr (std::endian::native == std::endian::little) {
            while (i + 8 <= size) {
                uint64_t word;
                std::memcpy(&word, text + i, 8);
                const uint64_t differ = word ^ SPACES;
                if (differ != 0) {
                    i += static_cast<size_t>(std::countr_zero(differ)) / 8;
                    break;
                }
                i += 8;
            }
        }
        while (i < size && text[i] == ' ') i++;
        if (i < size && text[i] == '\t') {
            i++;
            continue;
        }
        return i;
    }
}

// The blanks and words of a line, for the reader and the macros.
namespace line_scan {
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline size_t skip_blanks(std::string_view text, size_t at) { return blanks_end(text.data(), text.size(), at); }
inline size_t skip_word(std::string_view text, size_t at) {
    while (at < text.size() && is_ident_char(text[at])) at++;
    return at;
}
// Only blanks, a comment or the line's end follow `at`.
inline bool rest_is_empty(std::string_view text, size_t at) {
    at = skip_blanks(text, at);
    return at >= text.size() || text[at] == ';' || text[at] == '\n' || text[at] == '\r';
}
}  // namespace line_scan

// ASCII case folding, as the C locale does it.
inline constexpr char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text in ASCII upper case.
inline std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}
inline constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// The text in ASCII lower case.
inline std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

// a and b are equal in any ASCII letter case.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

// The high bit of each byte of x that is zero, and no other bit: exact, with
// no carry from one byte into the next.
inline constexpr uint64_t zero_bytes(uint64_t x) {
    constexpr uint64_t LOW7 = 0x7f7f7f7f7f7f7f7full;
    return ~(((x & LOW7) + LOW7) | x | LOW7);
}

// a and b hold the same bytes. Compared eight bytes at a time in line: the
// names compared on every statement (file names, symbol names) are short,
// and a library call costs more than the comparison.
inline bool same_bytes(std::string_view a, std::string_view b) {
    const size_t size = a.size();
    if (size != b.size()) return false;
    auto word_at = [](const char* p) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        return word;
    };
    if (size < 8) {
        for (size_t i = 0; i < size; i++)
            if (a[i] != b[i]) return false;
        return true;
    }
    // Whole words, then the last eight bytes (which may overlap the last word);
    // up to 16 bytes, the two at once.
    if (size <= 16)
        return ((word_at(a.data()) ^ word_at(b.data())) | (word_at(a.data() + size - 8) ^ word_at(b.data() + size - 8))) == 0;
    for (size_t i = 0; i + 8 < size; i += 8)
        if (word_at(a.data() + i) != word_at(b.data() + i)) return false;
    return word_at(a.data() + size - 8) == word_at(b.data() + size - 8);
}
