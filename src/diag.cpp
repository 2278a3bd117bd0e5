#include "diag.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
void write_line(std::FILE* out, const std::string& file, int line, const std::string& message) {
    std::fwrite(file.data(), 1, file.size(), out);
    std::fprintf(out, ":%d: ", line);
    std::fwrite(message.data(), 1, message.size(), out);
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
    diag.error_seen = true;
    std::fwrite(name.data(), 1, name.size(), diag.stream);
    std::fprintf(diag.stream, ": %s\n", std::strerror(errnum));
}

void report_caret(Diagnostics& diag, const std::string& file, int line, const std::string& text, size_t column,
                  const std::string& message) {
    std::string extra;
    extra.reserve(text.size() * 2 + 8);
    extra += text;
    extra += '\n';
    size_t width = 0;
    const size_t stop = column < text.size() ? column : text.size();
    for (size_t i = 0; i < stop; i++) width = text[i] == '\t' ? (width / 8 + 1) * 8 : width + 1;
    extra.append(width, '-');
    extra += "^\n";
    report(diag, file, line, message, &extra);
}

void report_caret(const CaretSite& site, const std::string& message) {
    report_caret(*site.diag, *site.file, site.line, *site.text, site.column, message);
}

bool report_close_output(Diagnostics& diag, std::FILE* stream, const std::string& name) {
    errno = 0;
    int failure = 0;
    if (std::fflush(stream) != 0) failure = errno ? errno : EIO;
    if (!failure && std::ferror(stream)) failure = EIO;
    if (std::fclose(stream) != 0 && !failure) failure = errno ? errno : EIO;
    if (failure) report_system_error(diag, name, failure);
    return failure == 0;
}

void fatal(const char* module, const char* message) {
    std::fprintf(stderr, "%s: %s\n", module, message);
    std::fflush(stderr);
    std::abort();
}
