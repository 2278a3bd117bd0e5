// Writing an output safely: a temporary beside it, renamed into place once
// written.
#include "base/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

constexpr int TEMPORARY_TRIES = 100;

// Creates a new file beside `name` (same directory, so that a rename can
// replace name) with the permissions a newly created output gets.
int create_temporary(const OutputFile& out, std::string& path) {
    const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t seed = now ^ (reinterpret_cast<uintptr_t>(&out) << 16) ^ static_cast<uint64_t>(getpid());
    for (int attempt = 0; attempt < TEMPORARY_TRIES; attempt++) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".tmp%06x", static_cast<unsigned>(seed >> 40));
        path = out.name + suffix;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void discard(OutputFile& out) {
    if (out.fd >= 0) ::close(out.fd);
    out.fd = -1;
    if (!out.temporary.empty()) ::unlink(out.temporary.c_str());
    out.temporary.clear();
    out.open = false;
}

bool fail(OutputFile& out, int errnum) {
    discard(out);
    report_system_error(*out.diag, out.name, errnum);
    return false;
}

}  // namespace

OutputFile::~OutputFile() {
    if (open) discard(*this);
}

bool output_begin(OutputFile& out, Diagnostics& diag, OutputTarget* target, const std::string& name) {
    out.diag = &diag;
    out.target = target;
    out.name = name;
    out.failure = 0;
    out.text.clear();
    if (target && target->to_memory) {
        out.open = true;
        return true;
    }
    struct stat status;
    const bool exists = ::stat(name.c_str(), &status) == 0;
    if (exists && target &&
        target->sources_read->count({static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)})) {
        report_file_error(diag, name, "Is a source of this run; not overwritten.");
        return false;
    }
    if (exists && S_ISDIR(status.st_mode)) return fail(out, EISDIR);
    if (exists && !S_ISREG(status.st_mode)) {
        // A device or a pipe cannot be replaced: it is written to.
        out.fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        if (out.fd < 0) return fail(out, errno);
        out.open = true;
        return true;
    }
    out.fd = create_temporary(out, out.temporary);
    if (out.fd < 0) {
        out.temporary.clear();
        return fail(out, errno);
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists && ::fchmod(out.fd, status.st_mode & 07777) != 0) return fail(out, errno);
    out.open = true;
    return true;
}

void output_write(OutputFile& out, std::string_view text) {
    if (!out.open || out.failure) return;
    if (out.fd < 0) {
        out.text.append(text);
        return;
    }
    while (!text.empty()) {
        const ssize_t written = ::write(out.fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            out.failure = errno;
            return;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
}

bool output_finish(OutputFile& out) {
    if (!out.open) return false;
    if (out.fd < 0) {
        out.target->memory[out.name] = std::move(out.text);
        out.text.clear();
        out.open = false;
        return true;
    }
    if (out.failure) return fail(out, out.failure);
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) return fail(out, errno);
    if (!out.temporary.empty() && ::rename(out.temporary.c_str(), out.name.c_str()) != 0) return fail(out, errno);
    out.temporary.clear();
    out.open = false;
    return true;
}
