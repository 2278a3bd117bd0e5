// Substitution of equ names and macro calls: fixed cases, and a randomized
// comparison of symtab_substitute with a direct model of the rule (every
// symbol, newest first, over the whole buffer).
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "image/symtab.h"
#include "app/driver.h"
#include "expand/substitute.h"
#include "test_substitute_fixture.h"

namespace {

// ---- the direct model ----------------------------------------------------

bool model_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// ---- the model of the names replaced inside strings ------------------------

bool model_blank(char c) { return c == ' ' || c == '\t'; }

// Where fcc's text opens on a line (after a label, an indented "word:" and
// the word fcc), or npos.
size_t model_fcc_open(const std::string& line) {
    size_t at = 0;
    while (at < line.size() && model_word(line[at])) at++;
    if (at < line.size() && line[at] == ':') at++;
    while (at < line.size() && model_blank(line[at])) at++;
    size_t word = at;
    while (word < line.size() && model_word(line[word])) word++;
    if (at > 0 && word > at && word < line.size() && line[word] == ':') {
        at = word + 1;
        while (at < line.size() && model_blank(line[at])) at++;
    }
    if (line.size() - at <= 4 || !model_blank(line[at + 3])) return std::string::npos;
    std::string word3 = line.substr(at, 3);
    for (char& c : word3) c = static_cast<char>(c | 0x20);
    if (word3 != "fcc") return std::string::npos;
    at += 3;
    while (at < line.size() && model_blank(line[at])) at++;
    return at < line.size() ? at : std::string::npos;
}

// The word runs inside the strings of text (up to its first ';' or newline
// when first_line_only, a macro call): between a quote and the next of its kind on the line, or
// fcc's delimiters, before a ';' that no string holds.
std::vector<std::string> model_string_words(const std::string& text, bool first_line_only) {
    std::vector<std::string> words;
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (first_line_only && (c == ';' || c == '\n')) break;  // a macro call ends there
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(line);
    for (const std::string& l : lines) {
        if (!l.empty() && l[0] == '*') continue;  // a comment line
        const size_t fcc = model_fcc_open(l);
        for (size_t at = 0; at < l.size(); at++) {
            if (l[at] == ';') break;
            if (l[at] != '"' && l[at] != '\'' && at != fcc) continue;
            const size_t close = l.find(l[at], at + 1);
            if (close == std::string::npos) continue;
            // Whole words of the line only: a word delimiter joins the words at either end.
            std::string word;
            size_t start = 0;
            // A '$' goes on with a word; one that closes the string after a word
            // goes on with it as the line reads it, which leaves no word inside.
            for (size_t i = at + 1; i <= close; i++) {
                if (i < close && (model_word(l[i]) || (!word.empty() && l[i] == '$'))) {
                    if (word.empty()) start = i;
                    word.push_back(l[i]);
                } else if (!word.empty()) {
                    // A word after '$'s that follow a word character goes on from that name.
                    size_t before = start;
                    while (before > 0 && l[before - 1] == '$') before--;
                    const bool inside = before < start && before > 0 && model_word(l[before - 1]);
                    if (!inside && !model_word(l[start - 1]) && !model_word(l[i]) && l[i] != '$') words.push_back(word);
                    word.clear();
                }
            }
            at = close;
        }
        if (first_line_only) break;
    }
    return words;
}

// The equs of serial in (above, below) named inside the strings of a round's text.
void model_note(const SymTab& table, const std::string& text, uint64_t below, int64_t above, bool first_line_only,
                std::set<std::string>& names) {
    for (const std::string& word : model_string_words(text, first_line_only))
        for (const Symbol* symbol : table.symbols)
            if (symbol->kind == SYM_EQU && symbol->name == word && symbol->serial < below &&
                static_cast<int64_t>(symbol->serial) > above)
                names.insert(word);
}

// The text a round of the rule starts from: the line, or an expansion.
struct ModelRound {
    std::string text;
    uint64_t level = UINT64_MAX;
};

// The tokens strtok would give for text and delimiters.
std::vector<std::string> model_strtok(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text) {
        if (delimiters.find(c) != std::string::npos) {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token.push_back(c);
        }
    }
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

bool model_symbol(const SymTab& table, const Symbol& symbol, std::string& buf, int& expansions, int& counter,
                  ModelRound& round, std::set<std::string>& in_strings) {
    if (symbol.kind != SYM_EQU && symbol.kind != SYM_MACRO) return true;
    const std::string& name = symbol.name;
    const std::string value = symbol.value.value_or("");
    size_t from = 0;
    for (;;) {
        size_t at = buf.find(name, from);
        if (at == std::string::npos) return true;
        // An equ's name goes on over '$'s after its first character; a macro
        // is called right before a '$'.
        const bool equ = symbol.kind == SYM_EQU;
        size_t before = at;
        while (equ && before > 0 && buf[before - 1] == '$') before--;
        bool starts = before == 0 || !model_word(buf[before - 1]);
        const char next = at + name.size() == buf.size() ? '\0' : buf[at + name.size()];
        bool ends = next == '\0' || (!model_word(next) && !(equ && next == '$'));
        if (!starts || !ends) {
            from = at + 1;
            continue;
        }
        if (symbol.kind == SYM_EQU) {
            buf.replace(at, name.size(), value);
            from = at + value.size();
            continue;
        }
        for (size_t i = 0; i < at; i++)
            if (buf[i] != ' ' && buf[i] != '\t') return true;
        if (++expansions > SUBST_MAX_EXPANSIONS) return false;
        std::vector<std::string> cut = model_strtok(buf.substr(at), ";\n");
        std::string call = cut.empty() ? std::string() : cut[0];
        // strtok skips only leading delimiters: the call is the first token.
        if (call.size() > SUBST_MAX_TEXT) return false;
        std::vector<std::string> tokens = model_strtok(call, " \t");
        counter++;
        if (!tokens.empty()) tokens[0] = std::to_string(counter);
        model_note(table, round.text, round.level, static_cast<int64_t>(symbol.serial), true, in_strings);
        buf = value;
        for (size_t j = 0; j < tokens.size() && j < 10; j++) {
            std::string marker = "%" + std::to_string(j);
            size_t search = 0;
            while ((search = buf.find(marker, search)) != std::string::npos) {
                buf.replace(search, 2, tokens[j]);
                if (tokens[j].find(marker) != std::string::npos) search += tokens[j].size();
            }
            if (buf.size() > SUBST_MAX_TEXT) return false;
        }
        round = {buf, symbol.serial + 1};
        from = 0;
    }
}

// The whole rule; counter is the expansion counter to advance, in_strings
// the names of the equs it replaced inside strings.
bool model_substitute(const SymTab& table, std::string& buf, int& counter, std::set<std::string>& in_strings) {
    const int before = counter;
    int expansions = 0;
    in_strings.clear();
    ModelRound round{buf, UINT64_MAX};
    for (auto it = table.symbols.rbegin(); it != table.symbols.rend(); ++it) {
        if (!model_symbol(table, **it, buf, expansions, counter, round, in_strings)) {
            counter = before;
            return false;
        }
    }
    if (buf.size() > SUBST_MAX_TEXT) {
        counter = before;
        return false;
    }
    model_note(table, round.text, round.level, -1, false, in_strings);
    return true;
}
bool model_substitute(const SymTab& table, std::string& buf, int& counter) {
    std::set<std::string> in_strings;
    return model_substitute(table, buf, counter, in_strings);
}

std::set<std::string> names_replaced_in_strings(const SymTab& table) {
    std::set<std::string> names;
    for (const Symbol* symbol : table.replaced_in_strings) names.insert(symbol->name);
    return names;
}

// ---- fixtures --------------------------------------------------------------

using Substitute = SubstituteTest;

struct Case {
    const char* what;
    std::vector<Def> defs;  // oldest first
    std::string line;
    std::string expected;
    int expansions;  // how far expansion_count moves
};

TEST_F(Substitute, FixedCasesMatchTheRuleAndTheModel) {
    const std::vector<Case> cases = {
        {"whole words only, also in strings and comments", {{"SIZE", SYM_EQU, "16"}},
         " ldaa #SIZE+1 ; SIZE2 MY_SIZE a.SIZE size \"SIZE\" SIZE\n",
         " ldaa #16+1 ; SIZE2 MY_SIZE a.SIZE size \"16\" 16\n", 0},
        {"label position of a later equ", {{"N", SYM_EQU, "3"}}, "N equ 4\n", "3 equ 4\n", 0},
        {"value holding its own name is inserted once", {{"S", SYM_EQU, "\"S S\""}}, "fcc S,S\n",
         "fcc \"S S\",\"S S\"\n", 0},
        {"value rewritten by older symbols only", {{"A", SYM_EQU, "1"}, {"B", SYM_EQU, "A+C"}, {"C", SYM_EQU, "2"}},
         "B C\n", "1+C 2\n", 0},
        {"flags, labels and undefined names leave the text alone",
         {{"F", SYM_TRUE, ""}, {"L", SYM_LABEL, "4096"}, {"U", SYM_UNDEFINED, ""}}, "F L U\n", "F L U\n", 0},
        {"arguments split at blanks and tabs", {{"M", SYM_MACRO, "x %1 %2 %3\n"}}, "  M a\tb ; c\nmore\n",
         "x a b %3\n", 1},
        {"a,b is one argument", {{"M", SYM_MACRO, "[%0|%1]\n"}},
         "M a,b\n", "[1|a,b]\n", 1},
        {"comma straight after the name: that argument is lost", {{"M", SYM_MACRO, "[%0|%1]\n"}}, "M,a b\n",
         "[1|b]\n", 1},
        {"label in front, or name as operand: no call", {{"M", SYM_MACRO, "body\n"}}, "start M\n", "start M\n", 0},
        {"%12 is argument 1 then 2", {{"M", SYM_MACRO, "%12\n"}}, "M x\n", "x2\n", 1},
        {"argument that is a later marker", {{"M", SYM_MACRO, "%1\n"}}, "M %2 x\n", "x\n", 1},
        {"argument holding its own marker does not loop", {{"M", SYM_MACRO, "<%1>\n"}}, "M a%1b\n", "<a%1b>\n",
         1},
        {"argument ending in % takes the following digits", {{"M", SYM_MACRO, "%111z\n"}}, "M q%\n", "qqq%z\n",
         1},
        {"equ older than the macro rewrites the body, newer only the arguments",
         {{"OLD", SYM_EQU, "1"}, {"M", SYM_MACRO, "OLD NEW %1\n"}, {"NEW", SYM_EQU, "2"}}, "M NEW\n",
         "1 NEW 2\n", 1},
        {"older macro starting the body expands, dropping the rest",
         {{"INNER", SYM_MACRO, "in %1\n"}, {"OUTER", SYM_MACRO, "INNER %1\nsecond\n"}}, "OUTER z\n", "in z\n", 2},
        {"newer macro inside a body is left alone",
         {{"OUTER", SYM_MACRO, "INNER %1\n"}, {"INNER", SYM_MACRO, "in\n"}}, "OUTER z\n", "INNER z\n", 1},
        {"equ value that starts with an older macro calls it",
         {{"M", SYM_MACRO, "m%0 %1\n"}, {"E", SYM_EQU, "M"}}, "E arg\n", "m1 arg\n", 1},
        {"empty equ value lets the next word be the call",
         {{"M", SYM_MACRO, "m %1\n"}, {"E", SYM_EQU, ""}}, "E  M q\n", "m q\n", 1},
        {"macro name with other characters", {{"m+x", SYM_MACRO, "odd %1\n"}}, " m+x 5\n", "odd 5\n", 1},
        {"more than ten tokens and tokens over 99 characters",
         {{"M", SYM_MACRO, "%9 %1\n"}}, "M " + std::string(150, 'a') + " 2 3 4 5 6 7 8 9 10 11\n",
         "9 " + std::string(150, 'a') + "\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = table_of(c.defs);
        std::string buf = c.line;
        ASSERT_TRUE(symtab_substitute(table.get(), buf));
        EXPECT_EQ(buf, c.expected);
        EXPECT_EQ(table->expansion_count, c.expansions);
        std::string model = c.line;
        int counter = 0;
        ASSERT_TRUE(model_substitute(*table, model, counter));
        EXPECT_EQ(model, c.expected);
    }
}

TEST_F(Substitute, NamesReplacedInsideStringsAreListedOnce) {
    struct StringCase {
        const char* what;
        std::vector<Def> defs;
        std::string line;
        std::vector<std::string> names;  // in the order found
    };
    const std::vector<Def> equs = {{"START", SYM_EQU, "1"}, {"CR", SYM_EQU, "13"}, {"LF", SYM_EQU, "10"}};
    const std::vector<StringCase> cases = {
        {"two names, one twice", equs, " fcc \"CR LF CR\"\n", {"CR", "LF"}},
        {"single quotes, and names outside", equs, " fcb START,'START',CR\n", {"START"}},
        {"fcc delimiters, behind a label", equs, "msg: fcc /START;CR/ ; LF\n", {"START", "CR"}},
        {"a quote that does not close, and the comment", equs, " ldaa #'CR ; \"LF\"\n", {}},
        {"quotes around names outside", equs, " fcb '\"',START,'\"'\n", {}},
        {"a word delimiter joins the words at its ends", equs, " fcc xCR LF STARTx\n", {"LF"}},
        {"no fcc: the slashes are no quotes", equs, " fcb /CR/\n", {}},
        {"a comment line with '*' first holds no string", equs, "* don't touch START's value\n", {}},
        {"a value's string is not counted", {{"CR", SYM_EQU, "13"}, {"S", SYM_EQU, "\"CR\""}}, " fcc S\n", {}},
        {"call of a macro older than the name: replaced before the call",
         {{"M", SYM_MACRO, " fcc %1\n"}, {"CR", SYM_EQU, "13"}}, " M \"CR\" ; \"CR\"\n", {"CR"}},
        {"name older than the macro: replaced in the expansion, where the body uses it",
         {{"CR", SYM_EQU, "13"}, {"M", SYM_MACRO, " fcc %1\n fcc \"%2\"\n"}}, " M \"CR\" LF\n", {"CR"}},
        {"an argument the body drops", {{"CR", SYM_EQU, "13"}, {"M", SYM_MACRO, " nop\n"}}, " M \"CR\"\n", {}},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = table_of(c.defs);
        std::string buf = c.line;
        ASSERT_TRUE(symtab_substitute(table.get(), buf));
        std::vector<std::string> names;
        for (const Symbol* symbol : table->replaced_in_strings) names.push_back(symbol->name);
        EXPECT_EQ(names, c.names) << buf;
        std::string model = c.line;
        int counter = 0;
        std::set<std::string> model_names;
        ASSERT_TRUE(model_substitute(*table, model, counter, model_names));
        EXPECT_EQ(model_names, std::set<std::string>(c.names.begin(), c.names.end()));
    }
}

TEST_F(Substitute, LongTextsAreNotCut) {
    auto table = table_of({{"W", SYM_EQU, std::string(600, 'w')}});
    std::string buf = "W W W\n";
    ASSERT_TRUE(symtab_substitute(table.get(), buf));
    EXPECT_EQ(buf, std::string(600, 'w') + " " + std::string(600, 'w') + " " + std::string(600, 'w') + "\n");
}

TEST_F(Substitute, EndlessExpansionIsStoppedAndLeavesTheCounter) {
    const std::vector<std::vector<Def>> endless = {
        {{"M", SYM_MACRO, "M\n"}},                        // starts with its own name
        {{"M", SYM_MACRO, "M %0\nnop\n"}},                // each round differs
        {{"M", SYM_MACRO, "%1 %1 %1 %1 %1 %1 %1 %1\n"}},  // grows past the bound
        {{"E", SYM_EQU, std::string(300000, 'x')}},       // one line past the bound
    };
    for (const auto& defs : endless) {
        auto table = table_of(defs);
        table->expansion_count = 5;
        std::string buf = defs[0].kind == SYM_MACRO ? "M " + std::string(200000, 'y') + "\n" : "E E E E\n";
        EXPECT_FALSE(symtab_substitute(table.get(), buf)) << defs[0].value.substr(0, 20);
        EXPECT_EQ(table->expansion_count, 5);
    }
    // A macro that calls an older one a bounded number of times is fine.
    auto table = table_of({{"A", SYM_MACRO, "a\n"}, {"B", SYM_MACRO, "A\n"}, {"C", SYM_MACRO, "B\n"}});
    table->expansion_count = 5;
    std::string buf = "C\n";
    EXPECT_TRUE(symtab_substitute(table.get(), buf));
    EXPECT_EQ(buf, "a\n");
    EXPECT_EQ(table->expansion_count, 5 + 3);
}

TEST_F(Substitute, IndexFollowsRedefinitions) {
    auto table = table_of({{"X", SYM_EQU, "1"}, {"Y", SYM_MACRO, "y\n"}});
    symtab_add(table.get(), "X", std::string("100"), SYM_LABEL, 2, std::string("t.asm"));
    symtab_add(table.get(), "Y", std::string("7"), SYM_EQU, 3, std::string("t.asm"));
    std::string buf = "Y X\n";
    ASSERT_TRUE(symtab_substitute(table.get(), buf));
    EXPECT_EQ(buf, "7 X\n");
    // A name first only used, defined later by equ, still counts as the older symbol.
    auto late = symtab_new(diagnostics);
    symtab_reference(late.get(), "LATE", 0, REF_WORD, 1, "t.asm");
    symtab_add(late.get(), "USE", std::string("LATE+1"), SYM_EQU, 2, std::string("t.asm"));
    symtab_add(late.get(), "LATE", std::string("9"), SYM_EQU, 3, std::string("t.asm"));
    buf = "USE\n";
    ASSERT_TRUE(symtab_substitute(late.get(), buf));
    EXPECT_EQ(buf, "9+1\n");
}

// ---- randomized comparison ---------------------------------------------

#ifndef STATS
#define STATS(...)
#endif

struct Generator {
    std::mt19937 rng;
    explicit Generator(unsigned seed) : rng(seed) {}

    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }

    // Names that are prefixes and parts of each other.
    const std::vector<std::string> words = {"A", "AB", "ABC", "B", "BA", "A.B", "x", "x1", "_x", "M", "MM", "M2",
                                            "0", "N.", "ab", "C", "A$", "A$B", "x$1", "B$$C"};
    const std::vector<std::string> odd = {"m+", "m+x", "A,B", "%1", "a;b", "@", "x-A", "M;", "A+"};
    const std::vector<std::string> glue = {" ", " ", "\t", "+", ",", "\"", "'", ";", "%", "-", "#", "$", "(", ")",
                                           "\x01", "\xe9"};

    std::string fragment(bool with_newlines) {
        std::string text;
        size_t parts = below(7);
        for (size_t i = 0; i < parts; i++) {
            size_t what = below(10);
            if (what < 4)
                text += pick(words);
            else if (what < 5)
                text += pick(odd);
            else if (what < 7)
                text += "%" + std::to_string(below(10));
            else if (what < 8 && with_newlines)
                text += "\n";
            else
                text += pick(glue);
        }
        return text;
    }

    std::string body() {
        std::string text;
        size_t lines = 1 + below(3);
        for (size_t i = 0; i < lines; i++) {
            if (chance(50)) text += chance(50) ? pick(words) : pick(odd);
            text += fragment(false) + "\n";
        }
        return text;
    }

    std::string line() {
        std::string text(below(3), chance(50) ? ' ' : '\t');
        if (chance(15)) {
            // An fcc line, its text in a delimiter of any kind.
            if (chance(30)) text += pick(words) + (chance(50) ? ":" : "") + " ";
            text += chance(50) ? "fcc " : "FCC\t";
            const std::string delimiter = chance(50) ? "/" : pick(glue);
            return text + delimiter + fragment(false) + delimiter + fragment(false) + "\n";
        }
        if (chance(60)) text += chance(70) ? pick(words) : pick(odd);
        size_t args = below(4);
        for (size_t i = 0; i < args; i++) text += (chance(80) ? " " : "\t") + fragment(false);
        if (chance(20)) text += " ; " + fragment(false);
        if (chance(20)) text += "\n" + fragment(false);
        if (chance(90)) text += "\n";
        return text;
    }
};

TEST_F(Substitute, AgreesWithTheDirectRuleOnRandomTables) {
    int in_strings_seen = 0;  // lines with a name replaced inside a string
    for (unsigned seed = 1; seed <= 4000; seed++) {
        Generator gen(seed);
        auto table = symtab_new(diagnostics);
        size_t symbols = 1 + gen.below(12);
        for (size_t i = 0; i < symbols; i++) {
            size_t kind = gen.below(10);
            std::string name;
            if (kind < 4) {
                symtab_add(table.get(), gen.pick(gen.words), gen.fragment(false), SYM_EQU, 1, std::string("t"));
            } else if (kind < 8) {
                name = gen.chance(70) ? gen.pick(gen.words) : gen.pick(gen.odd);
                symtab_add(table.get(), name, gen.body(), SYM_MACRO, 1, std::string("t"));
            } else if (kind < 9) {
                symtab_add(table.get(), gen.pick(gen.words), std::string("4096"), SYM_LABEL, 1, std::string("t"));
            } else {
                symtab_reference(table.get(), gen.pick(gen.words), 0, REF_BYTE, 1, "t");
            }
        }
        // Now and then a name the index cannot follow sends the table down the direct path.
        if (gen.chance(10)) symtab_add(table.get(), "@equ", std::string("q"), SYM_EQU, 1, std::string("t"));
        for (int n = 0; n < 12; n++) {
            std::string line = gen.line();
            std::string fast = line;
            std::string model = line;
            table->expansion_count = 10;
            int counter = 10;
            std::set<std::string> model_in_strings;
            bool fast_done = symtab_substitute(table.get(), fast);
            bool model_done = model_substitute(*table, model, counter, model_in_strings);
            ASSERT_EQ(fast_done, model_done) << "seed " << seed << " line [" << line << "]";
            ASSERT_EQ(table->expansion_count, counter) << "seed " << seed << " line [" << line << "]";
            if (fast_done) {
                ASSERT_EQ(fast, model) << "seed " << seed << " line [" << line << "]";
                ASSERT_EQ(names_replaced_in_strings(*table), model_in_strings)
                    << "seed " << seed << " line [" << line << "]";
                in_strings_seen += !model_in_strings.empty();
            }
            STATS(line, fast, fast_done, counter - 10);
        }
    }
    // The lines put names inside strings often enough for the comparison to mean something.
    EXPECT_GT(in_strings_seen, 200) << in_strings_seen;
}

}  // namespace
