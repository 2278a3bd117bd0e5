// libFuzzer entry: the whole assembler in-process, outputs in a private
// temporary directory that is removed at exit.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "one_input.h"

namespace {
std::string out_dir;

void remove_out_dir() {
    std::error_code ignored;
    if (!out_dir.empty()) std::filesystem::remove_all(out_dir, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "cpu12asm-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    out_dir = pattern;
    std::atexit(remove_out_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_one_input(data, size, out_dir);
    return 0;
}
