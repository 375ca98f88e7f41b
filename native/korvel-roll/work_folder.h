// Services of the roll engine that touch the machine: the work folder, the
// memory size and the export's worker count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "settings.h"
#include "work_file_names.h"

namespace korvel {

// Deletes the library's own files in the settings' work folder: every work
// file (`all` true) or only the frame, thumbnail, contact-sheet and export
// leftovers (`all` false). No other file is ever deleted, whatever folder the
// caller named, and nothing at all when the work folder is the roll folder
// or lies above it: a warning line says so instead. Sub-folders stay;
// failures are ignored. The names are work_file_names.h's.
void work_dir_clean(const RollSettings &settings, bool all, const std::filesystem::path &roll_folder);

// Whether `inner` is the folder `outer` or lies somewhere below it (symbolic
// links and ".." resolved as far as the folders exist).
bool folder_holds(const std::filesystem::path &outer, const std::filesystem::path &inner);

// The machine's memory in bytes, if it can be found out.
std::optional<std::uint64_t> memory_size();
// The same, read from a /proc/meminfo text.
std::optional<std::uint64_t> meminfo_total(std::string_view meminfo);

// The export's worker count: the settings' `export_threads` (the export
// always sets it before it runs), else 1.
std::uint64_t export_workers(const RollSettings &settings, bool with_infrared);

// The turn recorded for an exported frame, 0..359.
std::int32_t export_turn_degrees(std::int32_t rotation, bool flip_h, bool flip_v);

}  // namespace korvel
