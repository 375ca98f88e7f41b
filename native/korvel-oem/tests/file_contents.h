// A whole host file's bytes, for tests that check what the guest wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvel::testing {

// Empty when the file cannot be read.
inline std::string file_contents(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace korvel::testing
