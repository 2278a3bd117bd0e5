// Small helpers shared by the test files: whole files and captured streams as
// text, and the resident memory of a child process.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
