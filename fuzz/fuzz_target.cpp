// libFuzzer entry: the whole assembler in-process, its outputs kept in memory.
#include <cstddef>
#include <cstdint>

#include "one_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_one_input(data, size);
    return 0;
}
