// The diagnostic printer: "file:line: message" lines with optional extra text,
// warnings and notes, system errors as "name: reason", the caret diagnostic's
// layout, the closing count, and the fatal assertion. A leaf: it includes
// nothing of ours. Where diagnostics go, whether an error was seen and how
// they are ordered belong to a Diagnostics object of the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

// A diagnostic as the listing shows it, under the line it names.
struct ListedDiagnostic {
    enum Kind : uint8_t { ERROR, WARNING, NOTE };
    Kind kind = ERROR;
    std::string file;  // empty: it names no file
    int32_t line = 0;
    std::string message;  // without a "Warning: " in front
    uint32_t reading = 0;  // which reading of the file it concerns: 1 for the first
};

struct Diagnostics {
    std::FILE* stream = stderr;
    bool error_seen = false;  // any error (not a warning) reported so far
    // Ordered: every diagnostic is held until release_diagnostics, which
    // writes them in the order the run read the lines they name: each file
    // read is noted with the line it is read from (diag_note_reading, at its
    // start and where an include returns to it), and a diagnostic stands in
    // the stretch of reading that holds its line (of a file read twice: the
    // reading under way when it was reported, the latest at the end), then by
    // line, then in the order reported. Those that name no
    // file stand after the lines read before them. Unordered (a library call
    // in a test), each is written at once unless holding began.
    bool ordered = false;
    bool holding = false;
    // Kept for the listing as well, when it wants them.
    bool keep_for_listing = false;
    std::vector<ListedDiagnostic> listed;
    // Shown this assembly: errors and warnings (notes count as neither).
    uint64_t errors = 0, warnings = 0;
    // The held diagnostics: their places and where their text is. The text
    // is kept in memory, and past HOLD_MEMORY_MAX bytes in a temporary file.
    struct Held {
        uint32_t stretch;  // 2 * (its stretch of reading) + 1; 2 * (stretches so far) for no file
        int32_t line;
        uint64_t offset;  // of the text, among all held texts
        uint64_t size;
    };
    std::vector<Held> held;
    std::string held_text;
    std::FILE* spill = nullptr;  // once the texts outgrew memory
    uint64_t spilled_size = 0;
    // Each file's stretches of reading: the line each starts at and its
    // number; those of its latest reading from `latest` on (ascending), and
    // how many times it was read.
    struct FileReadings {
        std::vector<std::pair<int32_t, uint32_t>> stretches;
        size_t latest = 0;
        uint32_t count = 0;
    };
    std::unordered_map<std::string, FileReadings> readings;
    uint32_t stretches = 0;
    // A run may assemble its sources again (with some words read otherwise);
    // then only the last assembly's diagnostics are to be seen.
    uint64_t count = 0;          // diagnostics of this assembly, shown or not
    uint64_t already_shown = 0;  // the first of this assembly that an earlier one wrote out
    uint64_t written_through = 0;  // count at the last one written out at once
    // The state before each of the latest diagnostics, for diag_rollback.
    struct Before {
        uint64_t count = 0, errors = 0, warnings = 0;
        bool error_seen = false;
        size_t held = 0, listed = 0;
        uint64_t last_held_size = 0;  // the size of the last held one (a note grows it)
        uint64_t text_size = 0;       // of all held texts
    };
    std::vector<Before> recent;
    Diagnostics() = default;
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;
    ~Diagnostics();
};

// "%s:%d: %s\n", then extra unchanged. Counts as an error.
void report(Diagnostics& diag, const std::string& file, int line, const std::string& message,
            const std::string* extra = nullptr);
// The same line, but a warning: it does not make the run fail.
void report_warning(Diagnostics& diag, const std::string& file, int line, const std::string& message);
// The same line, a note that explains a diagnostic just reported (where a
// symbol was defined, say): it counts as neither an error nor a warning.
void report_note(Diagnostics& diag, const std::string& file, int line, const std::string& message);
// perror-style "cpu12asm: name: reason" for errno. Counts as an error.
void report_system_error(Diagnostics& diag, const std::string& name, int errnum);
// "cpu12asm: name: reason" with a reason of our own ("cpu12asm: reason" when
// name is empty). Counts as an error.
void report_file_error(Diagnostics& diag, const std::string& name, const std::string& reason);
// The run reads `file` from `from_line` on (1 where a reading of it begins,
// each time it is read): a stretch of the order that ordered diagnostics are
// written in.
void diag_note_reading(Diagnostics& diag, const std::string& file, int32_t from_line);
// Writes out what was written so far (diagnostics are batched for speed).
void flush_diagnostics(Diagnostics& diag);
inline constexpr uint64_t HOLD_MEMORY_MAX = uint64_t{1} << 22;
// From now on the diagnostics are held, as if ordered.
void hold_diagnostics(Diagnostics& diag);
// The held diagnostics are written in order after those written before;
// they stand (holding ends).
void release_diagnostics(Diagnostics& diag);
// The run may wait now (for a pipe or a terminal): what it holds is written
// out, unless a further assembly may still replace it.
void diag_before_wait(Diagnostics& diag);
// The held diagnostics are dropped and a new assembly of the run begins: its
// first diagnostics, up to those an earlier assembly wrote out, repeat those
// and are not shown again.
void restart_diagnostics(Diagnostics& diag);
// A point of the run's reporting, as a statement's start: how many
// diagnostics it has reported so far. A reading of the statement that failed
// can be taken back while its diagnostics are still held (as an ordered run
// holds all of a line's).
inline uint64_t diag_mark(const Diagnostics& diag) { return diag.count; }
// Errors (not warnings or notes) reported since the mark.
uint64_t diag_errors_since(const Diagnostics& diag, uint64_t mark);
// Drops every diagnostic reported since the mark, as if none had been; false
// (nothing dropped) when some of them have been written out already, or when
// the mark lies too many diagnostics back.
bool diag_rollback(Diagnostics& diag, uint64_t mark);
// The end of a run: the held diagnostics, then, when any error or warning
// was shown, one line "cpu12asm: 3 errors, 1 warning" (a zero part left out).
void finish_diagnostics(Diagnostics& diag);
// report with a copy of the line and a caret under `column` (tabs to multiples
// of 8) as the extra text; text holds the line as scanned. Control bytes of
// the line (as of any file name or message) are shown as \xHH.
void report_caret(Diagnostics& diag, const std::string& file, int line, const std::string& text, size_t column,
                  const std::string& message);

// Where a statement's caret diagnostics point: the line as scanned, the caret's
// column, and the file and line number to name.
struct CaretSite {
    Diagnostics* diag;
    const std::string* file;
    int line;
    const std::string* text;
    size_t column;
};
void report_caret(const CaretSite& site, const std::string& message);

// Internal consistency failure: prints "module: message" to stderr and aborts.
[[noreturn]] void fatal(const char* module, const char* message);
