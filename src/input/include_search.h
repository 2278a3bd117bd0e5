// Where an included file is looked for. A relative name is tried as written
// (from the current directory), in the include directories, then in the
// folder of the source that includes it; `<name>` tries the include
// directories first. Names as Windows projects write them are read too: '\'
// separates folders, and a name with a drive or folders that is not found is
// looked for by its last part in the source's folder and the include
// directories; a name found only in other letter case is taken. Only ever
// looks at names (stat, directory listings): nothing is written or run.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct IncludeSearch {
    std::string path;     // what to open: the file found, or the name as written when none was
    bool found = false;   // something of that name exists (a directory too, when found as written)
    bool other = false;   // found by another name than the one written (its last part, or its letter case)
    std::vector<std::string> searched;  // the folders searched for a relative name, "." first
};

// exists: whether a path names something (null: the file system, whose
// folders are also listed for names in other letter case).
using IncludeExists = std::function<bool(const std::string& path)>;

IncludeSearch include_search(const std::string& name, bool bracketed, const std::string& source_file,
                             const std::vector<std::string>& include_dirs, const IncludeExists& exists);
