// The parsing of the command line into options and sources (the contract is in
// command_line.h).
#include "app/command_line.h"

#include "base/text.h"

namespace {
// A -D definition: NAME or NAME=VALUE, NAME a word that is no number, neither
// holding a line break.
bool read_definition(const std::string& text, CommandLine& out) {
    const size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || text.find_first_of("\n\r") != std::string::npos)
        return false;
    for (char c : name)
        if (!is_ident_char(c)) return false;
    if (equals == std::string::npos) out.defines.emplace_back(name, std::nullopt);
    else out.defines.emplace_back(name, text.substr(equals + 1));
    return true;
}

CommandLine failure(std::string message) {
    CommandLine out;
    out.action = CommandLine::Action::ERROR;
    out.error = std::move(message);
    return out;
}
}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine out;
    bool options = true;
    for (size_t i = 0; i < arguments.size(); i++) {
        const std::string& argument = arguments[i];
        if (!options || argument.size() < 2 || argument[0] != '-') {
            out.sources.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options = false;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            out.action = CommandLine::Action::HELP;
            return out;
        }
        if (argument == "--version") {
            out.action = CommandLine::Action::VERSION;
            return out;
        }
        if (argument == "-l" || argument == "--listing") {
            out.listing = true;
            continue;
        }
        if (argument.compare(0, 10, "--listing=") == 0) {
            if (argument.size() == 10) return failure("option '--listing' needs a value");
            out.listing = true;
            out.listing_file = argument.substr(10);
            continue;
        }
        // --cpu=NAME or --cpu NAME: s12x or hcs12, in any letter case.
        if (argument == "--cpu" || argument.compare(0, 6, "--cpu=") == 0) {
            std::string name;
            if (argument.size() > 6) name = argument.substr(6);
            else if (argument == "--cpu" && i + 1 < arguments.size()) name = arguments[++i];
            if (same_ignoring_case(name, "s12x")) out.s12x = true;
            else if (same_ignoring_case(name, "hcs12")) out.s12x = false;
            else return failure("option '--cpu' needs s12x or hcs12");
            continue;
        }
        // An option with a value: -o FILE, -oFILE, --output=FILE, --output FILE.
        struct Valued {
            const char* short_name;
            const char* long_name;
        };
        static constexpr Valued VALUED[] = {
            {"-o", "--output"}, {"-I", "--include-dir"}, {"-D", "--define"}, {"--MD", "--MD"}};
        const Valued* option = nullptr;
        std::optional<std::string> value;
        for (const Valued& candidate : VALUED) {
            const std::string short_name = candidate.short_name, long_name = candidate.long_name;
            if (argument == short_name || argument == long_name) {
                option = &candidate;
                if (i + 1 < arguments.size()) value = arguments[++i];
            } else if (argument.compare(0, long_name.size() + 1, long_name + "=") == 0) {
                option = &candidate;
                value = argument.substr(long_name.size() + 1);
            } else if (short_name.size() == 2 && argument.compare(0, 2, short_name) == 0 &&
                       argument.compare(0, 2, "--") != 0) {
                option = &candidate;
                value = argument.substr(2);
            }
            if (option) break;
        }
        if (!option) return failure("unknown option '" + argument + "' (see --help)");
        const std::string name = argument.compare(0, 2, "--") == 0 ? option->long_name : option->short_name;
        if (!value || value->empty()) return failure("option '" + name + "' needs a value");
        switch (option->short_name[1]) {
        case '-': out.dependencies = *value; break;
        case 'o': out.output = *value; break;
        case 'I': out.include_dirs.push_back(*value); break;
        case 'D':
            if (!read_definition(*value, out)) return failure("option '" + name + "' needs NAME or NAME=VALUE");
            break;
        }
    }
    if (out.sources.empty()) out.action = CommandLine::Action::USAGE;
    return out;
}

std::string command_line_help() {
    return "Usage: cpu12asm [options] file.asm [more.asm ...]\n"
           "Assembles the sources in order into one image; writes FILE.s19 (S-records) and FILE.sym\n"
           "(the symbol listing), named after the first source. A source - is standard input;\n"
           "the outputs of standard input, a pipe or a device go to the current directory\n"
           "(stdin.s19 and stdin.sym for -).\n"
           "\n"
           "Options:\n"
           "  -o FILE, --output=FILE       write the S-records to FILE and the listing to FILE\n"
           "                               with the extension .sym\n"
           "  -I DIR, --include-dir=DIR    look for included files in DIR too (after the\n"
           "                               name as given), in the order given\n"
           "  -D NAME                      define the flag NAME, as $set NAME\n"
           "  -D NAME=VALUE                define NAME, as NAME equ VALUE\n"
           "  --MD FILE                    write to FILE a make rule: the outputs depend on\n"
           "                               every source and include the run read\n"
           "  -l, --listing[=FILE]         write a listing: every line with its address and\n"
           "                               bytes, then the symbols (FILE: beside the\n"
           "                               S-record file, with the extension .lst)\n"
           "  --cpu=s12x                   assemble for the S12X: its instructions and forms\n"
           "                               too (the directive CPU S12X does so from its line)\n"
           "  --cpu=hcs12                  assemble for the HCS12 (the default; CPU HCS12)\n"
           "  -h, --help                   show this summary\n"
           "  --version                    show the version\n"
           "  --                           end the options: every later argument is a source\n"
           "\n"
           "Exit status: 0 for a clean run (warnings allowed), 1 when any error was reported.\n";
}

std::string command_line_definitions(const CommandLine& command_line) {
    std::string text;
    for (const auto& [name, value] : command_line.defines) {
        if (value) text += name + "\tequ " + *value + "\n";
        else text += "$set " + name + "\n";
    }
    return text;
}

std::string output_name_beside(const std::string& s19_name, const std::string& extension) {
    const size_t slash = s19_name.rfind('/');
    const size_t dot = s19_name.rfind('.');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (has_extension ? s19_name.substr(0, dot) : s19_name) + extension;
}
