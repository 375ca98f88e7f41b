#pragma once

#include <filesystem>
#include <system_error>

namespace korvel {

// Whether a regular file is at `path`; a path that cannot be inspected (no
// permission, a broken link) counts as none.
inline bool regular_file_exists(const std::filesystem::path &path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace korvel
