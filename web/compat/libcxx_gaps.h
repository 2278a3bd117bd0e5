// Included ahead of every source of the WebAssembly build: what the libc++ of
// Debian's emscripten lacks of C++20 and the library uses. Each piece stands
// only where the library has none of its own.
#pragma once

#include <memory>

#ifndef __cpp_lib_smart_ptr_for_overwrite
namespace std {
template <class T>
    requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t size) {
    return unique_ptr<T>(new remove_extent_t<T>[size]);
}
}  // namespace std
#endif
