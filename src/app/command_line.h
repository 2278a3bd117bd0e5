// The command line: options in the usual form before or between the sources,
// "--" ending them; every other argument is a source, in order. Parsing only:
// the driver acts on the result.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    enum class Action { ASSEMBLE, HELP, VERSION, USAGE, ERROR };
    Action action = Action::ASSEMBLE;
    std::vector<std::string> sources;
    std::string output;                     // -o FILE: the S-record file ("" : named after the first source)
    std::string dependencies;               // --MD FILE: where the make rule goes ("": none)
    bool listing = false;                   // -l, --listing[=FILE]
    std::string listing_file;               // its name ("": beside the S-record file, .lst)
    std::vector<std::string> include_dirs;  // -I DIR, in the order given
    // -D NAME (a flag, as $set NAME) and -D NAME=VALUE (as NAME equ VALUE), in order.
    std::vector<std::pair<std::string, std::optional<std::string>>> defines;
    bool s12x = false;  // --cpu=s12x: the run is assembled for the S12X (--cpu=hcs12: the HCS12, the default)
    std::string error;  // the message of an ERROR, without the program's name
};

CommandLine parse_command_line(const std::vector<std::string>& arguments);
// The usage summary of every option, for --help.
std::string command_line_help();
// The source text that carries the -D definitions ahead of the first source.
std::string command_line_definitions(const CommandLine& command_line);
// The name of an output beside an S-record file given with -o (the symbol
// listing, the listing): its extension (after the last '.' of its last
// component) replaced by `extension`.
std::string output_name_beside(const std::string& s19_name, const std::string& extension = ".sym");
