// A file's first bytes through nothing but the C runtime's fopen, fread and
// fclose in the DLL, so a build that imports only those can read its setup;
// on the host through the file layer, whose open never waits on a FIFO or a
// device put where the file should be.
#include "DroskPlatformFileStart.h"

#ifdef _WIN32
#include <cstdio>
#else
#include "DroskPlatform.h"
#endif

namespace drosk_platform {

#ifdef _WIN32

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

#else

bool readFileStart(const char *path, void *buffer, std::size_t capacity, std::size_t &size) {
  size = 0;
  File file;
  if (!file.open(path, "rb")) return false;
  auto *bytes = static_cast<unsigned char *>(buffer);
  while (size < capacity) {
    const std::size_t got = file.read(bytes + size, capacity - size);
    if (got == 0) break;
    size += got;
  }
  return true;
}

#endif

}  // namespace drosk_platform
