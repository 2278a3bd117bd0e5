#include "large_memory.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr size_t LARGE_BLOCK = size_t{2} << 20;  // the size of a huge page on x86-64 and arm64
}

void* large_allocate(size_t bytes) {
    if (bytes < LARGE_BLOCK) {
        void* memory = std::malloc(bytes);
        if (!memory) throw std::bad_alloc();
        return memory;
    }
    const size_t rounded = (bytes + LARGE_BLOCK - 1) / LARGE_BLOCK * LARGE_BLOCK;
    void* memory = std::aligned_alloc(LARGE_BLOCK, rounded);
    if (!memory) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: without huge pages the memory is used as it is.
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return memory;
}

void large_free(void* memory, size_t) noexcept { std::free(memory); }
