// One picture written and put in place at once (part_file.h).
#pragma once

#include <filesystem>
#include <functional>

#include "file_calls.h"

namespace korvel {

// Writes through `write`, which gets the temporary file's open descriptor
// (it stays open; `write` does not close it), then places the file. Every
// failure names `final`, not the temporary name: "<final>: <system text>"
// for creating, syncing, closing or renaming, and the writer's own failure,
// which should name `final` too, passed on. After a failure the temporary
// file is removed; nothing else ever is.
void write_into_place(const std::filesystem::path &final, const std::function<void(int fd)> &write,
                      const FileCalls &calls = system_file_calls());

}  // namespace korvel
