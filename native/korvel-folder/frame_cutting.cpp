/*
 * Turns a folder of raws with confirmed crops into a ribbon on disk, a JPEG preview of the whole
 * strip and the roll input that later assembly reads. The cut prepares the work folder first, then
 * writes the ribbon, maps it back through the file it still holds open, thins it to a small image
 * and develops that. Developing the preview also fills part of the roll input, so both come from
 * the same colour setup. A failure on the way leaves as an exception, and files already written
 * stay in the work folder.
 */
#include "frame_cutting.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "balance.h"
#include "c_strings.h"
#include "density.h"
#include "develop.h"
#include "failure.h"
#include "fallback.h"
#include "frame_ops.h"
#include "oem_paths.h"
#include "sba_stage.h"
#include "output.h"
#include "ribbon_map.h"
#include "work_folder.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kPreviewQuality = 85;
constexpr float kRollBalanceStrength = 0.5f;

// The preview is made with the default engine's colour data: the engine
// the user picks only comes into play when the roll is assembled.
constexpr EngineKind kPreviewEngine = EngineKind::quorix3;

void make_work_folder(const fs::path &work) {
  std::error_code ec;
  fs::create_directories(work, ec);
  // A folder that already exists sets no error, so repeated cuts into the same folder pass.
  if (ec) throw Failure(utf8_lossy(work.native()) + ": " + ec.message());
}

// Removes an earlier roll's infrared files; a missing one is no matter.
void remove_infrared_files(const fs::path &work) {
  for (const char *name : {"ir_ribbon.npy", "ir_noise.npy"}) {
    std::error_code ignored;
    fs::remove(work / name, ignored);
  }
}

// The scene-balance parameter set, or none when it cannot be read.
std::optional<SbaMap> scene_balance_map(const RollSettings &settings) {
  try {
    return oem_sba_map_load(oem_sba_dir(settings.resources_dir));
  } catch (const Failure &) {
    // A missing parameter set doesn't stop the cut: the roll input then carries no map, and the
    // film base density below is not worked out either.
    return std::nullopt;
  }
}

// The preview of the small ribbon and, with a colour setup, the roll
// balance it was developed with.
struct StripPreview {
  Image16 positive;
  std::optional<GainOffset> balance;
};

// Besides returning the preview, this writes the scene-balance map and options into `input`.
StripPreview develop_strip(const RollSettings &settings, const Image16 &small, std::uint8_t film_kind,
                           RollInput &input) {
  const ImageOf<const std::uint16_t> scan(small.data, small.rows, small.columns, small.channels, small.row_stride,
                                             small.column_stride, small.channel_stride);
  const std::optional<ColourSetup> colour = colour_setup(settings, *engine_for(kPreviewEngine));
  // Without a colour setup the strip goes through the fallback, and this returns before `input` is
  // touched; the empty balance then becomes the roll's `fixed_balance`.
  if (!colour) {
    const DensityTable table = density_table();
    return {fallback_process(scan, kRibbonFilmBase, table), std::nullopt};
  }
  input.sba_map = scene_balance_map(settings);
  if (input.sba_map && settings.sba_dmin) {
    const std::array<double, 3> base = {kRibbonFilmBase[0], kRibbonFilmBase[1], kRibbonFilmBase[2]};
    input.sba_options.has_dmin = true;
    input.sba_options.dmin = oem_sba_dmin(base, colour->polynomial, colour->density);
  }
  const GainOffset balance =
      balance_frame_neutral_base(scan, colour->polynomial, colour->density, kRollBalanceStrength);
  Image16 positive = develop_frame(scan, colour->polynomial, colour->density, colour->cube, nullptr, balance,
                                   std::nullopt, kStepNone, {}, nullptr, std::nullopt, film_is_mono(film_kind));
  return {std::move(positive), balance};
}

}  // namespace

std::vector<std::uint64_t> CutResult::frame_widths() const {
  std::vector<std::uint64_t> widths;
  widths.reserve(extents.size());
  for (const RibbonExtent &extent : extents) widths.push_back(extent.end - extent.start);
  return widths;
}

// A ribbon of 45000 by 3000 gives ceil(2.25) = 3 along and round(6.0) = 6 across, so the step is
// 6. The 1.0 keeps small or empty ribbons from a step of zero, which `small_ribbon` refuses.
std::uint64_t ribbon_preview_step(std::uint64_t length, std::uint64_t width) {
  const double along = std::ceil(static_cast<double>(length) / 20000.0);
  const double across = std::round(static_cast<double>(width) / 500.0);
  return static_cast<std::uint64_t>(std::max({along, across, 1.0}));
}

Image16 small_ribbon(ImageOf<const std::uint16_t> ribbon, std::uint64_t step) {
  KORVEL_CHECK(step >= 1 && ribbon.channels >= 3);
  // Rounded up, so a last partial step still gives a row: 1000 rows at step 3 make 334, the last
  // read from row 999.
  const std::size_t rows = (ribbon.rows + step - 1) / step, columns = (ribbon.columns + step - 1) / step;
  Image16 small = Image16::zeros(rows, columns, 3);
  // Band by band, each band's ribbon pages given back once it is read: the
  // reader holds one band of the ribbon, not all of it.
  constexpr std::size_t kBandRows = 64;
  for (std::size_t first = 0; first < rows; first += kBandRows) {
    const std::size_t count = std::min(kBandRows, rows - first);
    parallel_rows(count, [&](std::size_t i) {
      const std::size_t y = first + i;
      for (std::size_t x = 0; x < columns; ++x)
        for (std::size_t c = 0; c < 3; ++c) small.at(y, x, c) = ribbon.at(y * step, x * step, c);
    });
    // The last band can reach past the ribbon: with 1000 rows at step 3 it ends at 334 × 3 = 1002,
    // cut back to 1000.
    const std::size_t top = first * step, bottom = std::min<std::size_t>((first + count) * step, ribbon.rows);
    release_ribbon_rows(ribbon.row_band(top, bottom - top));
  }
  return small;
}

MappedRibbon map_cut_ribbon(const CutResult &cut) {
  KORVEL_CHECK(cut.ribbon_file != nullptr);
  std::shared_ptr<const MappedFile> mapping = map_ribbon_file(*cut.ribbon_file);
  MappedRibbon ribbon;
  try {
    ribbon.view = read_ribbon(mapping->bytes());
  } catch (const Failure &failure) {
    throw Failure(utf8_lossy(cut.ribbon_file->path().native()) + ": " + failure.what());
  }
  // The view was read from the mapping's bytes, so the mapping has to live as long as the view
  // does; the result carries both.
  ribbon.owner = std::move(mapping);
  return ribbon;
}

CutResult cut_raw_folder(const RollSettings &settings, const std::vector<Scan> &scans,
                         const std::vector<SkewedBox> &crops, std::uint8_t film_kind, const Progress &progress,
                         const fs::path &roll_folder) {
  const fs::path &work = settings.work_dir;
  make_work_folder(work);
  work_dir_clean(settings, false, roll_folder);
  remove_infrared_files(work);

  const fs::path ribbon_path = work / "ribbon.npy";
  StepReport framing;
  if (progress.present()) {
    // Framing's own 0 to 1 is squeezed into the first 0.9, so half done reports 0.45.
    framing = [&](std::string_view step, double fraction) { report_progress(progress, step, 0.9 * fraction); };
  }
  RibbonCut cut = make_ribbon(scans, crops, ribbon_path, framing);

  CutResult result;
  // Has to come before the mapping below, which checks that the result holds its ribbon file.
  result.ribbon_file = std::move(cut.file);
  // Read back what this cut wrote (through its own open file, so a cut
  // running at the same time cannot slip its ribbon in between).
  const MappedRibbon ribbon = map_cut_ribbon(result);

  RollInput &input = result.input;
  input.ribbon_path = ribbon_path;
  std::uint64_t longest = 0;
  for (const RibbonExtent &extent : cut.extents) {
    // The middle of the extent in whole rows, rounded down: 101 to 204 gives 152.
    input.frame_centres.push_back(static_cast<std::int64_t>((extent.start + extent.end) / 2));
    longest = std::max(longest, extent.end - extent.start);
  }
  // One window serves all frames, so it takes the longest extent; with no frames it spans the
  // whole ribbon.
  input.window_width = static_cast<std::int64_t>(cut.extents.empty() ? cut.length : longest);
  input.film_base = kRibbonFilmBase;
  input.film_kind = film_kind;
  input.auto_levels = true;

  report_progress(progress, "Rendering preview", 0.92);
  const std::uint64_t step = ribbon_preview_step(cut.length, cut.width);
  const Image16 small = small_ribbon(ribbon.view, step);
  StripPreview preview = develop_strip(settings, small, film_kind, input);
  input.fixed_balance = preview.balance;
  write_jpeg(work / "preview.jpg", rotate_quarter_ccw(to_8bit(preview.positive)), kPreviewQuality);
  report_progress(progress, "Done", 1.0);

  result.ribbon_length = cut.length;
  result.ribbon_width = cut.width;
  // Moved out only now, since the centres and the window width above still read the extents.
  result.extents = std::move(cut.extents);
  result.rotations = std::move(cut.rotations);
  result.small_rows = small.rows;
  result.small_columns = small.columns;
  // Taken from the real row count, not as 1 ÷ step, because the small image's rows are rounded up:
  // 334 of 1000 gives 0.334 at step 3. An empty ribbon gives 0 instead of a division by zero.
  result.small_scale = cut.length == 0 ? 0.0 : static_cast<double>(small.rows) / static_cast<double>(cut.length);
  result.engines = engines_on_offer(settings, film_kind);
  return result;
}

}  // namespace korvel
