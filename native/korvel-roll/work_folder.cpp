#include "work_folder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "c_strings.h"
#include "settings.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

fs::path resolved(const fs::path &path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return (ec ? absolute : canonical).lexically_normal();
}

}  // namespace

bool folder_holds(const fs::path &outer, const fs::path &inner) {
  std::error_code ec;
  if (fs::equivalent(outer, inner, ec)) return true;
  fs::path a = resolved(outer), b = resolved(inner);
  auto ai = a.begin(), bi = b.begin();
  for (; ai != a.end(); ++ai, ++bi) {
    if (ai->empty()) continue;  // the trailing separator of "dir/"
    if (bi == b.end() || *ai != *bi) return false;
  }
  return true;
}

void work_dir_clean(const RollSettings &settings, bool all, const fs::path &roll_folder) {
  // A work folder named by mistake as the roll folder or one of its parents
  // would otherwise lose whatever files happen to carry our names.
  if (!roll_folder.empty() && folder_holds(settings.work_dir, roll_folder)) {
    std::string line = "WARNING: not cleaning the work folder " + utf8_lossy(settings.work_dir.native()) +
                       ": it is the roll folder or lies above it\n";
    std::fputs(line.c_str(), stderr);
    return;
  }
  std::error_code ec;
  fs::directory_iterator it(settings.work_dir, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    std::string name = utf8_lossy(it->path().filename().native());
    if (!(all ? is_work_file(name) : is_work_leftover(name))) continue;
    std::error_code type_error;
    if (!fs::is_regular_file(fs::symlink_status(it->path(), type_error))) continue;
    std::error_code remove_error;
    fs::remove(it->path(), remove_error);
  }
}

std::optional<std::uint64_t> meminfo_total(std::string_view meminfo) {
  std::size_t start = 0;
  while (start < meminfo.size()) {
    std::size_t end = meminfo.find('\n', start);
    if (end == std::string_view::npos) end = meminfo.size();
    std::string_view line = meminfo.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() <= 8 || !line.starts_with("MemTotal") || line[8] != ':') continue;
    std::istringstream fields{std::string(line)};
    std::string label, value;
    fields >> label >> value;
    if (auto kib = parse_unsigned(value)) return *kib * 1024;
  }
  return std::nullopt;
}

// The macOS `sysctl -n hw.memsize` query has no counterpart on this platform,
// and starting a program found through PATH from a threaded library is not
// something to do on a guess: the kernel's own count is read directly.
std::optional<std::uint64_t> memory_size() {
  std::ifstream in("/proc/meminfo", std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!utf8_error(text)) {
      if (auto size = meminfo_total(text)) return size;
    }
  }
  // Without /proc (a restricted sandbox), the C library's page count.
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0) return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
  return std::nullopt;
}

std::uint64_t export_workers(const RollSettings &settings, bool) {
  return settings.export_threads.value_or(1);
}

std::int32_t export_turn_degrees(std::int32_t rotation, bool flip_h, bool flip_v) {
  std::int32_t r = ((rotation % 360) + 360) % 360;
  std::int32_t t = r == 90 ? -90 : r == 270 ? 90 : 0;
  if (flip_h != flip_v) t = -t;
  return t < 0 ? t + 360 : t;
}

}  // namespace korvel
