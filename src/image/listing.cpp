// The listing's text: the lines with their addresses and bytes after
// resolution, the diagnostics under them, the symbols.
#include "image/listing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "image/program.h"
#include "image/symtab.h"

void listing_add(Listing& listing, ListingLine::Kind kind, int32_t line, std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    ListingLine entry;
    entry.kind = kind;
    entry.line = line;
    entry.text.assign(text);
    listing.lines.push_back(std::move(entry));
}

void listing_place(Listing& listing, uint16_t address, uint32_t length) {
    if (listing.lines.empty()) return;
    ListingLine& last = listing.lines.back();
    last.placed = true;
    last.address = address;
    last.length = length;
}

namespace {
constexpr uint32_t BYTES_PER_ROW = 4;

// One row: its columns and text, without blanks at its end.
void put_row(std::string& out, const char* columns, const std::string& text) {
    const size_t start = out.size();
    out += columns;
    out += text;
    while (out.size() > start && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    out += '\n';
}

// "LLLLL M AAAA BB BB BB BB  " then the text: the line number, its mark, the
// address and up to four bytes; more bytes go on rows of their own.
void put_line(std::string& out, const ListingLine& given, const Program* image) {
    char row[64];
    // A reservation places no bytes: only its address is shown.
    ListingLine entry = given;
    bool any_used = false;
    for (uint32_t i = 0; i < entry.length && !any_used; i++)
        any_used = image->used[static_cast<uint16_t>(entry.address + i)] != 0;
    if (!any_used) entry.length = 0;
    const char mark = entry.kind == ListingLine::EXPANSION ? '+' : entry.kind == ListingLine::SKIPPED ? '-' : ' ';
    std::string bytes;
    uint32_t shown = 0;
    auto next_bytes = [&](uint32_t from) {
        std::string text;
        for (uint32_t i = from; i < entry.length && i < from + BYTES_PER_ROW; i++) {
            const uint16_t address = static_cast<uint16_t>(entry.address + i);
            char hex[4];
            if (image->used[address]) std::snprintf(hex, sizeof hex, "%02X ", image->image[address]);
            else std::snprintf(hex, sizeof hex, "   ");
            text += hex;
        }
        return text;
    };
    bytes = next_bytes(0);
    shown = std::min(entry.length, BYTES_PER_ROW);
    if (entry.placed) std::snprintf(row, sizeof row, "%5d %c %04X %-12s ", entry.line, mark, entry.address, bytes.c_str());
    else std::snprintf(row, sizeof row, "%5d %c      %-12s ", entry.line, mark, "");
    put_row(out, row, entry.text);
    for (; shown < entry.length; shown += BYTES_PER_ROW) {
        std::snprintf(row, sizeof row, "        %04X %s", static_cast<uint16_t>(entry.address + shown),
                      next_bytes(shown).c_str());
        put_row(out, row, "");
    }
}
}  // namespace

namespace {
void put_diagnostic(std::string& out, const ListedDiagnostic& diagnostic) {
    static constexpr const char* MARKS[] = {"**** error: ", "**** warning: ", "**** note: "};
    out += MARKS[diagnostic.kind];
    for (const char c : diagnostic.message) out += c == '\n' ? ' ' : c;
    out += '\n';
}
}  // namespace

std::string listing_text(const Listing& listing, const Program* image,
                         const std::vector<ListedDiagnostic>& diagnostics) {
    // The diagnostics of each reading of a file and line, in the order reported.
    struct Place {
        std::string_view file;
        uint32_t reading;
        int32_t line;
        bool operator<(const Place& other) const {
            return std::tie(file, reading, line) < std::tie(other.file, other.reading, other.line);
        }
    };
    std::map<Place, std::vector<size_t>> by_line;
    for (size_t i = 0; i < diagnostics.size(); i++)
        if (!diagnostics[i].file.empty())
            by_line[{diagnostics[i].file, diagnostics[i].reading, diagnostics[i].line}].push_back(i);
    std::vector<bool> shown(diagnostics.size(), false);
    std::string out;
    // The readings the lines come from: a file that begins is read once more;
    // one that is returned to goes on with the reading it was in.
    std::map<std::string_view, uint32_t> readings;
    std::vector<std::pair<std::string_view, uint32_t>> open;
    for (const ListingLine& entry : listing.lines) {
        switch (entry.kind) {
        case ListingLine::FILE_BEGINS:
            out += "                            ; " + entry.text + "\n";
            open.emplace_back(entry.text, ++readings[entry.text]);
            continue;
        case ListingLine::CPU_BEGINS:
            out += "                            ; CPU " + entry.text + "\n";
            continue;
        case ListingLine::FILE_RETURNS:
            out += "                            ; back in " + entry.text + "\n";
            while (!open.empty() && open.back().first != entry.text) open.pop_back();
            continue;
        default: put_line(out, entry, image);
        }
        if (by_line.empty() || open.empty()) continue;
        const auto found = by_line.find({open.back().first, open.back().second, entry.line});
        if (found == by_line.end()) continue;
        for (const size_t i : found->second) {
            put_diagnostic(out, diagnostics[i]);
            shown[i] = true;
        }
        by_line.erase(found);
    }
    for (size_t i = 0; i < diagnostics.size(); i++)
        if (!shown[i]) put_diagnostic(out, diagnostics[i]);
    // The symbols sorted by name, each with its value in hexadecimal where it
    // has a number, else its kind.
    std::vector<const Symbol*> symbols;
    for (const Symbol* symbol : image->symtab->symbols)
        if (symbol->kind == SYM_LABEL || symbol->kind == SYM_EQU || symbol->kind == SYM_TRUE ||
            symbol->kind == SYM_FALSE || symbol->kind == SYM_MACRO)
            symbols.push_back(symbol);
    std::sort(symbols.begin(), symbols.end(), [](const Symbol* a, const Symbol* b) { return a->name < b->name; });
    out += "\nSymbols:\n";
    for (const Symbol* symbol : symbols) {
        char value[32];
        int32_t number = 0;
        ValueFailure failure;
        if (symbol->kind == SYM_TRUE || symbol->kind == SYM_FALSE)
            std::snprintf(value, sizeof value, "%s", symbol->kind == SYM_TRUE ? "flag set" : "flag not set");
        else if (symbol->kind == SYM_MACRO) std::snprintf(value, sizeof value, "macro");
        else if (symtab_symbol_value(image->symtab, symbol, number, failure))
            std::snprintf(value, sizeof value, "%04X", static_cast<unsigned>(number) & 0xFFFF);
        else std::snprintf(value, sizeof value, "undefined");
        out += symbol->name;
        out.append(symbol->name.size() < 24 ? 24 - symbol->name.size() : 1, ' ');
        out += value;
        out += '\n';
    }
    return out;
}
