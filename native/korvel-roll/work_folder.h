// Services of the roll engine that touch the machine: the work folder, the
// memory size and the export's worker count.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings.h"

namespace korvel {

// Deletes regular files in the settings' work folder: all of them, or with
// `all` false only the frame, thumbnail, contact-sheet and export leftovers.
// Sub-folders stay; failures are ignored.
void work_dir_clean(const RollSettings &settings, bool all);

// Whether `work_dir_clean` with `all` false deletes a file of this name.
bool is_work_leftover(std::string_view name);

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
