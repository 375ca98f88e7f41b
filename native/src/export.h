// `pf_export`: the chosen frames of the placed roll rendered at full size on
// a pool of workers of the export's own and written as 16-bit TIFF and 8-bit
// JPEG files into the sub-folders `TIFF` and `JPEG` of the export folder.
//
// Every file is written under a temporary name of ours, synced and renamed
// over its final name (write_into_place.h), and each folder is synced once
// its files are in place (sync_folder.h), so a reader never sees half a
// picture, a failed write never costs an existing file and a picture
// reported as written survives a power cut.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adjust.h"
#include "cut_roll.h"
#include "export_names.h"
#include "json_writer.h"
#include "korvel_invert.h"
#include "preview_renderer.h"
#include "progress.h"
#include "ribbon_map.h"
#include "settings.h"

namespace korvel {

enum class ExportFormat { tiff, jpeg };

// "tiff" or "jpeg", exactly; anything else fails with "unknown format: <text>".
ExportFormat export_format_of(std::string_view text);
std::string_view export_folder_name(ExportFormat format);  // "TIFF", "JPEG"
std::string_view export_extension(ExportFormat format);    // "tif", "jpg"

inline constexpr std::uint8_t kExportJpegQuality = 92;
// Why an export stopped at a frame: its folder went while it ran. The
// failure is "<folder>: " and this.
inline constexpr const char *kExportFolderGone = "the folder is gone (removed, or its disk taken away)";
// Memory an export worker needs per pixel of the frame it renders.
inline constexpr std::uint64_t kExportBytesPerPixel = 45;
// Workers of an export without KORVEL_EXPORT_THREADS, at most.
inline constexpr std::uint64_t kExportMaxWorkers = 3;

// The name a frame's files take (export_names.h), from the file name of its
// scan, as UTF-8 text (invalid bytes replaced).
std::string export_stem(const std::filesystem::path &scan_path, std::size_t position);

// How many frames an export renders at once. `threads` is KORVEL_EXPORT_THREADS
// when it gives a number, `memory` the machine's memory in bytes,
// `largest_frame` the pixels of the largest chosen frame and `processors` the
// processor count (0 when unknown).
std::uint64_t export_worker_limit(std::optional<std::uint64_t> threads, std::optional<std::uint64_t> memory,
                                  std::uint64_t largest_frame, std::uint64_t processors);

// Throws "<folder>: a symbolic link leads out of the roll folder" when
// `folder` is named inside `roll_folder` but a symbolic link on its way
// leads elsewhere. The roll folder may come from someone else, and a link
// in it (the default "positives", its "TIFF" or "JPEG", a folder that the
// session file named) would carry the pictures to wherever it points. A
// folder named outside the roll folder is the user's choice and passes.
void refuse_link_out_of_roll_folder(const std::filesystem::path &roll_folder, const std::filesystem::path &folder);

// Throws "<roll folder>: the roll's folder is gone: ..." when `folder` is
// named inside `roll_folder` and the roll folder is no longer there (removed
// or moved while open): making the export's folders would make it again,
// holding nothing but the pictures.
void refuse_roll_folder_gone(const std::filesystem::path &roll_folder, const std::filesystem::path &folder);

// The infrared ribbon and the scanner's noise per column across the film,
// for dust removal.
struct ExportInfrared {
  std::shared_ptr<const void> owner;  // keeps `ribbon` readable
  ArrayView2<const std::uint16_t> ribbon;
  std::vector<float> column_noise;  // one per column across the ribbon
};

// The infrared files of a work folder, when "ir_ribbon.npy" is there: the
// ribbon mapped and the noise of "ir_noise.npy" (a one-axis array of
// little-endian 32-bit floats, one per column; all 1, which changes
// nothing, when the file is missing). Throws "<path>: <system text>" or
// "<path>: <reader message>".
std::optional<ExportInfrared> map_export_infrared(const std::filesystem::path &work_dir, std::size_t rows,
                                                  std::size_t columns);

// The per-column noise of an "ir_noise.npy" file's bytes.
std::vector<float> read_column_noise(std::span<const std::uint8_t> bytes);

// The scan resolution dust removal assumes: the ribbon's width across the
// film spans the 24 mm side of a frame. rint(width ÷ (24 ÷ 25.4)).
std::int32_t export_dust_resolution(std::uint64_t ribbon_width);

// What one export renders and writes.
struct ExportPlan {
  RollInput input;                 // the chosen frames, in order
  std::vector<std::size_t> frames;  // their frame numbers
  std::string out;                 // the export folder, as the request gave it
  std::vector<ExportFormat> formats;
  std::vector<std::string> stems;  // one distinct stem per chosen frame
  // Per chosen frame; absent when no frame has an adjustment, respectively
  // no rotation or flip.
  std::optional<std::vector<std::optional<EditValues>>> frame_edits;
  std::optional<std::vector<Orientation>> frame_orientations;
  // The ribbon to read; when absent the input's `ribbon_path` is mapped.
  std::optional<MappedRibbon> ribbon;
  bool colour_lock = false;  // renders use the fixed cast of the input
  // The placed roll when the plan's frames are its frames in order: its
  // analysis is the plan's, so the engine does not run again.
  std::shared_ptr<const CutRoll> analysed;
  // The placed roll's black level for automatic levels, so that an exported
  // frame keeps the black point its preview shows.
  std::optional<std::uint16_t> black_level;
  // The caller's record of the export, where each frame is noted once its
  // files are in place (written_frames.h); none when empty.
  std::string record;
};

// The written paths per chosen frame, in the frames' order and, for each
// frame, in the order of the formats.
using ExportedFiles = std::vector<std::vector<std::string>>;

// Runs the roll analysis for the plan's frames and renders and writes every
// frame on a pool of `export_workers(settings)` workers (fewer when there are
// fewer frames or processors), noting each frame in the plan's record once
// all its files are in place. The first failing frame fails the export with
// its text; files already written stay. The temporary files a stopped export
// left in the formats' folders go first, and the folders are synced last.
ExportedFiles export_frames(const RollSettings &settings, const ExportPlan &plan, const Progress &progress);

// `pf_export`.
Json export_roll(const char *request_json, const Progress &progress);

}  // namespace korvel
