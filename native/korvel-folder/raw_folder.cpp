#include "raw_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "c_strings.h"
#include "failure.h"
#include "text_case.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 20> kRawExtensions = {
    "dng", "nef", "nrw", "arw", "srf", "sr2", "cr2", "cr3", "crw", "raf",
    "orf", "rw2", "pef", "srw", "3fr", "iiq", "erf", "kdc", "mef", "mos"};

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string file_name_text(const fs::path &path) { return utf8_lossy(path.filename().native()); }

}  // namespace

bool has_raw_extension(const fs::path &path) {
  std::string name = path.filename().native();
  std::size_t dot = name.rfind('.');
  // No extension: no dot, a dot only as the first character, or "..".
  if (dot == std::string::npos || dot == 0 || name == "..") return false;
  std::string_view ext = std::string_view(name).substr(dot + 1);
  return std::any_of(kRawExtensions.begin(), kRawExtensions.end(),
                     [&](std::string_view raw) { return equals_ascii_nocase(ext, raw); });
}

std::vector<fs::path> raw_folder_list(const fs::path &folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path &path = it->path();
    std::error_code type_error;
    if (!fs::is_regular_file(path, type_error)) continue;  // follows symbolic links
    std::string name = file_name_text(path);
    if (name.starts_with(".")) continue;
    if (has_raw_extension(path)) files.push_back(path);
  }
  // Stable: names with the same key keep the listing's order.
  std::vector<std::pair<std::string, fs::path>> keyed;
  keyed.reserve(files.size());
  for (auto &path : files) keyed.emplace_back(unicode_lower(file_name_text(path)), std::move(path));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  files.clear();
  for (auto &[key, path] : keyed) files.push_back(std::move(path));
  return files;
}

std::string scan_cache_name(std::size_t index, const char *extension) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "scan_%03zu.%s", index, extension);
  return buf;
}

std::vector<Scan> raw_folder_open(const std::vector<fs::path> &, const fs::path &, const Progress &) {
  fail_not_built("reading camera raws");
}

}  // namespace korvel
