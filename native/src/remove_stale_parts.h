// The temporary files that a stopped export left in a folder, removed by the
// next export into it. Only files named as ours (part_names.h) go, and of
// those only the ones no export is writing: a writer holds a lock on its
// file until the file is in place. A user's file, whatever its name, stays.
#pragma once

#include <filesystem>

namespace korvel {

// Removes the regular files of `folder` whose names are part names and whose
// writer has gone. Nothing fails: a file that cannot be looked at stays.
void remove_stale_parts(const std::filesystem::path &folder);

}  // namespace korvel
