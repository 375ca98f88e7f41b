// Where a folder held open is now. An export holds each folder it writes
// into from its start, so that a folder renamed or moved while it runs (the
// roll folder its pictures go into, or the export folder itself) still gets
// every picture, and the export tells where they went.
#pragma once

#include <filesystem>

namespace korvel {

// The path the system gives the folder of the descriptor `fd` now; `known`
// where it gives none (no /proc) or the folder was removed.
std::filesystem::path folder_now(int fd, const std::filesystem::path &known);

// Whether the folder of the descriptor was removed (it is linked nowhere).
bool folder_removed(int fd);

}  // namespace korvel
