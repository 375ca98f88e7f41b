// The parts that a stopped export left in a folder of the export, removed by
// the next export into it: of the pictures that export writes only, by the
// rules of stale_parts.h. The folder itself is reached without following a
// link at its last step: a link under the export folder's TIFF or JPEG name
// is not the export's own folder, and what it leads to is not cleaned.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvel {

// Removes the stale parts of the pictures named `final_names` (names, not
// paths) from `folder`. Nothing fails: what cannot be looked at stays.
void remove_stale_parts(const std::filesystem::path &folder, const std::vector<std::string> &final_names);

}  // namespace korvel
