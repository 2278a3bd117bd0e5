// The one-pass readers of numbers, registers and blanks against plain
// definitions of what they read, over every short word of an alphabet that
// holds each character the readers tell apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "encode/operand.h"
#include "syntax/parser.h"

namespace {

bool hex_letter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
char at(const std::string& s, size_t i) { return i < s.size() ? s[i] : '\0'; }

// A number by definition: first the base (a prefix, or a look along the word
// for a suffix or a hexadecimal letter), then the digits in that base.
bool number_by_definition(const std::string& s, size_t from, int32_t& out, size_t& end) {
    out = 0;
    size_t start = from;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) start++;
    const char c = at(s, start);
    if (start < s.size() && (c == '\'' || c == '"')) {
        if (start + 2 < s.size() && s[start + 1] != '\0' && s[start + 2] == c) {
            out = static_cast<unsigned char>(s[start + 1]);
            end = start + 3;
            return true;
        }
        return false;
    }
    uint32_t base = 10;
    bool negative = false, prefix = true;
    size_t i = start;
    if (c == '!') i++;
    else if (c == '$') base = 16, i++;
    else if (c == '-') negative = true, i++;
    else prefix = false;
    // A minus before a digit: the number after it, as it stands alone, negated;
    // before a hexadecimal letter, none.
    if (negative && digit(at(s, i))) {
        int32_t magnitude = 0;
        if (!number_by_definition(s, i, magnitude, end)) return false;
        out = static_cast<int32_t>(0u - static_cast<uint32_t>(magnitude));
        return true;
    }
    if (negative && hex_letter(at(s, i))) return false;
    if (!prefix) {
        bool hex_seen = false;
        // A word that starts with a letter is a name where a '$' goes on with it.
        const bool letter_first = !digit(c);
        auto name_char = [&](char x) { return is_ident_char(x) || (letter_first && x == '$'); };
        for (size_t j = i; j < s.size(); j++) {
            const char d = s[j];
            if (d == ' ' || d == '\t') break;
            if (d == 't' || d == 'T') {
                if (hex_seen || name_char(at(s, j + 1))) return false;
                base = 10;
                break;
            }
            if (d == 'h' || d == 'H') {
                if (name_char(at(s, j + 1))) return false;
                base = 16;
                break;
            }
            if (hex_letter(d)) {
                hex_seen = true;
                base = 16;
                continue;
            }
            if (digit(d)) continue;
            if (name_char(d)) return false;
            break;
        }
    }
    uint32_t value = 0;
    for (; i < s.size(); i++) {
        const char d = s[i];
        uint32_t worth;
        if (digit(d)) worth = static_cast<uint32_t>(d - '0');
        else if (hex_letter(d)) worth = static_cast<uint32_t>(ascii_upper(d) - 'A' + 10);
        else {
            if (d == 'h' || d == 'H' || d == 't' || d == 'T') i++;
            break;
        }
        value = value * base + worth;
    }
    if (i == start) return false;
    out = static_cast<int32_t>(negative ? 0u - value : value);
    end = i;
    return true;
}

// Every word of up to `length` characters of the alphabet, each after `lead`.
template <typename Check>
void for_each_word(const std::string& alphabet, size_t length, const std::string& lead, Check&& check) {
    std::vector<size_t> digits;
    for (size_t n = 0; n <= length; n++) {
        digits.assign(n, 0);
        for (;;) {
            std::string word = lead;
            for (size_t d : digits) word.push_back(alphabet[d]);
            check(word);
            size_t k = 0;
            while (k < n && ++digits[k] == alphabet.size()) digits[k++] = 0;
            if (k == n) break;
        }
    }
}

// eat_number over the whole word agrees with the definition: whether a
// number is read, its value, and where the reading ends.
::testing::AssertionResult reads_as_defined(Parser& parser, const std::string& word) {
    int32_t expected = 0;
    size_t expected_end = 0;
    const bool expected_ok = number_by_definition(word, 0, expected, expected_end);
    parser.buf = word;
    parser.ptr = 0;
    int32_t value = 12345;
    const bool ok = eat_number(&parser, value);
    if (ok != expected_ok || value != expected || (ok && parser.ptr != expected_end))
        return ::testing::AssertionFailure() << '"' << word << "\": read " << ok << " value " << value << " end "
                                             << parser.ptr << ", defined " << expected_ok << " value " << expected
                                             << " end " << expected_end;
    return ::testing::AssertionSuccess();
}

TEST(ReaderDefinitions, NumbersOfEveryShortWord) {
    // Digits, hexadecimal letters, the suffixes, other word characters, the
    // prefixes, quotes, blanks, ends of operands and a NUL.
    const std::string alphabet = std::string("0289aFhHtTgZ_.!$-'\" \t,+") + '\0';
    auto parser = parser_new(nullptr);
    size_t words = 0;
    for (const std::string lead : {"", "  ", "\t"}) {
        for_each_word(alphabet, 4, lead, [&](const std::string& word) {
            if (::testing::Test::HasFailure()) return;  // the first word that differs is enough
            words++;
            ASSERT_TRUE(reads_as_defined(*parser, word));
        });
    }
    EXPECT_GT(words, 0u);
}

TEST(ReaderDefinitions, LongNumbersWrapAsTheDefinitionDoes) {
    auto parser = parser_new(nullptr);
    for (const std::string word : {"99999999999", "FFFFFFFFFF1", "123456789012t", "$123456789AB", "-4294967297",
                                   "0FFFFFFFFFFh", "!1A", "$1x", "1a2b3c4d5e6f", "1234567890123h"}) {
        EXPECT_TRUE(reads_as_defined(*parser, word));
    }
}

struct NamedRegister {
    const char* name;
    int code;
};

// A register by definition: the word at the position (after blanks) equals a
// name of the set in any letter case.
bool register_by_definition(const std::string& s, const std::vector<NamedRegister>& set, int& out, size_t& end) {
    size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) start++;
    size_t stop = start;
    while (stop < s.size() && is_ident_char(s[stop])) stop++;
    for (const NamedRegister& reg : set) {
        const std::string name = reg.name;
        if (stop - start != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size(); i++) same = same && ascii_upper(s[start + i]) == name[i];
        if (same) {
            out = reg.code;
            end = stop;
            return true;
        }
    }
    return false;
}

TEST(ReaderDefinitions, RegistersOfEveryShortWord) {
    const std::vector<NamedRegister> a{{"A", REG_A}}, b{{"B", REG_B}}, ccr{{"CCR", REG_CCR}}, d{{"D", REG_D}},
        x{{"X", REG_X}}, y{{"Y", REG_Y}}, sp{{"SP", REG_SP}}, pc{{"PC", REG_PC}};
    auto join = [](std::initializer_list<std::vector<NamedRegister>> parts) {
        std::vector<NamedRegister> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Reader {
        const char* name;
        bool (*read)(Parser*, int&);
        std::vector<NamedRegister> set;
    };
    const std::vector<Reader> readers = {
        {"abdxysp", eat_abdxysp, join({a, b, d, x, y, sp, pc})},
        {"abcdxysp", eat_abcdxysp, join({a, b, ccr, d, x, y, sp, pc})},
        {"xysp", eat_xysp, join({x, y, sp, pc})},
        {"dxys", eat_dxys, join({d, x, y, sp})},
        {"abd", eat_abd, join({a, b, d})},
        {"abc", eat_abc, join({a, b, ccr})},
    };
    const std::string alphabet = "aBcCdxYsPpRr1_. ,+";
    auto parser = parser_new(nullptr);
    for (const Reader& reader : readers) {
        for (const std::string lead : {"", " \t"}) {
            for_each_word(alphabet, 4, lead, [&](const std::string& word) {
                if (::testing::Test::HasFailure()) return;
                int expected = -1;
                size_t expected_end = 0;
                const bool expected_ok = register_by_definition(word, reader.set, expected, expected_end);
                parser->buf = word;
                parser->ptr = 0;
                int code = -1;
                const bool ok = reader.read(parser.get(), code);
                ASSERT_EQ(ok, expected_ok) << reader.name << " \"" << word << '"';
                ASSERT_EQ(code, expected) << reader.name << " \"" << word << '"';
                if (ok) {
                    ASSERT_EQ(parser->ptr, expected_end) << reader.name << " \"" << word << '"';
                }
            });
        }
    }
}

TEST(ReaderDefinitions, BlanksOfEveryMixUpToTwelve) {
    // Spaces and tabs in every order, then a word or the end: runs longer than
    // eight, and runs that end near the end of the line.
    auto parser = parser_new(nullptr);
    for (size_t n = 0; n <= 12; n++) {
        for (uint32_t mask = 0; mask < (1u << n); mask++) {
            std::string blanks;
            for (size_t i = 0; i < n; i++) blanks.push_back((mask >> i) & 1 ? '\t' : ' ');
            for (const std::string tail : {"", "x", "x  ", ";", "\n"}) {
                for (const size_t from : {size_t{0}, size_t{1}}) {
                    if (from > n) continue;
                    parser->buf = blanks + tail;
                    parser->ptr = from;
                    skip_space(parser.get());
                    ASSERT_EQ(parser->ptr, n) << n << ' ' << mask << " \"" << tail << '"';
                }
            }
        }
    }
}

}  // namespace
