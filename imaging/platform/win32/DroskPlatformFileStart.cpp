// A file's first bytes through nothing but the C runtime's fopen, fread and
// fclose, so a build that imports only those can read its setup.
#include <cstdio>

#include "DroskPlatformFileStart.h"

namespace drosk_platform {

bool readFileStart(const char *path, void *buffer, std::size_t capacity, std::size_t &size) {
  size = 0;
  std::FILE *file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  auto *bytes = static_cast<unsigned char *>(buffer);
  while (size < capacity) {
    const std::size_t got = std::fread(bytes + size, 1, capacity - size, file);
    if (got == 0) break;
    size += got;
  }
  std::fclose(file);
  return true;
}

}  // namespace drosk_platform
