#include "work_file_names.h"

#include <algorithm>
#include <array>

namespace korvel {

bool is_work_leftover(std::string_view name) {
  if (name.size() > 5 && (name.starts_with("frame_") || name.starts_with("thumb_"))) return true;
  if (name == "contact_sheet.jpg") return true;
  return name.starts_with("export_") && name.ends_with(".zip");
}

bool is_work_file(std::string_view name) {
  constexpr std::array<std::string_view, 4> kFixed = {"ribbon.npy", "preview.jpg", "ir_ribbon.npy", "ir_noise.npy"};
  if (std::find(kFixed.begin(), kFixed.end(), name) != kFixed.end()) return true;
  if (is_work_leftover(name)) return true;
  // A ribbon that a cut was writing when the process ended.
  if (name.starts_with("ribbon.npy.") && name.ends_with(".part")) return true;
  // scan_ + at least three decimal digits + .npy or .jpg
  if (!name.starts_with("scan_") || !(name.ends_with(".npy") || name.ends_with(".jpg"))) return false;
  std::string_view digits = name.substr(5, name.size() - 5 - 4);
  return digits.size() >= 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace korvel
