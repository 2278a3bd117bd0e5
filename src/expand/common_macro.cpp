// Macros in the common syntax: the arguments of a call, the labels a body
// defines, and the text of an expansion.
#include "expand/common_macro.h"

#include <unordered_set>

#include "base/text.h"

using line_scan::is_blank;
using line_scan::rest_is_empty;
using line_scan::skip_blanks;
using line_scan::skip_word;


std::vector<MacroArgument> common_macro_arguments(std::string_view text) {
    std::vector<MacroArgument> arguments;
    size_t at = skip_blanks(text, 0);
    if (rest_is_empty(text, at)) return arguments;
    for (;;) {
        MacroArgument argument;
        at = skip_blanks(text, at);
        const size_t start = at;
        if (at < text.size() && text[at] == '"') {
            const size_t close = text.find('"', at + 1);
            if (close != std::string_view::npos && text.find('\n', at + 1) > close) {
                argument.quoted = true;
                argument.quoted_inner.assign(text.substr(at + 1, close - at - 1));
                argument.text.assign(text.substr(at, close + 1 - at));
                at = close + 1;
            }
        } else if (at + 2 < text.size() && text[at] == '\'' && text[at + 2] == '\'' && text[at + 1] != '\n' &&
                   (rest_is_empty(text, at + 3) || text[skip_blanks(text, at + 3)] == ',')) {
            // A character in single quotes, which may be a comma or a ';'.
            argument.text.assign(text.substr(at, 3));
            at += 3;
        } else if (at < text.size() && text[at] == '<') {
            const size_t close = text.find('>', at + 1);
            if (close != std::string_view::npos && text.find('\n', at + 1) > close) {
                argument.text.assign(text.substr(at + 1, close - at - 1));
                at = close + 1;
            }
        }
        if (at == start) {
            // A plain argument: up to the next comma, comment or line end.
            while (at < text.size() && text[at] != ',' && text[at] != ';' && text[at] != '\n' && text[at] != '\r')
                at++;
            size_t end = at;
            while (end > start && is_blank(text[end - 1])) end--;
            argument.text.assign(text.substr(start, end - start));
        }
        arguments.push_back(std::move(argument));
        at = skip_blanks(text, at);
        if (at >= text.size() || text[at] != ',') break;
        at++;
    }
    return arguments;
}

std::string common_macro_expand(const CommonMacro& macro, const std::vector<MacroArgument>& arguments, int number) {
    const std::string& body = macro.body;
    std::string suffix = ".";
    suffix += std::to_string(number);
    std::unordered_set<std::string_view> labels(macro.labels.begin(), macro.labels.end());
    std::string out;
    out.reserve(body.size() + 16);
    // Where the body stands inside a string in double quotes of its line ('"'
    // and ';' in single quotes are characters; the comment holds no string).
    bool in_string = false;
    bool in_comment = false;
    for (size_t at = 0; at < body.size();) {
        const char c = body[at];
        if (c == '\n') {
            in_string = in_comment = false;
        } else if (!in_comment) {
            if (c == '"') {
                in_string = !in_string;
            } else if (!in_string && c == ';') {
                in_comment = true;
            } else if (!in_string && c == '\'' && at + 2 < body.size() && body[at + 2] == '\'' &&
                       (body[at + 1] == '"' || body[at + 1] == ';')) {
                out.append(body, at, 3);
                at += 3;
                continue;
            }
        }
        if (c == '\\' && at + 1 < body.size()) {
            const char marker = body[at + 1];
            if (marker >= '1' && marker <= '9') {
                const size_t index = static_cast<size_t>(marker - '1');
                if (index < arguments.size()) {
                    const MacroArgument& argument = arguments[index];
                    // A quoted argument inside a string ("\1", "E: \1"): the
                    // text between its quotes.
                    const bool requoted = argument.quoted && (in_string || (!out.empty() && out.back() == '"' &&
                                                                            at + 2 < body.size() && body[at + 2] == '"'));
                    out += requoted ? argument.quoted_inner : argument.text;
                }
                at += 2;
                continue;
            }
            if (marker == '0') {
                out += std::to_string(arguments.size());
                at += 2;
                continue;
            }
            if (marker == '@') {
                out += '_';
                out += std::to_string(number);
                at += 2;
                continue;
            }
        }
        if (is_ident_char(c) && (at == 0 || !is_ident_char(body[at - 1]))) {
            const size_t end = skip_word(body, at);
            const std::string_view word(body.data() + at, end - at);
            out.append(word);
            if (labels.count(word)) out += suffix;
            at = end;
            continue;
        }
        out.push_back(c);
        at++;
    }
    return out;
}


std::vector<std::string> common_macro_labels(const std::string& body) {
    // The labels the body defines in the first column, each once; one made
    // unique with \\@ already is left alone.
    std::vector<std::string> labels;
    std::unordered_set<std::string> seen;
    for (size_t at = 0; at < body.size();) {
        const size_t end = skip_word(body, at);
        const bool unique = end < body.size() && body[end] == '\\';
        if (end > at && !unique && seen.insert(body.substr(at, end - at)).second) labels.push_back(body.substr(at, end - at));
        const size_t newline = body.find('\n', at);
        at = newline == std::string::npos ? body.size() : newline + 1;
    }
    return labels;
}
