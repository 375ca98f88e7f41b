// The whole text of a file, for tests that compare written files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace iem_testing {

// Empty when the file cannot be read.
inline std::string contentsOf(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace iem_testing
