// Small helpers shared by the test files: whole files and captured streams as
// text, the resident memory of a child process, and a run of the assembler in
// a child process.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// Writes text as the whole file, bytes as they are.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Built with AddressSanitizer: the tests' time and memory bounds are wider then.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif
#else
inline constexpr bool SANITIZED = false;
#endif

// The whole file as bytes ("" when it cannot be read).
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Everything written to a read/write stream so far; the stream stays
// positioned at its end for further writes.
inline std::string read_stream(std::FILE* f) {
    std::fflush(f);
    long end = std::ftell(f);
    std::rewind(f);
    std::string text(end > 0 ? static_cast<size_t>(end) : 0, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fseek(f, 0, SEEK_END);
    return text;
}

// Resident memory of a process in KiB (0 when it cannot be read).
inline long resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// How run_assembler starts the child.
struct RunOptions {
    std::vector<std::string> args{};      // the arguments after argv[0]
    std::string argv0 = CPU12ASM_BINARY;  // the name the program is given
    bool empty_argv = false;              // start it with no argv[0] and no arguments at all
    std::filesystem::path cwd{};          // its working directory (empty: this process's)
    std::string input{};                  // all it reads on stdin
    bool capture_output = true;           // false: it writes to this process's stdout and stderr
    // Run in the forked child instead of the program; its value is the exit status.
    std::function<int()> in_process{};
    double time_limit_seconds = 0;  // killed when still running after this (0: no bound)
    long memory_limit_kib = 0;      // killed when resident memory grows past this (0: no bound)
    long address_space_kib = 0;     // its address space limit, as by ulimit -v (0: none)
};

// How the child ended.
struct RunResult {
    bool exited = false;     // ended by exit; false when killed by a signal
    int status = -1;         // the exit status, -1 unless exited
    bool signaled = false;
    int signal = 0;          // the signal that ended it, if signaled
    bool timed_out = false;  // killed for the time bound
    bool too_big = false;    // killed for the memory bound
    long max_rss_kib = 0;    // peak resident memory
    std::string out;         // what it wrote to stdout (when captured)
    std::string err;         // what it wrote to stderr (when captured)
};

// The whole content of a file descriptor, read from its start.
inline std::string read_fd(int fd) {
    std::string text;
    if (lseek(fd, 0, SEEK_SET) != 0) return text;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Runs the assembler (or options.in_process) in a child process and waits for
// it, stopping it at the time and memory bounds. Its output goes to unnamed
// temporary files, so that a flood of diagnostics cannot block it and nothing
// is left in its working directory.
inline RunResult run_assembler(const RunOptions& options) {
    RunResult result;
    std::vector<std::string> strings;
    if (!options.empty_argv) {
        strings.push_back(options.argv0);
        strings.insert(strings.end(), options.args.begin(), options.args.end());
    }
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::FILE* in = std::tmpfile();
    std::FILE* out = options.capture_output ? std::tmpfile() : nullptr;
    std::FILE* err = options.capture_output ? std::tmpfile() : nullptr;
    const bool files_ok = in && (!options.capture_output || (out && err));
    EXPECT_TRUE(files_ok) << "tmpfile: " << std::strerror(errno);
    for (std::FILE* f : {in, out, err})
        if (f) fcntl(fileno(f), F_SETFD, FD_CLOEXEC);  // only their copies as 0, 1 and 2 reach the program
    if (!files_ok) {
        for (std::FILE* f : {in, out, err})
            if (f) std::fclose(f);
        return result;
    }
    std::fwrite(options.input.data(), 1, options.input.size(), in);
    std::fflush(nullptr);  // nothing buffered is written twice
    std::rewind(in);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(in), 0);
        if (options.capture_output) {
            dup2(fileno(out), 1);
            dup2(fileno(err), 2);
        }
        if (options.address_space_kib > 0) {
            const rlim_t bytes = static_cast<rlim_t>(options.address_space_kib) * 1024;
            const struct rlimit limit = {bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
            std::fprintf(stderr, "cannot enter %s: %s\n", options.cwd.c_str(), std::strerror(errno));
            _exit(125);
        }
        if (options.in_process) {
            const int status = options.in_process();
            std::fflush(nullptr);
            _exit(status);
        }
        execv(CPU12ASM_BINARY, argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", CPU12ASM_BINARY, std::strerror(errno));
        _exit(127);
    }
    const int fork_error = errno;
    EXPECT_GT(pid, 0) << "fork: " << std::strerror(fork_error);

    int wstatus = 0;
    struct rusage usage {};
    bool ended = false;
    long peak_seen = 0;
    while (pid > 0) {
        const pid_t done = wait4(pid, &wstatus, WNOHANG, &usage);
        if (done != 0) {
            ended = done == pid;
            break;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long resident = resident_kib(pid);
        peak_seen = std::max(peak_seen, resident);
        result.timed_out = options.time_limit_seconds > 0 && elapsed > options.time_limit_seconds;
        result.too_big = options.memory_limit_kib > 0 && resident > options.memory_limit_kib;
        if (result.timed_out || result.too_big) {
            kill(pid, SIGKILL);
            ended = wait4(pid, &wstatus, 0, &usage) == pid;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(pid <= 0 || ended) << "wait4 failed";
    if (ended) {
        result.max_rss_kib = std::max(static_cast<long>(usage.ru_maxrss), peak_seen);
        result.exited = WIFEXITED(wstatus);
        result.status = result.exited ? WEXITSTATUS(wstatus) : -1;
        result.signaled = WIFSIGNALED(wstatus);
        result.signal = result.signaled ? WTERMSIG(wstatus) : 0;
    }
    if (options.capture_output) {
        result.out = read_fd(fileno(out));
        result.err = read_fd(fileno(err));
        std::fclose(out);
        std::fclose(err);
    }
    std::fclose(in);
    return result;
}
