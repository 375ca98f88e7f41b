// Names a file could give for another that lies beside its folder, for the
// suites of readers that keep the names they read inside that folder.
#pragma once

#include <string>
#include <vector>

namespace korvel::testing {

// `name` reached from inside the folder by a step up with either separator,
// by a climb out of a subfolder and by a part of dots alone; `outside`, the
// same file as a whole path; and a device name of `name`'s extension. A
// reader that confines its names refuses each.
inline std::vector<std::string> namesLeadingOut(const std::string &outside, const std::string &name) {
  const std::string extension = name.substr(name.find('.'));
  return {"..\\" + name, "../" + name, "sub\\..\\..\\" + name, "...\\" + name, outside, "NUL" + extension};
}

}  // namespace korvel::testing
