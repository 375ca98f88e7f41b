// A test folder for the parts suites: a temporary folder opened as a
// descriptor, with its names listed and a file's text read back.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace korvel::testing {

class PartTestFolder : public TempDir {
 public:
  PartTestFolder() : fd_(::open(path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~PartTestFolder() { ::close(fd_); }
  int fd() const { return fd_; }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(path())) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }
  std::string read(const std::string &name) const {
    std::ifstream in(path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  int fd_;
};

}  // namespace korvel::testing
