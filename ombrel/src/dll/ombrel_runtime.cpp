// The few C runtime routines the compiler itself calls (block copies and
// fills), for a DLL that links no C runtime library. Built without builtins
// so the loops are not turned back into calls to themselves.
#include <cstddef>

extern "C" {

void *memcpy(void *destination, const void *source, std::size_t count) {
  auto *d = static_cast<unsigned char *>(destination);
  const auto *s = static_cast<const unsigned char *>(source);
  for (std::size_t i = 0; i < count; ++i) d[i] = s[i];
  return destination;
}

void *memmove(void *destination, const void *source, std::size_t count) {
  auto *d = static_cast<unsigned char *>(destination);
  const auto *s = static_cast<const unsigned char *>(source);
  if (d < s) {
    for (std::size_t i = 0; i < count; ++i) d[i] = s[i];
  } else {
    for (std::size_t i = count; i > 0; --i) d[i - 1] = s[i - 1];
  }
  return destination;
}

void *memset(void *destination, int value, std::size_t count) {
  auto *d = static_cast<unsigned char *>(destination);
  for (std::size_t i = 0; i < count; ++i) d[i] = static_cast<unsigned char>(value);
  return destination;
}

int memcmp(const void *a, const void *b, std::size_t count) {
  const auto *x = static_cast<const unsigned char *>(a);
  const auto *y = static_cast<const unsigned char *>(b);
  for (std::size_t i = 0; i < count; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

}  // extern "C"
