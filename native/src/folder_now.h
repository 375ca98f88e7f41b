// Where a folder held open is now. An export holds each folder it writes
// into from its start, so that a folder renamed or moved while it runs (the
// roll folder its pictures go into, or the export folder itself) still gets
// every picture, and the export tells where they went.
#pragma once

#include <filesystem>
#include <optional>

namespace korvel {

// The path the system gives the folder of the descriptor `fd` now, when it
// leads to that very folder; `known` where the system gives no name (no
// /proc). None when the folder is gone: removed, or on a disk unmounted
// under it, whose folders are named from the disk's own root then.
std::optional<std::filesystem::path> folder_now(int fd, const std::filesystem::path &known);

}  // namespace korvel
