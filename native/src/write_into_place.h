// A picture put in place whole and on the disk. It is written as a temporary
// part of ours (new_part.h), made anew in the final file's folder and held
// by its lock until it is in place, synced and renamed over the final name
// in one step, so that neither a stopped export nor a power cut leaves a
// partial file under a final name. The rename itself reaches the disk with its folder
// (sync_folder.h), which the caller syncs once its files are in place and
// before it reports them as written.
#pragma once

#include <filesystem>
#include <functional>

namespace korvel {

// Writes through `write`, which gets the temporary file's open descriptor
// (it stays open; `write` does not close it), then puts the file in place
// as above. Every failure names `final`, not the temporary name: "<final>:
// <system text>" for creating, syncing, closing or renaming, and the
// writer's own failure, which should name `final` too, passed on. After a
// failure the temporary file is removed; nothing else ever is.
void write_into_place(const std::filesystem::path &final, const std::function<void(int fd)> &write);

}  // namespace korvel
