// The preprocessor: numbers the physical lines its input reads
// (input/physical_lines.h), runs substitution, the $ directives and the word
// directives with the conditional stack, macro recording with label
// suffixing, macros in the common syntax (their recording and calls), and
// nested inclusion through a child Source. A line is looked at where it was
// read (the block has room after it for the scans of substitution) and
// written once, into the line handed out, as substituted; only a line that
// needs repair, spans two blocks, is recorded into a macro or substitutes
// into several lines goes through buf.
#include "input/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "base/diag.h"
#include "base/expr.h"
#include "base/text.h"
#include "expand/common_macro.h"
#include "expand/substitute.h"
#include "image/listing.h"
#include "image/symtab.h"
#include "input/include_search.h"
#include "input/raw_line.h"
#include "syntax/operand_parser.h"
#include "syntax/parser.h"
#include "tables/directives.h"
#include "tables/opcode_tables.h"

namespace {

// The listing the source's lines go to, or null.
inline Listing* source_listing(const Source* source) { return source->listing; }

// A line read in place is substituted where it stands.
static_assert(PHYSICAL_LINE_SLACK == SUBST_LINE_SLACK);
constexpr int32_t INCLUDE_DEPTH_MAX = 64;
// Stands in for each byte of a label that substitution must not see: no word
// character, and no byte the reader or substitution gives a meaning to.
constexpr char LABEL_KEPT = '\x01';

// White space as the C library's isspace sees it in the C locale.
inline bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The spaces and tabs that begin [text, text + size).
inline size_t leading_blanks(const char* text, size_t size) { return blanks_end(text, size, 0); }

// What the reader of physical lines needs of the source: its reports and the
// kept text of its input.
inline PhysicalContext physical_context(Source* source) {
    return {*source->symtab->diag, source->file, source->line_no,
            source->keeping ? &source->keeping->text : nullptr};
}

// The directive keyword at `at` (just after the '$'), in any letter case and
// followed by white space.
bool keyword_matches(std::string_view text, size_t at, std::string_view keyword) {
    if (text.size() - at <= keyword.size()) return false;
    return same_ignoring_case(text.substr(at, keyword.size()), keyword) && is_c_space(text[at + keyword.size()]);
}

// The directive's argument: the second token of the text at `at`, split at runs
// of the delimiters (the first token is the keyword). Every delimiter is a
// control character or a space, quote or the like (below 64).
bool directive_argument(std::string_view text, size_t at, std::string_view delimiters, std::string& argument) {
    uint64_t set = 0;
    for (char c : delimiters) set |= uint64_t{1} << static_cast<unsigned char>(c);
    auto delimiter = [&](size_t i) {
        const auto c = static_cast<unsigned char>(text[i]);
        return c < 64 && ((set >> c) & 1) != 0;
    };
    const size_t size = text.size();
    size_t start = at;
    while (start < size && !delimiter(start)) start++;
    while (start < size && delimiter(start)) start++;
    if (start == size) return false;
    size_t end = start;
    while (end < size && !delimiter(end)) end++;
    argument.assign(text.substr(start, end - start));
    return true;
}

}  // namespace

// Every symbol of the table under its name in upper case, brought up to date
// when it is looked at: the table only ever appends symbols, which stay where
// they were made.
struct LetterCaseIndex {
    std::unordered_map<std::string, std::vector<const Symbol*>> by_upper;
    size_t indexed = 0;  // symbols[0, indexed) of the table are in by_upper
    // The macros of both syntaxes by their names in upper case, each name
    // once, with the line of its definition.
    struct MacroName {
        std::string name;
        std::string file;
        int32_t line = 0;
    };
    std::unordered_map<std::string, std::vector<MacroName>> macros_by_upper;
};

namespace {
// A macro was defined (at the line given): it may be called in other letter case.
void note_macro_name(Source* source, const std::string& name, int32_t line) {
    if (name.empty()) return;
    SymTab* table = source->symtab;
    if (!table->letter_case) table->letter_case = std::make_shared<LetterCaseIndex>();
    LetterCaseIndex& index = *table->letter_case;
    std::vector<LetterCaseIndex::MacroName>& names = index.macros_by_upper[upper_case(name)];
    for (const LetterCaseIndex::MacroName& known : names)
        if (known.name == name) return;
    names.push_back({name, source->file, line});
}
}  // namespace

namespace {
// A name a conditional looks for is not defined: where exactly one symbol of
// that name in other letter case is of a kind the conditional accepts, a
// warning names it (the name stays undefined: flags keep their letter case).
// With several such symbols nothing is said.
[[gnu::noinline]] void warn_other_letter_case(Source* source, std::string_view name,
                                              bool (*accepted)(const Symbol&)) {
    SymTab* table = source->symtab;
    if (!table->letter_case) table->letter_case = std::make_shared<LetterCaseIndex>();
    LetterCaseIndex& index = *table->letter_case;
    for (; index.indexed < table->symbols.size(); index.indexed++) {
        const Symbol* symbol = table->symbols[index.indexed];
        index.by_upper[upper_case(symbol->name)].push_back(symbol);
    }
    const auto found = index.by_upper.find(upper_case(name));
    if (found == index.by_upper.end()) return;
    // Only a few spellings are looked at: a name written in many is meant in
    // none of them in particular, and each look stays short.
    constexpr size_t SPELLINGS_LOOKED_AT = 16;
    const Symbol* other = nullptr;
    for (size_t i = 0; i < found->second.size(); i++) {
        if (i == SPELLINGS_LOOKED_AT) return;
        const Symbol* symbol = found->second[i];
        if (symbol->name == name || !accepted(*symbol)) continue;
        if (other) return;
        other = symbol;
    }
    if (!other) return;
    report_warning(*table->diag, source->file, source->line_no,
                   "Warning: " + std::string(name) + " is not defined; " + other->name + " is " + symbol_defined_at(other));
}

bool open_in_chain(const Source* source, const std::pair<uint64_t, uint64_t>& identity) {
    for (; source; source = source->parent)
        if (source->identity == identity) return true;
    return false;
}

void include_file(Source* source, const std::string& name, bool bracketed);
std::unique_ptr<Source> open_input(const std::string& name, bool standard_input, SymTab* symtab,
                                   const SourceProvider& provider, std::shared_ptr<TextBudget> budget,
                                   std::shared_ptr<FileIdentities> files_read, std::shared_ptr<KeptInputs> kept,
                                   std::shared_ptr<ReadSettings> settings, int& failure);

// An include of the name as written: <name> searches the include directories first.
void include_named(Source* source, const std::string& name) {
    if (name.size() > 2 && name.front() == '<' && name.back() == '>') include_file(source, name.substr(1, name.size() - 2), true);
    else include_file(source, name, false);
}

bool directive_include(Source* source, std::string_view text, size_t at) {
    if (!source_active(source) || !keyword_matches(text, at, "include")) return false;
    std::string name;
    if (!directive_argument(text, at, " \t\"\n\r", name)) {
        source_error(source, "Expected file name.");
        return true;
    }
    include_named(source, name);
    return true;
}

// An include that cannot be opened, reported at its line: the file found (the
// name as written when none was) with the system's reason, and where it was
// looked for when it was not found.
void include_failed(Source* source, const IncludeSearch& search, int failure, bool searched) {
    std::string message = "Cannot open include file \"" + search.path + "\": " + std::strerror(failure);
    if (searched) {
        message += " (searched: ";
        for (size_t i = 0; i < search.searched.size(); i++) message += (i > 0 ? ", " : "") + search.searched[i];
        message += ')';
    }
    source_error(source, message);
}

// Opens `name` as the child that hands out its lines next (bracketed: it was
// written as <name>).
void include_file(Source* source, const std::string& name, bool bracketed) {
    if (source->include_depth >= INCLUDE_DEPTH_MAX) {
        // Every file of the chain is remembered: a file that includes itself
        // more than once per level, or under several names, would otherwise
        // take exponential time to unwind.
        for (const Source* open = source; open; open = open->parent) source->too_deep->insert(open->identity);
        source_error(source, "Include nested too deeply.");
        return;
    }
    auto open = [&](const std::string& path, int& failure) {
        return open_input(path, false, source->symtab, source->provider, source->budget, source->files_read,
                          source->kept, source->settings, failure);
    };
    int failure = 0;
    std::unique_ptr<Source> child;
    IncludeSearch search;
    if (source->provider) {
        // Supplied texts are looked for by name among themselves only, each
        // asked for once: the name as written first.
        child = open(name, failure);
        if (!child) {
            const IncludeExists exists = [&](const std::string& path) {
                return path != name && source->provider(path) != nullptr;
            };
            search = include_search(name, bracketed, source->file, {}, exists);
            if (search.found) child = open(search.path, failure);
        }
    } else {
        search = include_search(name, bracketed, source->file,
                                source->settings ? source->settings->include_dirs : std::vector<std::string>(), nullptr);
        child = open(search.path, failure);
    }
    if (search.other)
        report_warning(*source->symtab->diag, source->file, source->line_no,
                       "Warning: " + name + " not found; using " + search.path);
    if (!child) {
        // Supplied texts are only ever missing.
        const bool relative = !name.empty() && name[0] != '/' && name[0] != '\\';
        include_failed(source, search, failure, relative && !search.found);
        return;
    }
    if (source->too_deep->count(child->identity) && open_in_chain(source, child->identity)) {
        source_error(source, "Include nested too deeply.");
        return;
    }
    diag_note_reading(*source->symtab->diag, child->file, 1);
    if (Listing* listing = source_listing(source)) listing_add(*listing, ListingLine::FILE_BEGINS, 0, child->file);
    child->include_depth = source->include_depth + 1;
    child->parent = source;
    child->too_deep = source->too_deep;
    source->include = std::move(child);
}

bool directive_flag(Source* source, std::string_view text, size_t at, std::string_view keyword, int32_t kind) {
    if (!source_active(source) || !keyword_matches(text, at, keyword)) return false;
    std::string name;
    if (!directive_argument(text, at, " \t\n\r", name)) {
        source_error(source, "Expected flag name.");
        return true;
    }
    if (symtab_find(source->symtab, name))
        source_error(source, "Redefinition of symbol");
    else
        symtab_add(source->symtab, name, std::nullopt, kind, source->line_no, source->file);
    return true;
}

bool is_flag(const Symbol& symbol) { return symbol.kind == SYM_TRUE || symbol.kind == SYM_FALSE; }
bool is_defined(const Symbol& symbol) { return symbol.kind != SYM_UNDEFINED; }

bool directive_if(Source* source, std::string_view text, size_t at) {
    if (!keyword_matches(text, at, "if")) return false;
    std::string name;
    bool value = false;
    if (!directive_argument(text, at, " \t\"\n\r", name)) {
        source_error(source, "Expected flag name.");
    } else {
        const Symbol* flag = symtab_find(source->symtab, name);
        value = flag && flag->kind == SYM_TRUE;
        if ((!flag || !is_defined(*flag)) && source_active(source)) warn_other_letter_case(source, name, is_flag);
    }
    source_push_level(source, value);
    return true;
}

bool directive_elseif(Source* source, std::string_view text, size_t at) {
    if (!keyword_matches(text, at, "elseif")) return false;
    if (source->depth == 0)
        source_error(source, "ELSIF with no matching IF");
    else
        source_set_level(source, !source_active(source));
    return true;
}

bool directive_endif(Source* source, std::string_view text, size_t at) {
    if (!keyword_matches(text, at, "endif")) return false;
    if (source->depth == 0)
        source_error(source, "ENDIF with no matching IF");
    else
        source_pop_level(source);
    return true;
}

bool directive_macroend(Source* source, std::string_view text, size_t at) {
    if (!source_active(source) || !keyword_matches(text, at, "macroend")) return false;
    if (!source->macro) {
        source_error(source, "MACROEND without a corresponding MACRO");
        return true;
    }
    if (!source->body) source->body = "\n";
    if (!source->body_too_long && macro_suffix_labels(source)) {
        symtab_add(source->symtab, *source->macro, *source->body, SYM_MACRO, source->line_no, source->file);
        note_macro_name(source, *source->macro, source->macro_line);
    }
    source->macro.reset();
    source->body.reset();
    source->labels.reset();
    source->body_too_long = false;
    return true;
}

bool directive_macro(Source* source, std::string_view text, size_t at) {
    if (!source_active(source) || !keyword_matches(text, at, "macro")) return false;
    if (source->macro) {
        source_error(source, "MACRO within a MACRO makes no sense");
        return true;
    }
    std::string name;
    if (!directive_argument(text, at, " \t\n", name)) {
        source_error(source, "Expected macro name.");
        return true;
    }
    source->macro = std::move(name);
    source->macro_line = source->line_no;
    source->body.reset();
    source->labels.reset();
    source->body_too_long = false;
    return true;
}

// The $ directive whose keyword is at `at` of the line as substituted.
bool recognise_directive(Source* source, std::string_view text, size_t at) {
    return directive_include(source, text, at) || directive_flag(source, text, at, "setnot", SYM_FALSE) ||
           directive_flag(source, text, at, "set", SYM_TRUE) || directive_if(source, text, at) ||
           directive_elseif(source, text, at) || directive_endif(source, text, at) ||
           directive_macroend(source, text, at) || directive_macro(source, text, at);
}

// Every directive word begins with i or e: most lines are turned away here.
inline bool may_be_word_directive(std::string_view line, size_t at) {
    if (at >= line.size()) return false;
    if (line[at] == '#') at++;
    if (at >= line.size()) return false;
    const char initial = static_cast<char>(line[at] | 0x20);
    return initial == 'i' || initial == 'e';
}

// The equs the line's substitution replaced inside strings, as warnings of
// the line where it is assembled (a line a conditional skips has none).
inline void report_replaced_in_strings(Source* source) {
    SymTab* table = source->symtab;
    if (!table->replaced_in_strings.empty() && source_active(source))
        symtab_report_replaced_in_strings(table, source->file, source->line_no);
}

// The directives written as words without '$': include, ifdef, ifndef, if,
// else and endif. A word in the first column is a label unless the line could
// not have assembled as one: a first word followed by an instruction or
// directive stays a label, and so do else and endif there unless a word
// spelling opened the innermost conditional. True when the line was one.
// buf is the physical line, `at` where its leading blanks end; the caller has
// seen that a word beginning with i or e stands there (may_be_word_directive).
[[gnu::noinline]] bool word_directive(Source* source, std::string_view buf, size_t at) {
    const size_t size = buf.size();
    auto blank = [&](size_t i) { return i < size && (buf[i] == ' ' || buf[i] == '\t'); };
    auto line_end = [&](size_t i) { return i >= size || buf[i] == '\n' || buf[i] == '\r' || buf[i] == ';'; };
    const bool first_column = at == 0;
    size_t end = at;
    while (end < size && end - at <= 7 && is_ident_char(buf[end])) end++;
    if (end - at < 2 || end - at > 7 || (!blank(end) && !line_end(end))) return false;
    const std::string_view word = buf.substr(at, end - at);
    const DirectiveWord* row = directive_of(word, DirectiveStage::READER);
    if (!row) return false;
    const Directive directive = row->directive;
    if (directive != Directive::ELSE && directive != Directive::ENDIF && directive != Directive::INCLUDE &&
        directive != Directive::IFDEF && directive != Directive::IFNDEF && directive != Directive::IF)
        return false;
    // Where no word spelling is open, a region that $if skips keeps these words
    // skipped, as they always were; but a $if level that a word else flipped
    // (the only one that skips) is ended or flipped again by the words.
    const size_t innermost = static_cast<size_t>(source->depth);
    const bool flipped = source->depth > 0 && source->cond_flipped.size() > innermost &&
                         source->cond_flipped[innermost] && source->false_levels == 1 && !source->cond[innermost];
    if (!source_active(source) && source->word_levels == 0 && !flipped) return false;
    size_t argument = end;
    while (blank(argument)) argument++;
    // What follows the argument must be the end of the line or a comment.
    auto rest_is_empty = [&](size_t i) {
        while (blank(i)) i++;
        return line_end(i);
    };
    auto names_an_instruction = [&](size_t i) {
        size_t length = 0;
        return mnemonic_lookup_word(buf.data() + i, size - i, length,
                                    source->symtab->s12x ? Cpu::S12X : Cpu::HCS12) != nullptr;
    };

    // A word that substitution rewrites (an equ or a macro of that name) keeps that meaning.
    const Symbol* symbol = symtab_find(source->symtab, word);
    if (symbol && (symbol->kind == SYM_EQU || symbol->kind == SYM_MACRO)) return false;
    const bool is_else = directive == Directive::ELSE;
    if (is_else || directive == Directive::ENDIF) {
        if (!rest_is_empty(end)) return false;
        const bool by_word = source->depth > 0 && source->cond_word.size() > static_cast<size_t>(source->depth) &&
                             source->cond_word[static_cast<size_t>(source->depth)];
        if (first_column && !by_word && !flipped) return false;
        if (source->depth == 0) {
            source_error(source, is_else ? "ELSE with no matching IF" : "ENDIF with no matching IF");
            return true;
        }
        if (is_else) {
            source_set_level(source, !source->cond[innermost]);
            if (!by_word) source->cond_flipped[innermost] = true;
        } else {
            source_pop_level(source);
        }
        return true;
    }

    const bool is_include = directive == Directive::INCLUDE;
    const bool is_ifdef = directive == Directive::IFDEF;
    const bool is_ifndef = directive == Directive::IFNDEF;
    if (line_end(argument) || (first_column && names_an_instruction(argument))) return false;

    if (is_include) {
        std::string name;
        size_t stop = argument;
        if (buf[argument] == '"' || buf[argument] == '\'') {
            const char quote[2] = {buf[argument], '\n'};
            stop = buf.find_first_of(std::string_view(quote, 2), argument + 1);
            if (stop == std::string_view::npos || buf[stop] != buf[argument]) return false;
            name.assign(buf.substr(argument + 1, stop - argument - 1));
            stop++;
        } else {
            while (stop < size && !blank(stop) && !line_end(stop)) stop++;
            name.assign(buf.substr(argument, stop - argument));
        }
        if (name.empty() || !rest_is_empty(stop)) return false;
        if (source_active(source)) include_named(source, name);
        return true;
    }

    if (is_ifdef || is_ifndef) {
        const size_t stop = name_end(buf.data(), size, argument);
        if (stop == argument || !rest_is_empty(stop)) return false;
        bool value = false;
        if (source_active(source)) {
            // Any symbol with a definition, flags included; the name as written.
            const std::string_view name = buf.substr(argument, stop - argument);
            const Symbol* flag = symtab_find(source->symtab, name);
            const bool defined = flag && is_defined(*flag);
            value = is_ifdef ? defined : !defined;
            if (!defined) warn_other_letter_case(source, name, is_defined);
        }
        source_push_level(source, value, true);
        return true;
    }

    // if EXPR: the condition as substituted, with the labels defined above.
    bool value = false;
    if (source_active(source)) {
        Parser parser;
        parser.diag = source->symtab->diag;
        parser.words = &source->symtab->words;
        parser.buf.assign(buf.substr(argument));
        parser.file = source->file;
        parser.line_no = source->line_no;
        if (!symtab_substitute(source->symtab, parser.buf)) {
            source_error(source, "Macro expansion does not terminate.");
            return true;
        }
        report_replaced_in_strings(source);
        Expression expr;
        if (!parse_expression(&parser, expr) || !at_end_of_line(&parser)) return false;
        int32_t result = 0;
        ValueFailure failure;
        const bool evaluated = symtab_evaluate(source->symtab, expr, result, failure);
        if (!evaluated) source_error(source, value_failure_message(source->symtab, failure));
        value = evaluated && result != 0;
    }
    source_push_level(source, value, true);
    return true;
}

[[gnu::noinline]] void report_text_limit(Source* source) {
    TextBudget& budget = *source->budget;
    if (!budget.reported) {
        budget.reported = true;
        source_error(source, "Text limit of this run reached: the rest of the run is not read.");
    }
}

// True when the run's text bound is used up (reported the first time).
inline bool over_text_limit(Source* source) {
    const TextBudget& budget = *source->budget;
    if (budget.used < budget.limit) return false;
    report_text_limit(source);
    return true;
}

// Hands out the next line of buf, from cur.
void hand_out(Source* source, std::string& out, int32_t& out_line_no, std::string& out_file) {
    const std::string& buf = source->buf;
    size_t from = *source->cur;
    size_t end = buf.size();
    if (!(from == 0 && source->buf_one_line)) {
        size_t newline = buf.find('\n', from);
        if (newline != std::string::npos) end = newline + 1;
    }
    source->budget->used += end - from;
    if (!source_active(source)) {
        out.assign(1, '\n');
    } else if (from == 0 && end == buf.size()) {
        // The whole buffer is the line: handed over, not copied.
        out.swap(source->buf);
        source->buf.clear();
    } else {
        out.assign(buf, from, end - from);
    }
    source->cur = end;
    out_line_no = source->line_no;
    if (out_file != source->file) out_file = source->file;
}

// Cuts a trailing comment in the old style off the physical line, which is
// in buf afterwards.
[[gnu::noinline]] void cut_old_comment(Source* source, std::string_view& line, bool& slack) {
    const size_t cut = old_comment_start(source->symtab, line);
    if (cut == std::string_view::npos) return;
    const bool newline = line.back() == '\n';
    std::string& buf = source->buf;
    if (line.data() == buf.data()) buf.resize(cut);
    else buf.assign(line.data(), cut);
    if (newline) buf.push_back('\n');
    line = buf;
    slack = false;
}

// The first-column label of an equ line that names an equ already: replaced
// in buf by bytes no name holds, so that substitution leaves it alone (it
// would put the old value in the label's place), and put back by
// restore_equ_label. Gives the label, or an empty text.
std::string keep_equ_label(Source* source, std::string_view& line, bool& slack, size_t at) {
    const size_t length = equ_label_length(line, at);
    if (length == 0) return std::string();
    const Symbol* symbol = symtab_find(source->symtab, line.substr(at, length));
    if (!symbol || symbol->kind != SYM_EQU) return std::string();
    std::string label(line.substr(at, length));
    std::string& buf = source->buf;
    if (line.data() != buf.data()) buf.assign(line);
    std::memset(buf.data() + at, LABEL_KEPT, length);
    line = buf;
    slack = false;
    return label;
}

void restore_equ_label(std::string& out, const std::string& label, size_t at) {
    if (out.size() >= at + label.size() && out.compare(at, label.size(), std::string(label.size(), LABEL_KEPT)) == 0)
        out.replace(at, label.size(), label);
}

// A first-column label rewritten with the rest of its line may be an equ
// line's label that names an equ already: then the line is substituted again
// with the label kept as written. Gives how the line was left.
[[gnu::noinline]] LineSubst substitute_keeping_equ_label(Source* source, std::string_view& line, bool& slack,
                                                         std::string& out, LineSubst result, size_t at) {
    const std::string equ_label = keep_equ_label(source, line, slack, at);
    if (equ_label.empty()) return result;
    result = symtab_substitute_line(source->symtab, line, slack, out);
    if (result != LineSubst::ENDLESS) restore_equ_label(out, equ_label, at);
    return result;
}

// A physical line while a macro is recorded, in buf: its label is captured,
// and as substituted it goes to the body unless it is a $ directive or a
// comment (handed out from buf).
[[gnu::noinline]] void record_line(Source* source) {
    std::string& buf = source->buf;
    std::string_view line = buf;
    bool slack = false;
    if (source->input.line_has_star) cut_old_comment(source, line, slack);
    macro_capture_label(source);
    const int expansions_before = source->symtab->expansion_count;
    if (source->false_word_levels == 0 && !symtab_substitute(source->symtab, buf)) {
        source_error(source, "Macro expansion does not terminate.");
        return;
    }
    report_replaced_in_strings(source);
    source->buf_one_line = source->symtab->expansion_count == expansions_before && symtab_values_one_line(source->symtab);
    source->budget->used += buf.size();
    const size_t first = leading_blanks(buf.data(), buf.size());
    if (first == buf.size()) return;
    if (buf[first] == ';') {
        source->cur = 0;
        return;
    }
    if (buf[first] == '$' && recognise_directive(source, buf, first + 1)) return;
    macro_append_line(source);
}

}  // namespace


// Macros in the common syntax, as the reader meets them (expand/common_macro.h).
namespace {
using line_scan::is_blank;
using line_scan::rest_is_empty;
using line_scan::skip_blanks;
using line_scan::skip_word;
// The first word of a line after its first-column label and blanks (the
// label's end in label_end, 0 without one).
size_t first_word(std::string_view line, size_t& label_end) {
    label_end = 0;
    size_t at = skip_word(line, 0);
    if (at > 0) {
        label_end = at;
        if (at < line.size() && line[at] == ':') at++;
    }
    return skip_blanks(line, at);
}

void define_common_macro(Source* source) {
    CommonMacro macro;
    macro.body = std::move(source->common_body);
    macro.labels = common_macro_labels(macro.body);
    SymTab* table = source->symtab;
    const std::string name = std::move(*source->common_macro);
    source->common_macro.reset();
    source->common_body.clear();
    if (!source->common_defines) return;
    if (table->common_macros.count(name)) source_error(source, "Redefinition of macro: " + name);
    table->common_macros[name] = std::move(macro);
    note_macro_name(source, name, source->macro_line);
}
}  // namespace

bool common_macro_record(Source* source, std::string_view line) {
    size_t label_end = 0;
    const size_t word = first_word(line, label_end);
    if (source->common_macro) {
        auto directive_at = [&](size_t at) {
            const DirectiveWord* row = directive_of(line.substr(at, skip_word(line, at) - at), DirectiveStage::READER);
            return row ? row->directive : Directive::NONE;
        };
        auto statement_directive_at = [&](size_t at) {
            const DirectiveWord* row = directive_of(line.substr(at, skip_word(line, at) - at), DirectiveStage::STATEMENT);
            return row ? row->directive : Directive::NONE;
        };
        if (label_end > 0 && statement_directive_at(word) == Directive::MACRO) source->common_nesting++;
        // ENDM indented, or alone in the first column.
        const size_t end_word = label_end > 0 && rest_is_empty(line, label_end) ? 0 : word;
        if (directive_at(end_word) == Directive::ENDM) {
            if (source->common_nesting == 0) {
                define_common_macro(source);
                return true;
            }
            source->common_nesting--;
        }
        if (source->common_body.size() + line.size() > 2 * SUBST_MAX_TEXT) {
            source_error(source, "Macro body too long.");
            source->common_defines = false;
        } else {
            source->common_body.append(line);
            if (line.empty() || line.back() != '\n') source->common_body.push_back('\n');
        }
        return true;
    }
    return false;
}

void source_begin_macro(Source* source, const std::string& name) {
    while (source->include) source = source->include.get();
    source->common_macro = name;
    source->macro_line = source->line_no;
    source->common_body.clear();
    source->common_nesting = 0;
    source->common_defines = true;
}

bool common_macro_call(Source* source, std::string_view line, size_t lead) {
    SymTab* table = source->symtab;
    if (table->common_macros.empty() || !source_active(source)) return false;
    size_t label_end = 0;
    const size_t word = lead > 0 ? lead : first_word(line, label_end);
    // The name may hold a '$' after its first character, as every name may.
    const size_t word_stop = name_end(line.data(), line.size(), word);
    if (word_stop == word) return false;
    const auto found = table->common_macros.find(std::string(line.substr(word, word_stop - word)));
    if (found == table->common_macros.end()) return false;
    if (word_stop < line.size() && !is_blank(line[word_stop]) && !rest_is_empty(line, word_stop)) return false;
    // Past the bounds of one line's expansions the call is taken as endless.
    if (source->expansions.size() >= static_cast<size_t>(SUBST_MAX_EXPANSIONS) ||
        source->expansion_bytes > SUBST_MAX_TEXT ||
        table->expansion_text_produced >= table->expansion_text_limit) {
        source_error(source, "Macro expansion does not terminate.");
        source->expansions.clear();
        return true;
    }
    const int number = ++table->expansion_count;
    std::string text;
    // A label in front of the call stands on a line of its own.
    if (label_end > 0) {
        text.assign(line.substr(0, label_end));
        text.push_back('\n');
    }
    text += common_macro_expand(found->second, common_macro_arguments(line.substr(word_stop)), number);
    source->expansion_bytes += text.size();
    table->expansion_text_produced += text.size();
    Source::Expansion expansion;
    expansion.text = std::move(text);
    expansion.cond_depth = source->depth;
    source->expansions.push_back(std::move(expansion));
    return true;
}

namespace {
// The one macro of the run whose name is this one in other letter case, or null.
const LetterCaseIndex::MacroName* macro_in_other_case(const SymTab* table, std::string_view name) {
    if (!table->letter_case) return nullptr;
    const auto found = table->letter_case->macros_by_upper.find(upper_case(name));
    if (found == table->letter_case->macros_by_upper.end() || found->second.size() != 1) return nullptr;
    return &found->second.front();
}
}  // namespace

bool source_call_again(Source* source, std::string_view line, size_t word) {
    while (source->include) source = source->include.get();
    SymTab* table = source->symtab;
    if (!source_active(source) || !table->letter_case) return false;
    // A line this made is not made again; a line of a $macro expansion has
    // the rest of that expansion to come first.
    if (source->line_expansion != 0 && source->line_expansion <= source->expansions.size() &&
        source->expansions[source->line_expansion - 1].again)
        return false;
    if (source->cur && *source->cur < source->buf.size()) return false;
    const size_t stop = skip_word(line, word);
    if (stop == word || (stop < line.size() && !is_blank(line[stop]) && !rest_is_empty(line, stop))) return false;
    const std::string_view name = line.substr(word, stop - word);
    const Symbol* symbol = symtab_find(table, name);
    std::string taken;
    if ((symbol && symbol->kind == SYM_MACRO) || table->common_macros.count(std::string(name))) {
        taken.assign(name);  // behind a label the reader did not look past
    } else {
        if (symbol) return false;  // an equ or a label of that spelling
        const LetterCaseIndex::MacroName* macro = macro_in_other_case(table, name);
        if (!macro) return false;
        taken = macro->name;
        report_warning(*table->diag, source->file, source->line_no,
                       "Warning: " + std::string(name) + " taken as " + taken + " (defined at " + macro->file + ":" +
                           std::to_string(macro->line) + ").");
    }
    Source::Expansion expansion;
    expansion.text = '\t' + taken;
    expansion.text.append(line.substr(stop));
    expansion.cond_depth = source->depth;
    expansion.again = true;
    source->expansions.push_back(std::move(expansion));
    return true;
}

bool source_macro_in_other_case(const SymTab* table, std::string_view name) {
    return macro_in_other_case(table, name) != nullptr;
}

bool common_macro_exit(Source* source, std::string_view line, size_t lead) {
    const size_t word_stop = skip_word(line, lead);
    const DirectiveWord* row = directive_of(line.substr(lead, word_stop - lead), DirectiveStage::READER);
    if (source->line_expansion == 0 || !source_active(source) || !row || row->directive != Directive::MEXIT ||
        !rest_is_empty(line, word_stop))
        return false;
    const size_t level = source->line_expansion;
    const int32_t depth = source->expansions.size() >= level ? source->expansions[level - 1].cond_depth : source->depth;
    source->expansions.resize(level - 1);
    // Conditionals the expansion opened end with it.
    while (source->depth > depth) source_pop_level(source);
    return true;
}

bool common_macro_next_line(Source* source, std::string_view& line) {
    while (!source->expansions.empty()) {
        Source::Expansion& top = source->expansions.back();
        if (top.next >= top.text.size()) {
            source->expansions.pop_back();
            continue;
        }
        const size_t newline = top.text.find('\n', top.next);
        const size_t end = newline == std::string::npos ? top.text.size() : newline + 1;
        line = std::string_view(top.text.data() + top.next, end - top.next);
        top.next = end;
        source->line_expansion = source->expansions.size();
        return true;
    }
    source->line_expansion = 0;
    return false;
}

Source::~Source() {
    if (!input.stream) return;
    // A kept input left before its end: a further assembly may read on.
    if (keeping && !input.read_end) keeping->rest.reset(input.stream);
    else std::fclose(input.stream);
}

void kept_inputs_complete(KeptInputs& kept) {
    for (auto& [name, openings] : kept.by_name) {
        for (const std::unique_ptr<KeptInputs::Kept>& input : openings) {
            if (!input || !input->rest) continue;
            physical_read_to_end(input->rest.get(), input->text);
            input->rest.reset();
        }
    }
}

namespace {
// Opens `name` (standard input when standard_input) without reporting; null,
// with the reason as an errno value in failure, when it cannot be had. A
// directory opens on some systems but is no source.
std::unique_ptr<Source> open_input(const std::string& name, bool standard_input, SymTab* symtab,
                                   const SourceProvider& provider, std::shared_ptr<TextBudget> budget,
                                   std::shared_ptr<FileIdentities> files_read, std::shared_ptr<KeptInputs> kept,
                                   std::shared_ptr<ReadSettings> settings, int& failure) {
    // Opening a pipe waits for its writer: what was reported is shown first.
    if (!provider) {
        struct stat named;
        if (::stat(name.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode))
            diag_before_wait(*symtab->diag);
    }
    auto source = std::make_unique<Source>();
    source->budget = budget ? std::move(budget) : std::make_shared<TextBudget>();
    source->files_read = files_read ? std::move(files_read) : std::make_shared<FileIdentities>();
    source->file = standard_input ? STANDARD_INPUT_NAME : name;
    source->input.standard_input = standard_input;
    source->symtab = symtab;
    source->provider = provider;
    source->kept = kept;
    source->settings = std::move(settings);
    source->listing = source->settings ? source->settings->listing : nullptr;
    source->cond.assign(1, true);
    source->too_deep = std::make_shared<std::set<std::pair<uint64_t, uint64_t>>>();
    if (provider) {
        source->input.text = provider(name);
        if (!source->input.text) {
            failure = ENOENT;
            return nullptr;
        }
        source->identity = {UINT64_MAX, reinterpret_cast<uintptr_t>(source->input.text)};
        return source;
    }
    // The run names every file it opened in its make rule; standard input is none.
    auto note_opened = [&] {
        if (source->settings && !standard_input) source->settings->files_opened.push_back(name);
    };
    // A further assembly reads a kept input again where the first one read it.
    // Every opening of a name has its entry, in order (null: opened by name
    // again), a failed one too, so that later openings keep their places.
    std::unique_ptr<KeptInputs::Kept>* entry = nullptr;
    if (kept) {
        std::vector<std::unique_ptr<KeptInputs::Kept>>& openings = kept->by_name[name];
        const size_t opening = kept->opened[name]++;
        if (opening < openings.size()) {
            if (const KeptInputs::Kept* again = openings[opening].get()) {
                source->input.text = &again->text;
                source->input.may_block = again->may_block;
                source->identity = again->identity;
                note_opened();
                return source;
            }
        } else {
            entry = &openings.emplace_back();
        }
    }
    if (standard_input) {
        // A descriptor of its own, which closing the source closes.
        const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        source->input.stream = fd >= 0 ? ::fdopen(fd, "r") : nullptr;
        if (!source->input.stream) {
            failure = errno;
            if (fd >= 0) ::close(fd);
            return nullptr;
        }
    } else {
        source->input.stream = std::fopen(name.c_str(), "r");
        if (!source->input.stream) {
            failure = errno;
            return nullptr;
        }
    }
    struct stat status;
    if (fstat(fileno(source->input.stream), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            failure = EISDIR;
            return nullptr;
        }
        source->identity = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
        source->files_read->insert(source->identity);
        source->input.may_block = !S_ISREG(status.st_mode);
    } else {
        source->identity = {UINT64_MAX - 1, reinterpret_cast<uintptr_t>(source.get())};
    }
    note_opened();
    // Standard input is kept even when it is a file: it is read from where it
    // stands, which a second reading does not find again.
    if (entry && (source->input.may_block || standard_input)) {
        *entry = std::make_unique<KeptInputs::Kept>();
        source->keeping = entry->get();
        source->keeping->identity = source->identity;
        source->keeping->may_block = source->input.may_block;
    }
    return source;
}
}  // namespace

std::unique_ptr<Source> source_open(const std::string& name, SymTab* symtab, const SourceProvider& provider,
                                    std::shared_ptr<TextBudget> budget, std::shared_ptr<FileIdentities> files_read,
                                    std::shared_ptr<KeptInputs> kept, std::shared_ptr<ReadSettings> settings) {
    const bool standard_input = !provider && name == STANDARD_INPUT_ARGUMENT;
    int failure = 0;
    std::unique_ptr<Source> source = open_input(name, standard_input, symtab, provider, std::move(budget),
                                                std::move(files_read), std::move(kept), std::move(settings), failure);
    if (!source) report_system_error(*symtab->diag, standard_input ? STANDARD_INPUT_NAME : name, failure);
    else diag_note_reading(*symtab->diag, source->file, 1);
    return source;
}

namespace {
enum class OwnLine { LINE, END, INCLUDED };

// The next line of this source itself; INCLUDED when a line opened an include,
// which is read next.
OwnLine read_own_line(Source* source, std::string& out, int32_t& out_line_no, std::string& out_file) {
    for (;;) {
        if (source->include) return OwnLine::INCLUDED;
        if (over_text_limit(source)) return OwnLine::END;
        if (source->cur) {
            if (*source->cur < source->buf.size()) {
                hand_out(source, out, out_line_no, out_file);
                if (Listing* listing = source_listing(source))
                    listing_add(*listing, ListingLine::EXPANSION, source->line_no, out);
                return OwnLine::LINE;
            }
            source->cur.reset();
        }
        if (source->ended) return OwnLine::END;
        std::string_view line;
        bool in_buf = false;
        bool slack = false;
        size_t lead = PHYSICAL_LEAD_UNKNOWN;
        // Macros in the common syntax play a part only once one is defined.
        const bool common_macros = !source->symtab->common_macros.empty();
        if (!source->expansions.empty() && common_macro_next_line(source, line)) {
            // A line of an expansion, with the call's line number.
            if (Listing* listing = source_listing(source))
                listing_add(*listing, ListingLine::EXPANSION, source->line_no, line);
            source->input.line_has_cr = false;
            source->input.line_has_star = std::memchr(line.data(), '*', line.size()) != nullptr;
        } else {
            if (!read_physical_line(source->input, [source] { return physical_context(source); }, source->buf, line, in_buf,
                                    slack, lead) ||
                (line.back() == DOS_END_OF_FILE &&
                 !physical_drop_end_of_file_bytes(source->input, source->buf, line, in_buf))) {
                source_close(source);
                return OwnLine::END;
            }
            source->line_no++;
            if (Listing* listing = source_listing(source))
                listing_add(*listing, source_active(source) ? ListingLine::SOURCE : ListingLine::SKIPPED,
                            source->line_no, line);
            source->expansion_bytes = 0;
            source->line_expansion = 0;
        }
        if (source->input.line_has_cr || source->macro) {
            if (!in_buf) source->buf.assign(line);
            if (source->input.line_has_cr) physical_repair_carriage_returns(source->buf);
            line = source->buf;
            slack = false;
            lead = PHYSICAL_LEAD_UNKNOWN;
            // While a macro is recorded its lines go to the body as they are.
            if (source->macro) {
                record_line(source);
                continue;
            }
        }
        // Macros in the common syntax: definitions are recorded as written,
        // calls expanded into lines read next.
        if (source->common_macro && common_macro_record(source, line)) {
            source->budget->used += line.size();
            continue;
        }
        if (source->input.line_has_star) cut_old_comment(source, line, slack);
        if (lead == PHYSICAL_LEAD_UNKNOWN) lead = leading_blanks(line.data(), line.size());
        if (common_macros) {
            if (common_macro_call(source, line, lead)) {
                source->budget->used += line.size();
                continue;
            }
            if (source->line_expansion != 0 && common_macro_exit(source, line, lead)) continue;
        }
        // The word directives; #include, #ifdef, #ifndef, #if, #else and
        // #endif are their spellings which no label can be taken for.
        if (may_be_word_directive(line, lead) &&
            (line[lead] == '#' ? word_directive(source, line, lead + 1) : word_directive(source, line, lead))) {
            source->budget->used += line.size();
            // A conditional's own line is no skipped line.
            if (Listing* listing = source_listing(source);
                listing && !listing->lines.empty() && listing->lines.back().kind == ListingLine::SKIPPED)
                listing->lines.back().kind = ListingLine::SOURCE;
            continue;
        }
        // The line is substituted into the line handed out. A physical line
        // has a newline at most at its end, and keeps it so unless a macro
        // expands or an equ value brings one. Lines that a word spelling of a
        // conditional skips are not substituted.
        size_t first = lead;
        bool one_line = true;
        if (source->false_word_levels == 0) {
            LineSubst result = symtab_substitute_line(source->symtab, line, slack, out);
            // An indented one is looked at only where its first word became
            // no name (most rewritten lines keep their instruction there).
            if ((result == LineSubst::REWRITTEN || result == LineSubst::LINES) &&
                (lead == 0 || (out.size() > lead && !((out[lead] | 0x20) >= 'a' && (out[lead] | 0x20) <= 'z'))) &&
                equ_label_length(line, lead) != 0)
                result = substitute_keeping_equ_label(source, line, slack, out, result, lead);
            switch (result) {
            case LineSubst::SAME:
                break;
            case LineSubst::ENDLESS:
                source_error(source, "Macro expansion does not terminate.");
                continue;
            case LineSubst::LINES:
                one_line = false;
                [[fallthrough]];
            case LineSubst::REWRITTEN:
                first = leading_blanks(out.data(), out.size());
                report_replaced_in_strings(source);
                break;
            }
        } else {
            out.assign(line.data(), line.size());
        }
        source->budget->used += out.size();
        if (first == out.size()) continue;
        if (out[first] == '$' && recognise_directive(source, out, first + 1)) {
            if (Listing* listing = source_listing(source);
                listing && !listing->lines.empty() && listing->lines.back().kind == ListingLine::SKIPPED)
                listing->lines.back().kind = ListingLine::SOURCE;
            continue;
        }
        if (over_text_limit(source)) return OwnLine::END;
        if (!one_line) {
            const size_t newline = out.find('\n');
            if (newline != std::string::npos && newline + 1 < out.size()) {
                // Several lines: kept in buf and handed out one at a time.
                source->buf.swap(out);
                source->buf_one_line = false;
                source->cur = 0;
                hand_out(source, out, out_line_no, out_file);
                return OwnLine::LINE;
            }
        }
        source->budget->used += out.size();
        if (!source_active(source)) out.assign(1, '\n');
        out_line_no = source->line_no;
        if (!same_bytes(out_file, source->file)) out_file = source->file;
        return OwnLine::LINE;
    }
}
}  // namespace

bool source_read_line(Source* source, std::string& out, int32_t& out_line_no, std::string& out_file) {
    // The innermost include reads; when it ends, the file that included it goes
    // on. Found from the top on each line, without a call per level.
    for (;;) {
        Source* parent = nullptr;
        Source* reader = source;
        while (reader->include) {
            parent = reader;
            reader = reader->include.get();
        }
        switch (read_own_line(reader, out, out_line_no, out_file)) {
        case OwnLine::LINE:
            return true;
        case OwnLine::INCLUDED:
            continue;
        case OwnLine::END:
            break;
        }
        if (!parent) return false;
        parent->include.reset();
        diag_note_reading(*parent->symtab->diag, parent->file, parent->line_no + 1);
        if (Listing* listing = source_listing(parent)) listing_add(*listing, ListingLine::FILE_RETURNS, 0, parent->file);
    }
}

size_t source_statements_left(Source* source) {
    Source* reader = source;
    while (reader->include) reader = reader->include.get();
    size_t statements = 0;
    // A source that ended has nothing left; the rest of each other one is
    // read through without substitution or includes.
    for (; reader; reader = reader->parent)
        if (!reader->ended) statements += physical_statements_left(reader->input, physical_context(reader));
    return statements;
}

void source_close(Source* source) {
    if (source->ended) return;
    source->ended = true;
    if (source->depth != 0) source_error(source, "Unterminated IF at end-of-file.");
    if (source->common_macro) source_error(source, "MACRO " + *source->common_macro + " without ENDM at end-of-file.");
    physical_close(source->input);
}

void source_error(Source* source, const std::string& message) {
    report(*source->symtab->diag, source->file, source->line_no, message);
}

bool source_active(const Source* source) { return source->false_levels == 0; }

void source_push_level(Source* source, bool value, bool by_word) {
    source->depth++;
    const size_t level = static_cast<size_t>(source->depth);
    if (source->cond.size() <= level) source->cond.resize(level + 1);
    if (source->cond_word.size() <= level) source->cond_word.resize(level + 1);
    if (source->cond_flipped.size() <= level) source->cond_flipped.resize(level + 1);
    source->cond[level] = value;
    source->cond_word[level] = by_word;
    source->cond_flipped[level] = false;
    if (by_word) source->word_levels++;
    if (!value) source->false_levels++;
    if (!value && by_word) source->false_word_levels++;
}

void source_set_level(Source* source, bool value) {
    const size_t level = static_cast<size_t>(source->depth);
    if (source->cond[level] == value) return;
    source->cond[level] = value;
    source->false_levels += value ? -1 : 1;
    if (source->cond_word.size() > level && source->cond_word[level]) source->false_word_levels += value ? -1 : 1;
}

void source_pop_level(Source* source) {
    const size_t level = static_cast<size_t>(source->depth);
    if (source->cond_word.size() > level && source->cond_word[level]) {
        source->word_levels--;
        if (!source->cond[level]) source->false_word_levels--;
    }
    if (!source->cond[source->depth]) source->false_levels--;
    source->depth--;
}

void macro_capture_label(Source* source) {
    const std::string& buf = source->buf;
    size_t end = 0;
    while (end < buf.size() && is_ident_char(buf[end])) end++;
    if (end > 0) macro_add_label(source, buf.substr(0, end));
}

void macro_append_line(Source* source) {
    if (source->body_too_long) return;
    // Each marker gives way to at least one character, so an expansion of a
    // body this long would always pass the bound on one line's text.
    if ((source->body ? source->body->size() : 0) + source->buf.size() > 2 * SUBST_MAX_TEXT) {
        source_error(source, "Macro body too long.");
        source->body_too_long = true;
        return;
    }
    if (!source->body)
        source->body = source->buf;
    else
        source->body->append(source->buf);
}

void macro_add_label(Source* source, const std::string& label) {
    if (!source->labels) {
        source->labels = label;
    } else {
        source->labels->push_back(',');
        source->labels->append(label);
    }
}

// Each captured label, in order, appends ".%0" (after its name as captured) to
// every whole word equal to it in any letter case. A whole word is a maximal
// word run, so the passes are done in one walk over the body: a word w meets
// the first pass j (in order) whose label matches it, becomes label j + ".%0",
// that is the word "label.", a '%' and the word "0", and each of those two meets
// only the passes after j.
bool macro_suffix_labels(Source* source) {
    if (!source->labels) return true;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::vector<size_t>> passes;  // upper-cased label -> its passes
    size_t start = 0;
    const std::string& labels = *source->labels;
    while (start <= labels.size()) {
        size_t comma = labels.find(',', start);
        if (comma == std::string::npos) comma = labels.size();
        if (comma > start) {
            names.emplace_back(labels, start, comma - start);
            std::string key = names.back();
            std::transform(key.begin(), key.end(), key.begin(), ascii_upper);
            passes[key].push_back(names.size() - 1);
        }
        start = comma + 1;
    }

    const std::string& body = *source->body;
    const size_t limit = 2 * SUBST_MAX_TEXT;  // as for the recording itself
    std::string result;
    result.reserve(body.size() + body.size() / 8);
    struct Word {
        std::string text;
        size_t first_pass;
        bool percent;
    };
    std::vector<Word> pending;
    std::string key;
    auto pass_for = [&](const std::string& word, size_t first_pass) -> const size_t* {
        key = word;
        std::transform(key.begin(), key.end(), key.begin(), ascii_upper);
        auto it = passes.find(key);
        if (it == passes.end()) return nullptr;
        auto pass = std::lower_bound(it->second.begin(), it->second.end(), first_pass);
        return pass == it->second.end() ? nullptr : &*pass;
    };

    size_t at = 0;
    while (at < body.size()) {
        size_t end = at;
        if (!is_ident_char(body[at])) {
            while (end < body.size() && !is_ident_char(body[end])) end++;
            result.append(body, at, end - at);
            at = end;
            continue;
        }
        while (end < body.size() && is_ident_char(body[end])) end++;
        pending.push_back({body.substr(at, end - at), 0, false});
        while (!pending.empty()) {
            Word word = std::move(pending.back());
            pending.pop_back();
            if (word.percent) {
                result.push_back('%');
                continue;
            }
            const size_t* pass = pass_for(word.text, word.first_pass);
            if (!pass) {
                result.append(word.text);
            } else {
                pending.push_back({"0", *pass + 1, false});
                pending.push_back({std::string(), 0, true});
                pending.push_back({names[*pass] + ".", *pass + 1, false});
            }
            if (result.size() + pending.size() > limit) {
                source_error(source, "Macro body too long.");
                return false;
            }
        }
        at = end;
    }
    source->body = std::move(result);
    source->labels.reset();
    return true;
}
