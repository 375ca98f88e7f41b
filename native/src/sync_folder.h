// The names of a folder brought to the disk: a file renamed into it is there
// after a power cut only once its folder is synced. The export syncs each of
// its folders once, after all of its renames, rather than once a file: the
// sync of a folder waits for the file system's whole journal.
#pragma once

#include <filesystem>

namespace korvel {

// Fails with "<folder>: <system text>". A file system that cannot sync a
// folder at all (EINVAL) orders its names itself, and passes.
void sync_folder(const std::filesystem::path &folder);
// The same for the folder of the descriptor `fd`, which `folder` names in
// the failure.
void sync_folder(int fd, const std::filesystem::path &folder);

}  // namespace korvel
