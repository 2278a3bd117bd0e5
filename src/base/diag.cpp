// The diagnostic printer's work: formatting, holding and ordering the
// diagnostics of a run, the caret layout and the closing count.
#include "base/diag.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Bytes that would act on a terminal instead of showing: they are written as
// \xHH. Tabs and newlines keep their layout role.
inline bool needs_escape(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F; }

// text with every such byte escaped.
void append_escaped(std::string& out, const char* text, size_t size) {
    static const char hex[] = "0123456789abcdef";
    size_t clean = 0;
    while (clean < size && !needs_escape(static_cast<unsigned char>(text[clean]))) clean++;
    out.append(text, clean);
    for (size_t i = clean; i < size; i++) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needs_escape(c)) {
            out.push_back(text[i]);
            continue;
        }
        out += "\\x";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
    }
}
void append_escaped(std::string& out, const std::string& text) { append_escaped(out, text.data(), text.size()); }

enum class Severity { ERROR, WARNING, NOTE };

// Notes the state before a diagnostic, keeping the latest RECENT_MAX to
// 2 * RECENT_MAX of them: a statement that fails reports a few.
constexpr size_t RECENT_MAX = 64;
void note_before(Diagnostics& diag) {
    if (diag.recent.size() >= 2 * RECENT_MAX)
        diag.recent.erase(diag.recent.begin(), diag.recent.begin() + static_cast<std::ptrdiff_t>(RECENT_MAX));
    Diagnostics::Before& before = diag.recent.emplace_back();
    before.count = diag.count;
    before.errors = diag.errors;
    before.warnings = diag.warnings;
    before.error_seen = diag.error_seen;
    before.held = diag.held.size();
    before.listed = diag.listed.size();
    before.last_held_size = diag.held.empty() ? 0 : diag.held.back().size;
    before.text_size = diag.spill ? diag.spilled_size : diag.held_text.size();
}

// The state before the diagnostic that followed the mark, or none.
const Diagnostics::Before* before_of(const Diagnostics& diag, uint64_t mark) {
    for (auto it = diag.recent.rbegin(); it != diag.recent.rend(); ++it) {
        if (it->count == mark) return &*it;
        if (it->count < mark) break;
    }
    return nullptr;
}

// Counts a diagnostic; false when an earlier assembly of the run showed it.
bool admit(Diagnostics& diag, Severity severity) {
    note_before(diag);
    if (severity == Severity::ERROR) diag.error_seen = true;
    // One that an earlier assembly showed is counted, as shown, all the same.
    if (severity == Severity::ERROR) diag.errors++;
    else if (severity == Severity::WARNING) diag.warnings++;
    return ++diag.count > diag.already_shown;
}

// A file's readings, a name that no reading announced taken as read from
// where it is first named.
Diagnostics::FileReadings& readings_of(Diagnostics& diag, const std::string& file) {
    Diagnostics::FileReadings& readings = diag.readings[file];
    if (readings.count == 0) {
        readings.count = 1;
        readings.stretches.emplace_back(1, diag.stretches++);
    }
    return readings;
}

// Where a diagnostic naming file:line stands (no file: after all read so far):
// in the latest reading of the file, the stretch that holds the line.
uint32_t stretch_of(Diagnostics& diag, const std::string* file, int32_t line) {
    if (!file) return 2 * diag.stretches;
    const Diagnostics::FileReadings& readings = readings_of(diag, *file);
    const auto first = readings.stretches.begin() + static_cast<std::ptrdiff_t>(readings.latest);
    auto after = std::upper_bound(first, readings.stretches.end(), line,
                                  [](int32_t value, const std::pair<int32_t, uint32_t>& s) { return value < s.first; });
    // A line above the first stretch's start belongs to it too.
    if (after != first) --after;
    return 2 * after->second + 1;
}

// Held texts that outgrow memory move to a temporary file (where there is
// none, they stay in memory).
[[gnu::noinline]] void spill_held(Diagnostics& diag) {
    std::FILE* file = std::tmpfile();
    if (!file) return;
    std::fwrite(diag.held_text.data(), 1, diag.held_text.size(), file);
    diag.spilled_size = diag.held_text.size();
    diag.held_text.clear();
    diag.held_text.shrink_to_fit();
    diag.spill = file;
}

void keep_for_listing(Diagnostics& diag, Severity severity, const std::string* file, int line,
                      const std::string& message) {
    ListedDiagnostic listed;
    if (file) listed.reading = readings_of(diag, *file).count;
    listed.kind = severity == Severity::ERROR     ? ListedDiagnostic::ERROR
                  : severity == Severity::WARNING ? ListedDiagnostic::WARNING
                                                  : ListedDiagnostic::NOTE;
    if (file) listed.file = *file;
    listed.line = line;
    constexpr std::string_view WARNING_WORD = "Warning: ";
    listed.message = message.starts_with(WARNING_WORD) ? message.substr(WARNING_WORD.size()) : message;
    diag.listed.push_back(std::move(listed));
}

// The diagnostic's text goes out now, or is held with its place.
void deliver(Diagnostics& diag, Severity severity, const std::string* file, int line, const std::string& message,
             const std::string& text) {
    if (diag.keep_for_listing) keep_for_listing(diag, severity, file, line, message);
    if (!diag.ordered && !diag.holding) {
        std::fwrite(text.data(), 1, text.size(), diag.stream);
        diag.written_through = diag.count;
        return;
    }
    const uint64_t offset = diag.spill ? diag.spilled_size : diag.held_text.size();
    // A note stays with the diagnostic it explains, wherever its own line is.
    if (severity == Severity::NOTE && !diag.held.empty()) diag.held.back().size += text.size();
    else diag.held.push_back({stretch_of(diag, file, line), line, offset, text.size()});
    if (diag.spill) {
        std::fwrite(text.data(), 1, text.size(), diag.spill);
        diag.spilled_size += text.size();
        return;
    }
    diag.held_text += text;
    if (diag.held_text.size() > HOLD_MEMORY_MAX) spill_held(diag);
}

void line_text(std::string& text, const std::string& file, int line, const std::string& message) {
    append_escaped(text, file);
    text += ':';
    text += std::to_string(line);
    text += ": ";
    append_escaped(text, message);
    text += '\n';
}

void drop_held(Diagnostics& diag) {
    diag.held.clear();
    diag.held_text.clear();
    if (diag.spill) std::fclose(diag.spill);
    diag.spill = nullptr;
    diag.spilled_size = 0;
}
}  // namespace

Diagnostics::~Diagnostics() {
    if (spill) std::fclose(spill);
}

void report(Diagnostics& diag, const std::string& file, int line, const std::string& message,
            const std::string* extra) {
    if (!admit(diag, Severity::ERROR)) return;
    std::string text;
    line_text(text, file, line, message);
    if (extra) text += *extra;
    deliver(diag, Severity::ERROR, &file, line, message, text);
}

void report_warning(Diagnostics& diag, const std::string& file, int line, const std::string& message) {
    if (!admit(diag, Severity::WARNING)) return;
    std::string text;
    line_text(text, file, line, message);
    deliver(diag, Severity::WARNING, &file, line, message, text);
}

void report_note(Diagnostics& diag, const std::string& file, int line, const std::string& message) {
    if (!admit(diag, Severity::NOTE)) return;
    std::string text;
    line_text(text, file, line, message);
    deliver(diag, Severity::NOTE, &file, line, message, text);
}

void report_system_error(Diagnostics& diag, const std::string& name, int errnum) {
    report_file_error(diag, name, std::strerror(errnum));
}

void report_file_error(Diagnostics& diag, const std::string& name, const std::string& reason) {
    if (!admit(diag, Severity::ERROR)) return;
    // A message with no file and line is the program's own: its name comes first.
    std::string message = "cpu12asm: ";
    if (!name.empty()) message += name + ": ";
    message += reason;
    std::string text;
    append_escaped(text, message);
    text += '\n';
    deliver(diag, Severity::ERROR, nullptr, 0, message, text);
}

void diag_note_reading(Diagnostics& diag, const std::string& file, int32_t from_line) {
    Diagnostics::FileReadings& readings = diag.readings[file];
    if (from_line <= 1) {
        readings.latest = readings.stretches.size();
        readings.count++;
    } else if (readings.stretches.size() > readings.latest && from_line <= readings.stretches.back().first) {
        return;  // within a reading the stretches only go down the file
    }
    readings.stretches.emplace_back(from_line, diag.stretches++);
}

void flush_diagnostics(Diagnostics& diag) { std::fflush(diag.stream); }

void hold_diagnostics(Diagnostics& diag) { diag.holding = true; }

void release_diagnostics(Diagnostics& diag) {
    diag.holding = false;
    diag.written_through = diag.count;
    if (diag.held.empty()) return;
    std::vector<Diagnostics::Held>& held = diag.held;
    // Most arrive in order already: those found at the end move to their lines.
    auto before = [](const Diagnostics::Held& a, const Diagnostics::Held& b) {
        if (a.stretch != b.stretch) return a.stretch < b.stretch;
        if (a.line != b.line) return a.line < b.line;
        return a.offset < b.offset;
    };
    if (!std::is_sorted(held.begin(), held.end(), before)) std::sort(held.begin(), held.end(), before);
    if (!diag.spill) {
        for (const Diagnostics::Held& entry : held)
            std::fwrite(diag.held_text.data() + entry.offset, 1, entry.size, diag.stream);
    } else {
        std::fflush(diag.spill);
        std::string text;
        uint64_t at = UINT64_MAX;  // the file's read position, where known
        for (const Diagnostics::Held& entry : held) {
            if (entry.offset != at && fseeko(diag.spill, static_cast<off_t>(entry.offset), SEEK_SET) != 0) continue;
            text.resize(entry.size);
            const size_t got = std::fread(text.data(), 1, entry.size, diag.spill);
            std::fwrite(text.data(), 1, got, diag.stream);
            at = entry.offset + got;
        }
    }
    drop_held(diag);
}

void diag_before_wait(Diagnostics& diag) {
    if (!diag.holding) release_diagnostics(diag);
    std::fflush(diag.stream);
}

void restart_diagnostics(Diagnostics& diag) {
    // Written out so far: all of them when nothing was held.
    const uint64_t shown = std::max(diag.written_through, diag.already_shown);
    drop_held(diag);
    diag.holding = false;
    diag.listed.clear();
    diag.readings.clear();
    diag.stretches = 0;
    diag.already_shown = shown;
    diag.count = 0;
    diag.recent.clear();
    diag.written_through = 0;
    diag.errors = 0;
    diag.warnings = 0;
    diag.error_seen = false;
}

uint64_t diag_errors_since(const Diagnostics& diag, uint64_t mark) {
    if (diag.count == mark) return 0;
    const Diagnostics::Before* before = before_of(diag, mark);
    // Past the latest noted: counted as errors, so that a caller takes nothing back.
    return before ? diag.errors - before->errors : diag.count - mark;
}

bool diag_rollback(Diagnostics& diag, uint64_t mark) {
    if (diag.count == mark) return true;
    const Diagnostics::Before* found = before_of(diag, mark);
    if (!found || diag.written_through > mark || diag.held.size() < found->held || diag.listed.size() < found->listed)
        return false;
    const Diagnostics::Before before = *found;
    if (diag.spill) {
        // The texts moved to the file keep their offsets: what follows the mark is overwritten later.
        if (fseeko(diag.spill, static_cast<off_t>(before.text_size), SEEK_SET) != 0) return false;
        diag.spilled_size = before.text_size;
    } else {
        diag.held_text.resize(before.text_size);
    }
    diag.held.resize(before.held);
    if (!diag.held.empty()) diag.held.back().size = before.last_held_size;
    diag.listed.resize(before.listed);
    diag.count = before.count;
    diag.errors = before.errors;
    diag.warnings = before.warnings;
    diag.error_seen = before.error_seen;
    while (!diag.recent.empty() && diag.recent.back().count >= mark) diag.recent.pop_back();
    return true;
}

void finish_diagnostics(Diagnostics& diag) {
    release_diagnostics(diag);
    if (diag.errors > 0 || diag.warnings > 0) {
        std::string line = "cpu12asm: ";
        auto part = [&line](uint64_t n, const char* word) {
            if (n == 0) return;
            if (line.size() > 10) line += ", ";
            line += std::to_string(n) + " " + word + (n == 1 ? "" : "s");
        };
        part(diag.errors, "error");
        part(diag.warnings, "warning");
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), diag.stream);
    }
    std::fflush(diag.stream);
}

void report_caret(Diagnostics& diag, const std::string& file, int line, const std::string& text, size_t column,
                  const std::string& message) {
    std::string extra;
    extra.reserve(text.size() * 2 + 8);
    append_escaped(extra, text.data(), text.size());
    extra += '\n';
    size_t width = 0;
    const size_t stop = column < text.size() ? column : text.size();
    for (size_t i = 0; i < stop; i++) {
        if (text[i] == '\t') width = (width / 8 + 1) * 8;
        else width += needs_escape(static_cast<unsigned char>(text[i])) ? 4 : 1;
    }
    extra.append(width, '-');
    extra += "^\n";
    report(diag, file, line, message, &extra);
}

void report_caret(const CaretSite& site, const std::string& message) {
    report_caret(*site.diag, *site.file, site.line, *site.text, site.column, message);
}

void fatal(const char* module, const char* message) {
    std::fprintf(stderr, "%s: %s\n", module, message);
    std::fflush(stderr);
    std::abort();
}
