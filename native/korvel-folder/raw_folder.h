// A roll opened as a folder of camera raws or DNG files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "decoded_scan.h"
#include "frame_finding.h"
#include "image.h"
#include "progress.h"
#include "raw_decode.h"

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
  // The box is the frame search's, not the whole picture.
  bool framed = false;
  // The decoded image kept for the cut; none when it could not be kept.
  std::shared_ptr<const DecodedScan> decoded;
};

// True when the file name's extension is one of the raw formats we read.
bool has_raw_extension(const std::filesystem::path &path);

// True when the file name's extension is that of a raw format the decoder
// is built without a reader for (Sigma's X3F): no frame, and told as a raw
// that cannot be read, not as a file of another name.
bool has_unread_raw_extension(const std::filesystem::path &path);

// The raw files of `folder`, sorted by lower-cased file name; empty when the
// folder cannot be read. A file named as the older raws ".raw" is one only
// when the decoder knows its camera by its header (see camera_by_header.h).
// The folder's other files, left out for their names or, so named, for
// what they hold (not those hidden by a leading "."), go to `left_out`
// when given.
std::vector<std::filesystem::path> raw_folder_list(const std::filesystem::path &folder,
                                                   std::vector<std::filesystem::path> *left_out = nullptr);

// The cache file name of the scan at `index`: "scan_000.npy", "scan_042.jpg".
std::string scan_cache_name(std::size_t index, const char *extension);

// Reads every raw once, decoding two at a time, and writes its
// cache files into `work` (which the caller has created). Every file is
// processed; when any failed, throws the failure of the first one in list
// order ("Read <d>/<total>" progress is reported as each file finishes).
std::vector<Scan> raw_folder_open(const std::vector<std::filesystem::path> &files,
                                  const std::filesystem::path &work, const Progress &progress);

// The film base of a scan without bare base lines: per channel, the value at
// rank round((n − 1) × 0.999) of the box's pixels on every 4th row and
// column from its top-left pixel; 0 without pixels.
std::array<float, 3> box_base_level(const Image16 &image, const SkewedBox &box);

// The positive 8-bit preview of a scan: every k-th row and column, as
// densities against the base, stretched between the box's 0.5 % and 99.5 %
// densities and lifted by the power 0.8.
Image8 scan_preview_image(const Image16 &image, std::uint64_t k, const std::array<float, 3> &base,
                          const SkewedBox &box);

// The preview's step: ceil(max(h, w) / 3000), at least 1.
std::uint64_t scan_preview_step(std::uint64_t h, std::uint64_t w);

}  // namespace korvel
