// Allocation failure on demand, for tests of what code does when memory runs
// out. Include it in exactly one source file of a test program: it replaces
// the program's operator new and delete in every form, all on malloc and
// free, so that one allocator makes and frees everything.
#pragma once

#include <cstdlib>
#include <new>

namespace korvel::testing {

// While above zero on this thread, every allocation fails and counts it down.
inline thread_local int failingAllocations = 0;
// The next allocation of exactly this many bytes on this thread fails, once
// (0: none).
inline thread_local std::size_t failingAllocationSize = 0;

inline void *allocateUnlessFailing(std::size_t size) noexcept {
  if (failingAllocations > 0) {
    --failingAllocations;
    return nullptr;
  }
  if (size != 0 && size == failingAllocationSize) {
    failingAllocationSize = 0;
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace korvel::testing

// The pairs are malloc and free on both sides; GCC cannot see that through
// its inlining and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  return korvel::testing::allocateUnlessFailing(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  return korvel::testing::allocateUnlessFailing(size);
}
void *operator new(std::size_t size) {
  if (void *memory = korvel::testing::allocateUnlessFailing(size)) return memory;
  throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void *memory, const std::nothrow_t &) noexcept { std::free(memory); }
void operator delete[](void *memory, const std::nothrow_t &) noexcept { std::free(memory); }
