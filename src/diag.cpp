#include "diag.h"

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

void write_line(std::FILE* out, const std::string& file, int line, const std::string& message) {
    put_text(out, file);
    std::fprintf(out, ":%d: ", line);
    put_text(out, message);
    std::fputc('\n', out);
}
}  // namespace

void report(Diagnostics& diag, const std::string& file, int line, const std::string& message,
            const std::string* extra) {
    diag.error_seen = true;
    write_line(diag.stream, file, line, message);
    if (extra) std::fwrite(extra->data(), 1, extra->size(), diag.stream);
}

void report_warning(Diagnostics& diag, const std::string& file, int line, const std::string& message) {
    write_line(diag.stream, file, line, message);
}

void report_system_error(Diagnostics& diag, const std::string& name, int errnum) {
    report_file_error(diag, name, std::strerror(errnum));
}

void report_file_error(Diagnostics& diag, const std::string& name, const std::string& reason) {
    diag.error_seen = true;
    put_text(diag.stream, name);
    std::fputs(": ", diag.stream);
    put_text(diag.stream, reason);
    std::fputc('\n', diag.stream);
}

void flush_diagnostics(Diagnostics& diag) { std::fflush(diag.stream); }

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
