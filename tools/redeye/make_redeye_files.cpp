// korvel-make-redeye-files AREA_FOLDER: writes the authored red-eye data
// (see README.md).
#include <cstdio>

#include "writeRedeyeFiles.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvel-make-redeye-files AREA_FOLDER\n");
    return 2;
  }
  const std::string error = writeRedeyeFiles(argv[1]);
  if (!error.empty()) {
    std::fprintf(stderr, "korvel-make-redeye-files: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
