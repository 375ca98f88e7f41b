// A name that comes from stored data (a parameter file, a saved graph, a
// caller's record) resolved inside the folder it belongs to. Such a name
// is relative: parts separated by "\" or "/". It is refused when it is
// empty, starts at a root (a separator, a drive "C:", a UNC or device
// path "\\server", "\\?\"), climbs with ".." (or dots and spaces alone), holds a colon or a control
// character in any part, names a device (CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9, CONIN$, CONOUT$, whatever their case or extension), or
// when a link among the parts that exist leads out of the folder. Header
// only: the checks are a few lines, and every layer above uses them.
#pragma once

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "DroskPlatform.h"

namespace drosk_path_inside {

inline bool isSeparator(char c) { return c == '\\' || c == '/'; }

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The system reads "nul.txt" and "Con. " as the devices themselves.
inline bool isDeviceName(std::string_view part) {
  part = part.substr(0, part.find('.'));
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  for (const char *device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (equalsIgnoringCase(part, device)) return true;
  return part.size() == 4 && std::isdigit(static_cast<unsigned char>(part[3])) != 0 &&
         (equalsIgnoringCase(part.substr(0, 3), "COM") || equalsIgnoringCase(part.substr(0, 3), "LPT"));
}

// The system drops a part's trailing dots and spaces, so "...", ". ." and
// ".. " climb like "..".
inline bool isDotsOnly(std::string_view part) { return part.find_first_not_of(". ") == std::string_view::npos; }

inline bool isPlainPart(std::string_view part) {
  if (isDotsOnly(part) || isDeviceName(part)) return false;
  for (const char c : part)
    if (c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace drosk_path_inside

// The name joined to the folder with "\" (the platform takes it for the
// host's separator), "." parts and repeated separators dropped; nothing
// when the name is refused. With an empty folder only the name's own form
// is checked and it stays relative.
inline std::optional<std::string> droskPathInside(const std::string &folder, std::string_view name) {
  namespace here = drosk_path_inside;
  if (name.empty() || here::isSeparator(name.front())) return std::nullopt;
  std::string joined;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t end = at;
    while (end < name.size() && !here::isSeparator(name[end])) ++end;
    const std::string_view part = name.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (!here::isPlainPart(part)) return std::nullopt;
    if (!joined.empty()) joined += '\\';
    joined.append(part);
  }
  if (joined.empty()) return std::nullopt;
  if (folder.empty()) return joined;
  std::string path = folder;
  if (!here::isSeparator(path.back())) path += '\\';
  path += joined;
  if (!drosk_platform::staysInside(folder, path)) return std::nullopt;
  return path;
}

// A whole path taken from stored data accepted only when it lies inside
// the folder: the folder's own text, then a name that passes the checks
// above. Nothing otherwise.
inline std::optional<std::string> droskPathWithin(const std::string &folder, std::string_view path) {
  if (folder.empty() || path.size() <= folder.size()) return std::nullopt;
  std::string_view rest = path;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    const bool bothSeparators = drosk_path_inside::isSeparator(folder[i]) && drosk_path_inside::isSeparator(rest[i]);
    if (!bothSeparators && folder[i] != rest[i]) return std::nullopt;
  }
  rest.remove_prefix(folder.size());
  if (!drosk_path_inside::isSeparator(folder.back())) {
    if (!drosk_path_inside::isSeparator(rest.front())) return std::nullopt;
    rest.remove_prefix(1);
  }
  return droskPathInside(folder, rest);
}
