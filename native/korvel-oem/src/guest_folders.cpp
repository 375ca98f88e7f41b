#include "guest_folders.h"

#include <cctype>
#include <system_error>

#include "droskPathInside.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Whether `path`, links resolved as far as it exists, lies in `folder`. A
// link that leads nowhere is refused: creating the file would follow it to
// wherever it points.
bool stays_inside(const fs::path &folder, const fs::path &path) {
  std::error_code error;
  const fs::path base = fs::canonical(folder, error);
  if (error) return false;
  if (fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(fs::status(path, error))) return false;
  const fs::path reached = fs::weakly_canonical(path, error);
  if (error) return false;
  auto b = base.begin(), r = reached.begin();
  for (; b != base.end(); ++b, ++r)
    if (r == reached.end() || *b != *r) return false;
  return true;
}

}  // namespace

std::optional<fs::path> GuestFolders::resolve(std::string_view name, bool writing) const {
  namespace rule = drosk_path_inside;
  if (name.size() < 2 || name[1] != ':' || (name.size() > 2 && !rule::isSeparator(name[2]))) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  for (const GuestFolder &folder : folders_) {
    if (static_cast<char>(std::toupper(static_cast<unsigned char>(folder.letter))) != letter) continue;
    if (writing && !folder.writable) return std::nullopt;
    fs::path path = folder.host;
    for (std::size_t at = 2; at < name.size();) {
      std::size_t end = at;
      while (end < name.size() && !rule::isSeparator(name[end])) ++end;
      const std::string_view part = name.substr(at, end - at);
      at = end + 1;
      if (part.empty() || part == ".") continue;
      // Wildcards and the characters Windows keeps out of names too.
      if (!rule::isPlainPart(part) || part.find_first_of("*?<>|\"") != std::string_view::npos) return std::nullopt;
      path /= std::string(part);
    }
    if (!stays_inside(folder.host, path)) return std::nullopt;
    return path;
  }
  return std::nullopt;
}

}  // namespace korvel
