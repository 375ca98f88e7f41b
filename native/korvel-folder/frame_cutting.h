// Cutting the confirmed frames of a folder of raws: the ribbon in the work
// folder, a small positive preview of the whole strip beside it, and the
// roll input from which the roll is then assembled. After the cut the roll
// looks to the rest of the library like a film scanner's stored scan.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "cut_roll.h"
#include "engines.h"
#include "frame_finding.h"
#include "progress.h"
#include "raw_folder.h"
#include "ribbon.h"
#include "settings.h"

namespace korvel {

// What a cut gives back: the roll input and the ribbon's geometry.
struct CutResult {
  RollInput input;
  std::uint64_t ribbon_length = 0;  // T: rows along the strip
  std::uint64_t ribbon_width = 0;   // Wr: columns across it
  std::vector<RibbonExtent> extents;   // per frame, in scan order
  std::vector<std::int32_t> rotations;  // per frame: 270 or 0 degrees
  // The small ribbon the preview was made from, and its rows ÷ T.
  std::uint64_t small_rows = 0;
  std::uint64_t small_columns = 0;
  double small_scale = 0.0;
  std::vector<EngineOffer> engines;  // on offer for the film kind
  // The ribbon file this cut wrote, still open: it keeps this cut's samples
  // readable even after a later cut has put another file at `ribbon_path`.
  std::shared_ptr<const RibbonFile> ribbon_file;

  // Each frame's size along the strip: end − start of its extent.
  std::vector<std::uint64_t> frame_widths() const;
};

// The preview's step through the ribbon: max(ceil(T ÷ 20000),
// round(Wr ÷ 500), 1).
std::uint64_t ribbon_preview_step(std::uint64_t length, std::uint64_t width);

// Every `step`-th row and column of the ribbon, as a new compact image.
Image16 small_ribbon(ImageOf<const std::uint16_t> ribbon, std::uint64_t step);

// This cut's own ribbon, mapped and read as the roll reads a ribbon, even
// when a later cut has put another file at its path. Throws "<path>:
// <system text>" or "<path>: <reader message>".
MappedRibbon map_cut_ribbon(const CutResult &cut);

// Cuts the frames (one crop per scan) into "ribbon.npy" and "preview.jpg" in
// the settings' work folder. `roll_folder` is the folder of raws, which the
// work-folder cleaning never touches. Progress: "Framing <n>/<N>" over the
// first 0.9, "Rendering preview" at 0.92 and "Done" at 1. Throws `Failure`
// with the text of whatever failed.
CutResult cut_raw_folder(const RollSettings &settings, const std::vector<Scan> &scans,
                         const std::vector<SkewedBox> &crops, std::uint8_t film_kind, const Progress &progress,
                         const std::filesystem::path &roll_folder);

}  // namespace korvel
