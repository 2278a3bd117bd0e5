// The preprocessor: reads the physical lines of a file or a supplied text
// through its input (input/physical_lines.h), numbers them, runs substitution,
// recognises the $ directives and the word directives (include,
// conditionals, macro recording), records and expands macros in the common
// syntax, and hands out one line per request.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/output.h"
#include "input/physical_lines.h"

struct SymTab;

// Supplies the text of a source by name instead of a file; returns nullptr
// when there is no such source. The text must stay alive for the whole run.
using SourceProvider = std::function<const std::string*(const std::string& name)>;

// Bound on the text a run passes through the readers: every physical line as
// substituted and every line handed out count their length. Unlimited in the
// program; the fuzz target lowers it so that each input stays short, since a
// few nested macro calls can stand for millions of lines. When the bound is
// reached, it is reported once and every source ends.
struct TextBudget {
    uint64_t limit = UINT64_MAX;
    uint64_t used = 0;
    bool reported = false;
};

// The texts of the sources that cannot be read twice (a pipe, a terminal),
// kept as they were read, so that a further assembly of the run reads them
// again: by name, one entry for each opening in order (none for a file that
// can be read again).
struct KeptInputs {
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct Kept {
        std::string text;
        std::pair<uint64_t, uint64_t> identity{0, 0};
        bool may_block = false;  // read from a pipe or a terminal
        // An input that its source stopped reading before its end (at an
        // "end" line, say): the rest is read only if a further assembly needs it.
        std::unique_ptr<std::FILE, CloseFile> rest;
    };
    std::map<std::string, std::vector<std::unique_ptr<Kept>>> by_name;
    std::map<std::string, size_t> opened;  // openings of each name in this assembly
};
// Before a further assembly: the rest of every kept input that was not read
// to its end is read into its text (a later assembly may read further).
void kept_inputs_complete(KeptInputs& kept);

// What the command line tells the readers of a run, shared by its sources:
// where includes are looked for next, and (kept here) the name of every file
// the run opened, in the order opened.
struct Listing;
struct ReadSettings {
    std::vector<std::string> include_dirs;
    std::vector<std::string> files_opened;
    Listing* listing = nullptr;  // the lines read go here (none: no listing)
};

struct Source {
    SourceProvider provider;
    std::string file;
    // The physical line last read, as substituted, while lines of it are
    // still to be handed out or a macro is recorded; the raw line when it had
    // to be assembled or repaired.
    std::string buf;
    std::optional<size_t> cur;          // next line to hand out from buf
    int32_t line_no = 0;
    SymTab* symtab = nullptr;
    std::vector<bool> cond;  // conditional levels; cond[0] is always true
    int32_t depth = 0;
    int32_t false_levels = 0;  // how many levels 1..depth are false (source_active in O(1))
    // Which levels the word spellings (ifdef, ifndef, if) opened, and how many
    // of those are false: lines they skip are not substituted.
    std::vector<bool> cond_word;
    // Which levels opened by $if a word else flipped: their endif may be a word too.
    std::vector<bool> cond_flipped;
    int32_t word_levels = 0;
    int32_t false_word_levels = 0;
    // A macro in the common syntax (NAME MACRO ... ENDM) being recorded: its
    // name, its body as written, and how deep MACRO lines inside it nest.
    std::optional<std::string> common_macro;
    std::string common_body;
    int32_t common_nesting = 0;
    bool common_defines = false;  // false: the definition stands where lines are skipped
    int32_t macro_line = 0;       // the header line of the macro recorded (either syntax)
    // The expansions of such macros being handed out, innermost last: their
    // lines go through the reader as lines of the file do, with the call's
    // line number.
    struct Expansion {
        std::string text;
        size_t next = 0;         // the next line's start
        int32_t cond_depth = 0;  // the conditional depth at the call, which MEXIT goes back to
        bool again = false;      // a call read again by source_call_again
    };
    std::vector<Expansion> expansions;
    size_t line_expansion = 0;      // which expansion (1 = the outermost) the line read last came from, or 0
    uint64_t expansion_bytes = 0;   // text the expansions of the current file line produced
    std::optional<std::string> macro;
    std::optional<std::string> body;
    std::optional<std::string> labels;
    bool body_too_long = false;  // the recording outgrew any use; the macro is not defined
    std::unique_ptr<Source> include;
    int32_t include_depth = 0;  // 0 for a command-line source, parent's + 1 for a child
    Source* parent = nullptr;   // the including source of a child
    // Which file this is, whatever name it was opened by: device and inode in
    // file mode, the address of the supplied text otherwise.
    std::pair<uint64_t, uint64_t> identity{0, 0};
    // Files that were open in a chain of inclusions that went too deep, shared
    // by a command-line source and all its children: such a file is not
    // included again inside itself.
    std::shared_ptr<std::set<std::pair<uint64_t, uint64_t>>> too_deep;
    // The run's text bound, shared by the sources of a run; a source opened
    // without one has its own.
    std::shared_ptr<TextBudget> budget;
    // The identity of every file the run opened, shared like the budget: no
    // output may overwrite one of them.
    std::shared_ptr<FileIdentities> files_read;
    // The run's kept inputs (none: nothing is kept), shared like the budget,
    // and this source's own entry while it is read for the first time.
    std::shared_ptr<KeptInputs> kept;
    KeptInputs::Kept* keeping = nullptr;
    std::shared_ptr<ReadSettings> settings;  // the run's (none: no include directories, nothing kept)
    Listing* listing = nullptr;              // the settings' listing, looked at on every line
    bool ended = false;
    // The input its physical lines are read from (input/physical_lines.h).
    PhysicalInput input;

    // buf holds one line: a newline, if any, only as its last character.
    bool buf_one_line = false;

    Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source();  // closes the stream of a source abandoned before its end
};

// The command-line name of standard input, and the name its lines are
// reported and listed under. An include of "-" names a file.
inline constexpr const char* STANDARD_INPUT_ARGUMENT = "-";
inline constexpr const char* STANDARD_INPUT_NAME = "<stdin>";

// A source named on the command line ("-": standard input, unless a provider
// supplies the texts). Returns nullptr (after reporting "cpu12asm: name:
// reason") when the input cannot be had; a directory cannot. The sources of
// one run share its budget and its set of files read; a child of an $include
// gets its parent's.
std::unique_ptr<Source> source_open(const std::string& name, SymTab* symtab, const SourceProvider& provider,
                                    std::shared_ptr<TextBudget> budget = nullptr,
                                    std::shared_ptr<FileIdentities> files_read = nullptr,
                                    std::shared_ptr<KeptInputs> kept = nullptr,
                                    std::shared_ptr<ReadSettings> settings = nullptr);
// Hands out one line into out (terminated by '\n' unless it is a last line
// without one); returns false when the input has ended.
bool source_read_line(Source* source, std::string& out, int32_t& out_line_no, std::string& out_file);
// At an "end" statement: the statements (lines that are neither blank nor
// comments) left unread in the source that handed the line out and in each
// source that includes it, read through without substitution or includes.
size_t source_statements_left(Source* source);
void source_close(Source* source);
void source_error(Source* source, const std::string& message);
bool source_active(const Source* source);
// by_word: opened by ifdef, ifndef or if rather than $if.
void source_push_level(Source* source, bool value, bool by_word = false);
void source_set_level(Source* source, bool value);
void source_pop_level(Source* source);

// Macro recording.
void macro_capture_label(Source* source);
void macro_append_line(Source* source);
void macro_add_label(Source* source, const std::string& label);
// False (after reporting) when the suffixed body would grow beyond all use.
bool macro_suffix_labels(Source* source);

// Macros in the common syntax (expand/common_macro.h). The statement loop read
// NAME MACRO: the lines read next, up to ENDM, are its body (recorded by the
// source that handed the line out, an include of this one perhaps).
void source_begin_macro(Source* source, const std::string& name);
// Takes the physical line while a definition is recorded: a body line, or
// the ENDM that ends it. False: no definition is recorded.
bool common_macro_record(Source* source, std::string_view line);
// Expands the line when its first word (after a first-column label) names a
// macro: the expansion is handed out next. False: the line is no call.
bool common_macro_call(Source* source, std::string_view line, size_t lead);
// The statement loop found no instruction in the word at `word` of the line
// it was handed: where the word names a macro in other letter case (warned),
// or one the reader did not call behind a label, the rest of the line from
// that word is read next as the call. False: the word names no macro.
bool source_call_again(Source* source, std::string_view line, size_t word);
// Whether exactly one macro of the run has the name in other letter case
// (source_call_again would take the word as its call).
bool source_macro_in_other_case(const SymTab* table, std::string_view name);
// MEXIT, in a line of an expansion: the rest of the expansion is dropped.
bool common_macro_exit(Source* source, std::string_view line, size_t lead);
// The next line of the innermost expansion; false when none is pending.
bool common_macro_next_line(Source* source, std::string_view& line);
