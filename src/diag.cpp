#include "diag.h"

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
    for (size_t i = 0; i < size; i++) {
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

void put_text(std::FILE* out, const std::string& text) {
    size_t clean = 0;
    while (clean < text.size() && !needs_escape(static_cast<unsigned char>(text[clean]))) clean++;
    if (clean == text.size()) {
        std::fwrite(text.data(), 1, text.size(), out);
        return;
    }
    std::string escaped(text, 0, clean);
    append_escaped(escaped, text.data() + clean, text.size() - clean);
    std::fwrite(escaped.data(), 1, escaped.size(), out);
}

// Counts a diagnostic; false when an earlier assembly of the run showed it.
bool admit(Diagnostics& diag, bool error) {
    if (error) diag.error_seen = true;
    return ++diag.count > diag.already_shown;
}

// Held diagnostics that outgrow memory move to a temporary file (where there
// is none, they stay in memory).
[[gnu::noinline]] void spill_held(Diagnostics& diag) {
    std::FILE* file = std::tmpfile();
    if (!file) return;
    std::fflush(diag.held);
    std::fwrite(diag.held_text, 1, diag.held_size, file);
    std::fclose(diag.held);
    std::free(diag.held_text);
    diag.held_text = nullptr;
    diag.held_size = 0;
    diag.held = file;
}

std::FILE* destination(Diagnostics& diag) {
    if (!diag.held) return diag.stream;
    if (diag.held_text && std::ftell(diag.held) > HOLD_MEMORY_MAX) spill_held(diag);
    return diag.held;
}

void write_line(std::FILE* out, const std::string& file, int line, const std::string& message) {
    put_text(out, file);
    std::fprintf(out, ":%d: ", line);
    put_text(out, message);
    std::fputc('\n', out);
}
}  // namespace

void report(Diagnostics& diag, const std::string& file, int line, const std::string& message,
            const std::string* extra) {
    if (!admit(diag, true)) return;
    std::FILE* out = destination(diag);
    write_line(out, file, line, message);
    if (extra) std::fwrite(extra->data(), 1, extra->size(), out);
}

void report_warning(Diagnostics& diag, const std::string& file, int line, const std::string& message) {
    if (admit(diag, false)) write_line(destination(diag), file, line, message);
}

void report_note(Diagnostics& diag, const std::string& file, int line, const std::string& message) {
    if (admit(diag, false)) write_line(destination(diag), file, line, message);
}

void report_system_error(Diagnostics& diag, const std::string& name, int errnum) {
    report_file_error(diag, name, std::strerror(errnum));
}

void report_file_error(Diagnostics& diag, const std::string& name, const std::string& reason) {
    if (!admit(diag, true)) return;
    std::FILE* out = destination(diag);
    // A message with no file and line is the program's own: its name comes first.
    std::fputs("cpu12asm: ", out);
    if (!name.empty()) {
        put_text(out, name);
        std::fputs(": ", out);
    }
    put_text(out, reason);
    std::fputc('\n', out);
}

void flush_diagnostics(Diagnostics& diag) { std::fflush(diag.held ? diag.held : diag.stream); }

void hold_diagnostics(Diagnostics& diag) {
    if (diag.held) return;
    std::fflush(diag.stream);
    // Without memory for it nothing is held: what this assembly shows then stands.
    diag.held = open_memstream(&diag.held_text, &diag.held_size);
    diag.held_from = diag.count;
}

namespace {
void end_holding(Diagnostics& diag) {
    std::fclose(diag.held);
    diag.held = nullptr;
    std::free(diag.held_text);
    diag.held_text = nullptr;
    diag.held_size = 0;
}
}  // namespace

void release_diagnostics(Diagnostics& diag) {
    if (!diag.held) return;
    std::fflush(diag.held);
    if (diag.held_text) {
        std::fwrite(diag.held_text, 1, diag.held_size, diag.stream);
    } else {
        std::rewind(diag.held);
        char block[1 << 14];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, diag.held)) > 0) std::fwrite(block, 1, got, diag.stream);
    }
    end_holding(diag);
}

void restart_diagnostics(Diagnostics& diag) {
    // Shown so far: all of them when nothing was held.
    const uint64_t shown = std::max(diag.held ? diag.held_from : diag.count, diag.already_shown);
    if (diag.held) end_holding(diag);
    diag.already_shown = shown;
    diag.count = 0;
    diag.error_seen = false;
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
