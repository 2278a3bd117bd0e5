// The data directives' work: reading the items of a list, then emitting them
// (or their placeholder bytes and references).
#include "encode/data_directives.h"

#include "base/text.h"
#include "encode/leftover.h"
#include "image/program.h"
#include "image/symtab.h"
#include "syntax/operand_parser.h"
#include "syntax/parser.h"
#include "tables/opcode_tables.h"

namespace {
// A text of other than one character between single quotes, which the byte
// lists take as a string; false (nothing read) otherwise.
bool eat_single_quoted_text(Parser* parser, std::string& out) {
    skip_space(parser);
    const std::string& buf = parser->buf;
    const size_t quote = parser->ptr;
    if (quote >= buf.size() || buf[quote] != '\'') return false;
    const size_t close = buf.find_first_of("'\n", quote + 1);
    if (close == std::string::npos || buf[close] != '\'' || close - quote - 1 < 2) return false;
    if (buf.find('\0', quote) < close) return false;
    out.assign(buf, quote + 1, close - quote - 1);
    parser->ptr = close + 1;
    return true;
}

// A data byte outside -128..255, a word outside -32768..65535: its low bits are
// emitted (digits: 2 or 4 hex digits), with a warning.
[[gnu::noinline]] void warn_truncated(Parser* parser, int32_t number, int digits) {
    const uint32_t low_bits = static_cast<uint32_t>(number) & (digits == 2 ? 0xFFu : 0xFFFFu);
    report_warning(*parser->diag, parser->file, parser->line_no, truncated_warning(number, low_bits, digits));
}

// The text of a string equ that the run defines below this data byte item,
// as an earlier assembly found it (none: the item reads as the symbol).
inline const std::string* string_below(SymTab* table, std::string_view name) {
    const auto& strings = table->words.as_strings;
    if (strings.empty()) return nullptr;
    const auto found = strings.find(std::string(name));
    if (found == strings.end()) return nullptr;
    const Symbol* symbol = symtab_find(table, name);
    return !symbol || symbol->kind == SYM_UNDEFINED ? &found->second : nullptr;
}
}  // namespace

bool assemble_data(Parser* parser, DataScratch& scratch, DataSize size, bool emit) {
    Program* image = parser->program;
    const char* const message =
        size == DataSize::BYTE ? "Expected string, char, or integer" : "Expected label or integer";
    // The items in scratch.items[0, count): the vector only grows, so that a
    // clean line stores each item with no call.
    std::vector<DataItem>& items = scratch.items;
    size_t count = 0, room = items.size();
    DataItem* slots = items.data();
    auto add = [&](DataItem::Kind kind, uint32_t at, uint32_t length) {
        if (count == room) [[unlikely]] {
            items.resize(2 * count + 16);
            room = items.size();
            slots = items.data();
        }
        slots[count++] = DataItem{kind, at, length};
    };
    const std::string& buf = parser->buf;
    bool good = true;
    do {
        skip_space(parser);
        const size_t quote = parser->ptr;  // where a text would open
        if (size == DataSize::BYTE && eat_single_quoted_text(parser, scratch.text)) {
            // The text between the quotes, which the line holds as it is.
            add(DataItem::TEXT, static_cast<uint32_t>(quote + 1), static_cast<uint32_t>(parser->ptr - quote - 2));
            continue;
        }
        Expression& expr = parser->operand_expr;
        int32_t number = 0;
        std::string_view symbol;  // in the line
        const ValueRead read = read_value(parser, true, number, symbol, expr);
        switch (read) {
        case ValueRead::NUMBER: add(DataItem::NUMBER, static_cast<uint32_t>(number), 0); continue;
        case ValueRead::SYMBOL:
            add(DataItem::SYMBOL, static_cast<uint32_t>(symbol.data() - buf.data()), static_cast<uint32_t>(symbol.size()));
            continue;
        case ValueRead::EXPRESSION:
            add(DataItem::EXPRESSION, static_cast<uint32_t>(symtab_keep_expression(image->symtab, std::move(expr))), 0);
            continue;
        case ValueRead::FAILED:
            parser->evaluation_failed = false;
            good = false;
            continue;
        case ValueRead::NONE: break;
        }
        if (size == DataSize::BYTE && eat_string(parser, scratch.text)) {
            // Unterminated (reported) unless it ends in its closing quote.
            const size_t end = parser->ptr;
            if (end < quote + 2 || buf[end - 1] != '"') {
                good = false;
                continue;
            }
            add(DataItem::TEXT, static_cast<uint32_t>(quote + 1), static_cast<uint32_t>(end - quote - 2));
        } else {
            if (at_end_of_line(parser) || buf[parser->ptr] == ',') parser_error(parser, message);
            else parser_error(parser, std::string(message) + ", found " + text_found(parser, parser->ptr));
            return false;
        }
    } while (eat_char(parser, ','));
    if (!good) return false;
    if (!at_end_of_line(parser)) {
        report_leftover(parser, nullptr);
        return false;
    }
    if (!emit) return true;

    const ReferenceType type = size == DataSize::BYTE ? REF_BYTE : size == DataSize::WORD ? REF_WORD : REF_LONG;
    for (size_t i = 0; i < count; i++) {
        const DataItem item = slots[i];
        program_note_source(image, parser->line_no, parser->file, SRC_DATA);
        switch (item.kind) {
        case DataItem::TEXT:
            for (size_t k = 0; k < item.length; k++) program_emit_byte(image, static_cast<unsigned char>(buf[item.at + k]));
            break;
        case DataItem::NUMBER: {
            const int32_t number = static_cast<int32_t>(item.at);
            if (size == DataSize::BYTE) {
                if (number < -128 || number > 255) [[unlikely]] warn_truncated(parser, number, 2);
                program_emit_byte(image, number);
            } else if (size == DataSize::WORD) {
                if (!in_16_bits(number)) [[unlikely]] warn_truncated(parser, number, 4);
                program_emit_word(image, number);
            } else {
                program_emit_word(image, static_cast<int32_t>(item.at >> 16));
                program_emit_word(image, number);
            }
            break;
        }
        case DataItem::SYMBOL:
        case DataItem::EXPRESSION:
            // A long's reference sits on its low word and patches the high word too.
            if (size == DataSize::LONG) program_emit_word(image, 0);
            if (item.kind == DataItem::SYMBOL && size == DataSize::BYTE) {
                const std::string_view name = std::string_view(buf).substr(item.at, item.length);
                // A string equ defined below: its bytes, as substitution gives them above it.
                if (const std::string* text = string_below(image->symtab, name)) {
                    for (char c : *text) program_emit_byte(image, static_cast<unsigned char>(c));
                    break;
                }
                symtab_reference_data_byte(image->symtab, name, program_pc(image), parser->line_no, parser->file);
            } else if (item.kind == DataItem::SYMBOL)
                symtab_reference(image->symtab, std::string_view(buf).substr(item.at, item.length), program_pc(image),
                                 type, parser->line_no, parser->file);
            else
                symtab_reference_expression(image->symtab, static_cast<int32_t>(item.at), program_pc(image), type,
                                            parser->line_no, parser->file);
            if (size == DataSize::BYTE) program_emit_byte(image, 0);
            else program_emit_word(image, 0);
            break;
        }
    }
    return true;
}

bool assemble_fcc(Parser* parser, bool emit) {
    skip_space(parser);
    const std::string& buf = parser->buf;
    const size_t open = parser->ptr;
    const size_t close = open < buf.size() ? buf.find(buf[open], open + 1) : std::string::npos;
    if (open >= buf.size() || buf[open] == '\n' || close == std::string::npos || buf.find('\n', open) < close) {
        parser_error(parser, "Expected a delimited string");
        return false;
    }
    parser->ptr = close + 1;
    if (!at_end_of_line(parser)) {
        report_leftover(parser, nullptr);
        return false;
    }
    if (!emit) return true;
    program_note_source(parser->program, parser->line_no, parser->file, SRC_DATA);
    program_emit_string(parser->program, buf.substr(open + 1, close - open - 1));
    return true;
}
