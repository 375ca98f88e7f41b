#include "JpegFile.h"

void JpegFile::use(std::FILE *callers) {
  close();
  file = callers;
}

bool JpegFile::open(const char *path, const char *mode) {
  std::FILE *opened = std::fopen(path, mode);
  if (opened == nullptr) return false;
  use(opened);
  owned = true;
  return true;
}

bool JpegFile::close() {
  const bool closed = !owned || file == nullptr || std::fclose(file) == 0;
  file = nullptr;
  owned = false;
  return closed;
}
