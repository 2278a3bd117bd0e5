// Memory for large tables, in huge pages where the system offers them.
#include "base/large_memory.h"

#include <cstdlib>
#include <cstring>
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

void* zeroed_allocate(size_t bytes) {
#if defined(__linux__)
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return memory;
#else
    void* memory = std::calloc(1, bytes);
    if (!memory) throw std::bad_alloc();
    return memory;
#endif
}

void zeroed_free(void* memory, size_t bytes) noexcept {
#if defined(__linux__)
    if (memory) munmap(memory, bytes);
#else
    (void)bytes;
    std::free(memory);
#endif
}

void zeroed_clear(void* memory, size_t bytes) noexcept {
#if defined(__linux__)
    // Private anonymous pages read as zero again once dropped.
    if (madvise(memory, bytes, MADV_DONTNEED) == 0) return;
#endif
    std::memset(memory, 0, bytes);
}
