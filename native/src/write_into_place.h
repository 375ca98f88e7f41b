// A picture put in place whole and on the disk. It is written under a
// temporary name of ours (part_names.h), created anew and exclusively in the
// final file's folder, synced, renamed over the final name in one step, and
// then the folder is synced, so that neither a stopped export nor a power cut
// leaves a partial file under a final name, and a file the export reported
// as written is there after either.
#pragma once

#include <filesystem>
#include <functional>

#include "file_calls.h"

namespace korvel {

// Writes through `write`, which gets the temporary file's open descriptor
// (it stays open; `write` does not close it), then puts the file in place
// as above. Every failure names `final`, not the temporary name: "<final>:
// <system text>" for creating, syncing, closing or renaming, and the
// writer's own failure, which should name `final` too, passed on. After a
// failure the temporary file is removed; nothing else ever is.
void write_into_place(const std::filesystem::path &final, const std::function<void(int fd)> &write,
                      const FileCalls &calls = system_file_calls());

}  // namespace korvel
