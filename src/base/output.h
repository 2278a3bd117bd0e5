// Writing an output file safely: never over a file the run read, never
// through a link, never leaving a half-written file under the output's name.
// The text goes to a temporary file beside the output, which replaces the
// output only once all of it was written; a failure is reported with the
// reason of the call that failed. Outputs may also be kept in memory instead
// (the fuzz target does so).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/diag.h"

// Which file a file is, whatever name it goes by: (device, inode).
using FileIdentity = std::pair<uint64_t, uint64_t>;
using FileIdentities = std::set<FileIdentity>;

// Where the outputs of a run go.
struct OutputTarget {
    // Every file the run read (its sources and includes): none of them is
    // overwritten by an output.
    std::shared_ptr<FileIdentities> sources_read = std::make_shared<FileIdentities>();
    // True: outputs are kept in `memory` by name, no file is written.
    bool to_memory = false;
    std::map<std::string, std::string> memory;
    // The names of the two outputs where the command line gives them (empty:
    // named after the first source).
    std::string s19_name;
    std::string sym_name;
};

// One output being written. Made by output_begin, ended by output_finish (or
// abandoned by its destructor, which removes the temporary file).
struct OutputFile {
    Diagnostics* diag = nullptr;
    OutputTarget* target = nullptr;  // null: a plain file, no identity check
    std::string name;                // the output's name
    std::string temporary;           // the file written, renamed to name at the end ("" when written in place)
    int fd = -1;
    int failure = 0;   // errno of the first call that failed
    bool open = false;
    std::string text;  // memory mode: what was written so far

    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
};

// Starts writing the output `name`. False (after reporting "name: reason")
// when it may not or cannot be written. target may be null.
bool output_begin(OutputFile& out, Diagnostics& diag, OutputTarget* target, const std::string& name);
// Appends text; a failure is remembered and reported by output_finish.
void output_write(OutputFile& out, std::string_view text);
// Completes the output: the temporary file is closed and renamed into place.
// False (after reporting "name: reason") when any step failed; the previous
// file of that name is then left as it was.
bool output_finish(OutputFile& out);
