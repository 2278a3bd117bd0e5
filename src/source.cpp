// Placeholder reader: plain lines, no preprocessing (replaced by the full reader).
#include "source.h"

#include <cerrno>

#include "SymTab.h"

std::unique_ptr<Source> source_open(const std::string& name, SymTab* symtab, const SourceProvider& provider) {
    auto source = std::make_unique<Source>();
    source->file = name;
    source->symtab = symtab;
    source->provider = provider;
    source->cond.assign(1, true);
    if (provider) {
        source->text = provider(name);
        if (!source->text) {
            report_system_error(name, ENOENT);
            return nullptr;
        }
    } else {
        source->stream = std::fopen(name.c_str(), "r");
        if (!source->stream) {
            report_system_error(name, errno);
            return nullptr;
        }
    }
    return source;
}

bool source_read_line(Source* source, std::string& out, int32_t& out_line_no, std::string& out_file) {
    out.clear();
    if (source->ended) return false;
    if (source->text) {
        if (source->text_pos >= source->text->size()) { source->ended = true; return false; }
        size_t nl = source->text->find('\n', source->text_pos);
        size_t end = nl == std::string::npos ? source->text->size() : nl + 1;
        out.assign(*source->text, source->text_pos, end - source->text_pos);
        source->text_pos = end;
    } else {
        int c;
        while ((c = std::fgetc(source->stream)) != EOF) {
            out.push_back(static_cast<char>(c));
            if (c == '\n') break;
        }
        if (out.empty()) { std::fclose(source->stream); source->stream = nullptr; source->ended = true; return false; }
    }
    source->line_no++;
    symtab_substitute(source->symtab, out);
    out_line_no = source->line_no;
    out_file = source->file;
    return true;
}

void source_close(Source*) {}
void source_error(Source* source, const std::string& message) { report(source->file, source->line_no, message); }
bool source_active(const Source*) { return true; }
void source_push_level(Source*, bool) {}
void source_set_level(Source*, bool) {}
void source_pop_level(Source*) {}
void macro_capture_label(Source*) {}
void macro_append_line(Source*) {}
void macro_add_label(Source*, const std::string&) {}
void macro_suffix_labels(Source*) {}
size_t strcasestr_pos(const std::string&, const std::string&, size_t) { return std::string::npos; }
