// The path of a file that a parameter file names relative to its own
// folder. Parameter files are outside input: a name in one must not lead the
// engine to read anything outside that folder, whether by a step up (".."),
// a root, a drive, a UNC share, a Windows device name or a link.
#pragma once

#include <cctype>
#include <string>

#include "DroskStaysInsideFolder.h"

namespace orv_path_inside_folder {

// A part of a name that Windows opens as a device, whatever the folder and
// extension: CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$.
inline bool isDeviceName(const std::string &part) {
  std::string base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char &c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
    return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         std::isdigit(static_cast<unsigned char>(base[3])) != 0;
}

// Windows drops trailing dots and spaces, so a part made of them alone
// ("..", "...", ". .") may step up.
inline bool isDotsOnly(const std::string &part) { return part.find_first_not_of(". ") == std::string::npos; }

}  // namespace orv_path_inside_folder

// True when `name` stays inside the folder it is read relative to: not
// empty, no root or drive (no leading separator, no ":"), no part of dots
// alone, no device name.
inline bool orvNameStaysInFolder(const std::string &name) {
  using namespace orv_path_inside_folder;
  if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find_first_of("\\/", start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || isDotsOnly(part) || isDeviceName(part)) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// `folder` (ending in a separator) followed by `name`, or empty when the
// name could lead out of the folder, by its text or by a link on its way.
inline std::string orvPathInsideFolder(const std::string &folder, const std::string &name) {
  if (!orvNameStaysInFolder(name)) return std::string();
  const std::string path = folder + name;
  return drosk_platform::staysInsideFolder(folder, path) ? path : std::string();
}
