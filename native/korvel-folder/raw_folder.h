// A roll opened as a folder of camera raws or DNG files.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "progress.h"

namespace korvel {

// One raw of the folder, with the frame found on it and its two cache files.
struct Scan {
  std::filesystem::path path;
  std::filesystem::path npy_path;
  std::filesystem::path jpg_path;
  std::uint64_t h = 0;
  std::uint64_t w = 0;
  // The frame box: rows [top, bottom), columns [left, right).
  std::uint64_t top = 0;
  std::uint64_t bottom = 0;
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  float angle = 0.0f;
  std::array<float, 3> base{};
  bool camera = false;
};

// True when the file name's extension is one of the raw formats we read.
bool has_raw_extension(const std::filesystem::path &path);

// The raw files of `folder`, sorted by lower-cased file name; empty when the
// folder cannot be read.
std::vector<std::filesystem::path> raw_folder_list(const std::filesystem::path &folder);

// The cache file name of the scan at `index`: "scan_000.npy", "scan_042.jpg".
std::string scan_cache_name(std::size_t index, const char *extension);

// Reads every raw once and writes its cache files into `work`. Throws
// `Failure` with the first failing file's text.
std::vector<Scan> raw_folder_open(const std::vector<std::filesystem::path> &files,
                                  const std::filesystem::path &work, const Progress &progress);

}  // namespace korvel
