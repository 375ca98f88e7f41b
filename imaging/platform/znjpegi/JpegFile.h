// The file a codec reads or writes: the caller's, or one the codec opened
// by name and closes itself.
#pragma once

#include <cstdio>

struct JpegFile {
  std::FILE *file = nullptr;
  bool owned = false;

  // The caller's file; an owned one is closed first.
  void use(std::FILE *callers);
  // False when the file does not open; the present one is kept then.
  bool open(const char *path, const char *mode);
  // Closes an owned file; false when closing it failed.
  bool close();
};
