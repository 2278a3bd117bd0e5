// Memory for large tables that are read at random (the symbol index): taken
// in huge pages where the system offers them, so that a lookup does not also
// miss the address translation cache.
#pragma once

#include <cstddef>
#include <new>

// Allocates `bytes`; blocks of LARGE_BLOCK or more are aligned to it and
// asked to be backed by huge pages.
void* large_allocate(size_t bytes);
void large_free(void* memory, size_t bytes) noexcept;

// Zeroed memory for large arrays, straight from the system where it can: a page
// is zero, and costs nothing, until it is first touched.
void* zeroed_allocate(size_t bytes);
void zeroed_free(void* memory, size_t bytes) noexcept;
// Makes a block of zeroed_allocate zero again, giving back the pages touched.
void zeroed_clear(void* memory, size_t bytes) noexcept;

template <typename T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(large_allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { large_free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};
