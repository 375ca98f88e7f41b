#include "export_names.h"

#include <filesystem>
#include <cstdint>
#include <set>

namespace korvel {

std::string_view export_folder_name(std::string_view format) { return format == "tiff" ? "TIFF" : "JPEG"; }

std::string_view export_extension(std::string_view format) { return format == "tiff" ? "tif" : "jpg"; }

std::string export_stem_of(std::string_view raw_name, std::size_t position) {
  if (!raw_name.empty() && raw_name != "." && raw_name != "..")
    return std::filesystem::path(std::string(raw_name)).stem().native();
  const std::string number = std::to_string(position + 1);
  return "frame_" + (number.size() < 2 ? "0" + number : number);
}

std::vector<std::string> distinct_export_stems(std::vector<std::string> stems) {
  // Names of the frames as given are reserved first, so that a suffixed name
  // never takes the name of a later frame.
  std::set<std::string> taken(stems.begin(), stems.end());
  std::set<std::string> used;
  for (std::string &stem : stems) {
    if (used.insert(stem).second) continue;
    for (std::uint64_t n = 2;; ++n) {
      std::string candidate = stem + "-" + std::to_string(n);
      if (taken.count(candidate) == 0 && used.count(candidate) == 0) {
        stem = std::move(candidate);
        used.insert(stem);
        break;
      }
    }
  }
  return stems;
}

}  // namespace korvel
