// The names in an open folder.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// The names in the open folder `folder`, "." and ".." left out; none when
// it cannot be listed. The folder is opened afresh for each listing: a
// listing through a duplicate of `folder` would share its offset, which the
// first listing leaves at the end, and every later one would find nothing.
std::vector<std::string> folder_entries(int folder);

}  // namespace korvel
