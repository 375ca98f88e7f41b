#include "JpegFile.h"

#include "DroskPlatform.h"

void JpegFile::use(std::FILE *callers) {
  close();
  file = callers;
}

// Through the platform's file layer, which opens only a regular file and
// never waits on a FIFO or a device put in its place.
bool JpegFile::open(const char *path, const char *mode) {
  drosk_platform::File opened;
  if (path == nullptr || !opened.open(path, mode)) return false;
  use(static_cast<std::FILE *>(opened.release()));
  owned = true;
  return true;
}

bool JpegFile::close() {
  const bool closed = !owned || file == nullptr || std::fclose(file) == 0;
  file = nullptr;
  owned = false;
  return closed;
}
