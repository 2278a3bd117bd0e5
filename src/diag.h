// The diagnostic printer: "file:line: message" lines with optional extra text,
// warnings, system errors as "name: reason", the caret diagnostic's layout, and
// the fatal assertion. A leaf: it includes nothing of ours. Where diagnostics
// go and whether an error was seen belong to a Diagnostics object of the run.
#pragma once

#include <cstdio>
#include <string>

struct Diagnostics {
    std::FILE* stream = stderr;
    bool error_seen = false;  // any error (not a warning) reported so far
    // A run may assemble its sources again (with some words read otherwise);
    // then only the last assembly's diagnostics are to be seen. Once a reading
    // that may be revised was made, diagnostics are held until the run knows
    // whether they stand: in memory, and past HOLD_MEMORY_MAX bytes in a
    // temporary file.
    std::FILE* held = nullptr;   // while holding: where they go (stream is the final place)
    char* held_text = nullptr;   // held in memory: the text (held is a memory stream)
    size_t held_size = 0;
    uint64_t count = 0;          // diagnostics of this assembly, shown or not
    uint64_t held_from = 0;      // count when holding began
    uint64_t already_shown = 0;  // the first of this assembly that an earlier one showed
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
// Writes out what was reported so far: diagnostics are batched for speed, and
// are flushed where a run may wait (a new source file, a read that can block)
// and wherever it ends.
void flush_diagnostics(Diagnostics& diag);
inline constexpr long HOLD_MEMORY_MAX = long{1} << 22;
// From now on the diagnostics are held (nothing to do while they are).
void hold_diagnostics(Diagnostics& diag);
// The held diagnostics are shown after those shown before; holding ends.
void release_diagnostics(Diagnostics& diag);
// The held diagnostics are dropped and a new assembly of the run begins: its
// first diagnostics, up to where holding began, repeat those already shown
// and are not shown again.
void restart_diagnostics(Diagnostics& diag);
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
