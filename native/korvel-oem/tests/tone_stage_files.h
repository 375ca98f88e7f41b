// The shipped CNA and DRA parameter files as text, and variants of them
// with one key's line replaced, for the stage checks.
#pragma once

#include <filesystem>
#include <string>

#include "dpi_file.h"

namespace korvel::tone_stage_files {

inline std::string shipped(const char *folder, const char *file) {
  return oem_read_bytes(std::filesystem::path(KORVEL_SHIPPED_ORVANE) / folder / file);
}

// `text` with the line of `key` replaced by `line` (dropped when empty).
inline std::string withLine(const std::string &text, const std::string &key, const std::string &line) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string current = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    out += current.rfind(key + " =", 0) == 0 ? (line.empty() ? "" : line + "\n") : current + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace korvel::tone_stage_files
