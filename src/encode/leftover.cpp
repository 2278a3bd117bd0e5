// The message for the text left after a statement.
#include "encode/leftover.h"

#include "base/expr.h"
#include "base/text.h"
#include "syntax/operand_parser.h"
#include "syntax/parser.h"
#include "tables/opcode_tables.h"

void report_leftover(Parser* parser, const MnemonicEntry* entry) {
    skip_space(parser);
    const std::string& buf = parser->buf;
    const size_t at = parser->ptr;
    // A number that ran into letters: $1G, 12Z.
    if (at > 0 && is_ident_char(buf[at]) && is_ident_char(buf[at - 1])) {
        size_t start = at;
        while (start > 0 && is_ident_char(buf[start - 1])) start--;
        if (start > 0 && (buf[start - 1] == '$' || buf[start - 1] == '%' || buf[start - 1] == '@' ||
                          buf[start - 1] == '!'))
            start--;
        if ((buf[start] >= '0' && buf[start] <= '9') || !is_ident_char(buf[start])) {
            parser->ptr = start;
            parser_error(parser, "Bad number: " + buf.substr(start, word_end(buf, at) - start));
            return;
        }
    }
    // An expression the operand reader stopped in (1+2 junk, where it read
    // the 1): its end is where the text left over starts.
    if (value_reading::OPERATOR_START[static_cast<unsigned char>(buf[at])]) {
        size_t start = at;
        while (start > 0 && buf[start - 1] != ' ' && buf[start - 1] != '\t' && buf[start - 1] != '#' &&
               buf[start - 1] != ',' && buf[start - 1] != '[')
            start--;
        parser->ptr = start;
        Expression probe;
        if (parse_expression(parser, probe) && parser->ptr > at && !at_end_of_line(parser)) {
            report_leftover(parser, entry);
            return;
        }
        size_t after = at + 1;
        while (after < buf.size() && value_reading::OPERATOR_START[static_cast<unsigned char>(buf[after])]) after++;
        parser->ptr = after;
        if (at_end_of_line(parser)) {
            parser_error(parser, "Expected a value after '" + buf.substr(at, after - at) + "'");
            return;
        }
        parser->ptr = at;
    }
    if (buf[at] == ',') {
        parser->ptr = at + 1;
        skip_space(parser);
        if (at_end_of_line(parser)) {
            parser_error(parser, "Expected an operand after ','");
            return;
        }
        const bool indexed_may_follow = entry && entry->mnemonic_class != CLS_REGXFER &&
                                        entry->mnemonic_class != CLS_BRANCH && entry->mnemonic_class != CLS_LBRANCH &&
                                        entry->mnemonic_class != CLS_ALIAS;
        if (indexed_may_follow && is_ident_char(buf[parser->ptr])) {
            parser_error(parser, "Expected register X, Y, SP or PC: " + text_found(parser, parser->ptr));
            return;
        }
        const std::string found = "," + text_found(parser, parser->ptr);
        parser->ptr = at;
        parser_error(parser, "Unexpected text after the statement: " + found);
        return;
    }
    if (entry && entry->operand_count == 0 &&
        (entry->mnemonic_class == CLS_GENERAL || entry->mnemonic_class == CLS_ALIAS))
        parser_error(parser, lower_case(entry->name) + " takes no operand: " + text_found(parser, at));
    else parser_error(parser, "Unexpected text after the statement: " + text_found(parser, at));
}
