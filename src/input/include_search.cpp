// Where an included file is found: the name as written, the folders, and the
// names as Windows projects write them.
#include "input/include_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "base/text.h"

namespace {

std::string joined(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    return directory + (directory.back() == '/' ? "" : "/") + name;
}

// The folder part of a path, with its '/' ("" for a name without one).
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool names_a_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

struct CloseDirectory {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The entry of `directory` whose name is `part` in other letter case, when
// exactly one is; empty otherwise.
std::string entry_in_other_case(const std::string& directory, const std::string& part) {
    std::unique_ptr<DIR, CloseDirectory> listing(::opendir(directory.empty() ? "." : directory.c_str()));
    if (!listing) return std::string();
    std::string match;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view entry_name(entry->d_name);
        if (entry_name.size() != part.size() || !same_ignoring_case(entry_name, part)) continue;
        if (!match.empty()) return std::string();
        match.assign(entry_name);
    }
    return match;
}

// The file that `path` names when its folders and name may be written in
// other letter case: each part as written where it exists, else the one
// entry of that spelling in other case. Empty when there is none.
std::string in_other_case(const std::string& path) {
    std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
    size_t start = resolved.size();
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::string next = resolved + part;
        struct stat status;
        if (::stat(next.c_str(), &status) != 0) {
            const std::string entry = entry_in_other_case(resolved, part);
            if (entry.empty()) return std::string();
            next = resolved + entry;
        }
        resolved = std::move(next);
        if (end < path.size()) resolved.push_back('/');
    }
    return names_a_file(resolved) ? resolved : std::string();
}

}  // namespace

IncludeSearch include_search(const std::string& name, bool bracketed, const std::string& source_file,
                             const std::vector<std::string>& include_dirs, const IncludeExists& exists) {
    IncludeSearch search;
    search.path = name;
    auto exists_here = [&](const std::string& path, bool as_written) {
        if (exists) return exists(path);
        return as_written ? ::access(path.c_str(), F_OK) == 0 : names_a_file(path);
    };
    std::string written = name;  // '\' separates folders
    for (char& c : written)
        if (c == '\\') c = '/';
    const bool relative = !written.empty() && written[0] != '/';
    const std::string source_folder = folder_of(source_file);
    search.searched.push_back(".");
    if (relative) {
        search.searched.insert(search.searched.end(), include_dirs.begin(), include_dirs.end());
        if (!source_folder.empty()) search.searched.push_back(source_folder);
    }

    // The places in order, each with whether a directory there counts (the
    // name as written, and in the include directories); those from
    // `first_other` on are found by another name.
    std::vector<std::pair<std::string, bool>> places;
    auto in_folders = [&](const std::string& relative_name, bool as_written) {
        for (const std::string& directory : include_dirs) places.emplace_back(joined(directory, relative_name), as_written);
    };
    if (bracketed && relative) in_folders(name, true);
    places.emplace_back(name, true);
    if (relative && !bracketed) in_folders(name, true);
    if (written != name) {
        if (bracketed && relative) in_folders(written, false);
        places.emplace_back(written, false);
        if (relative && !bracketed) in_folders(written, false);
    }
    if (relative && !source_folder.empty()) places.emplace_back(joined(source_folder, written), false);
    const size_t first_other = places.size();
    // A name with a drive or folders: its last part.
    const size_t last_start = written.find_last_of("/:");
    if (last_start != std::string::npos && last_start + 1 < written.size()) {
        const std::string last = written.substr(last_start + 1);
        places.emplace_back(joined(source_folder, last), false);
        in_folders(last, false);
    }

    for (size_t i = 0; i < places.size(); i++) {
        if (exists_here(places[i].first, places[i].second)) {
            search.path = places[i].first;
            search.found = true;
            search.other = i >= first_other;
            return search;
        }
    }
    if (exists) return search;
    for (const auto& place : places) {
        std::string found = in_other_case(place.first);
        if (!found.empty()) {
            search.path = std::move(found);
            search.found = true;
            search.other = true;
            return search;
        }
    }
    return search;
}
