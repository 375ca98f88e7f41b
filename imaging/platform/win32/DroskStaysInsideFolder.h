// Whether a path leads out of a folder through links, for names that
// outside input (parameter files) gives relative to a folder.
#pragma once

#include <string>

namespace drosk_platform {

// False when `path`, with every link on its way followed, ends outside
// `folder` (itself resolved the same way). A path that does not exist yet
// is judged by the part of it that does.
bool staysInsideFolder(const std::string &folder, const std::string &path);

}  // namespace drosk_platform
