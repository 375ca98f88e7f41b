/*
 * Balances a roll's frames by running the analysis in the emulated session that the setup holds.
 * oem_tcdfs_run settles the film base, reads the setup and hands both to oem_tcdfs_balance, which
 * works in chunks or against references. With the switch on, lut_pass first maps copies of the
 * frames and the film-base triple through fresh tables, so the later analysis sees both on one
 * scale. The analyses share the roll cells in session memory, so oem_tcdfs_reset_roll must come
 * before each one.
 */
#include "tcdfs_stage.h"

#include <algorithm>

#include "failure.h"
#include "tcdfs_film_base.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kMostIndex = static_cast<std::int32_t>(kScpTableLength) - 1;

std::uint16_t looked_up(const TcdfsLuts &luts, std::size_t channel, std::int16_t value) {
  // The tables lie end to end, so channel 1 with sample 5000 reads entry 4096 + 4095 = 8191.
  // Clamping comes before the cast, as a negative sample would otherwise become a huge index.
  return luts[channel * kScpTableLength + static_cast<std::size_t>(std::clamp<std::int32_t>(value, 0, kMostIndex))];
}

TcdfsDmin mapped(TcdfsDmin dmin, const TcdfsLuts &luts) {
  const std::array<std::uint16_t, 3> triple = tcdfs_unpack_dmin(dmin);
  // A packed value of 0x8000 or more turns negative here and so takes its table's first entry,
  // just as a negative sample does.
  return tcdfs_pack_dmin({looked_up(luts, 0, static_cast<std::int16_t>(triple[0])),
                          looked_up(luts, 1, static_cast<std::int16_t>(triple[1])),
                          looked_up(luts, 2, static_cast<std::int16_t>(triple[2]))});
}

std::vector<TcdfsFrameData> analysed(TcdfsSetup &setup, std::span<const TcdfsFrame> frames, TcdfsDmin dmin) {
  std::vector<TcdfsFrameData> data;
  for (const TcdfsFrame &frame : frames) data.push_back(oem_tcdfs_analyze_frame(setup, frame.view(), dmin));
  return data;
}

void append(std::vector<std::array<float, 3>> &balance, const std::array<std::int16_t, 3> &triple) {
  balance.push_back({static_cast<float>(triple[0]), static_cast<float>(triple[1]), static_cast<float>(triple[2])});
}

// The LUT pass over the first frames of `sample`: the tables, applied to
// every list in `apply`, and the dmin triple mapped through them.
TcdfsLuts lut_pass(TcdfsSetup &setup, std::span<const TcdfsFrame> sample, TcdfsDmin &dmin,
                   std::initializer_list<std::span<TcdfsFrame>> apply) {
  oem_tcdfs_reset_roll(setup);
  // Analysed with the triple as it came in, since the samples are not mapped yet; dmin changes
  // only after the tables have been applied.
  const std::vector<TcdfsFrameData> data = analysed(setup, sample, dmin);
  TcdfsLuts luts = *oem_tcdfs_roll_pass(setup, data, true).luts;
  for (const std::span<TcdfsFrame> frames : apply) oem_tcdfs_apply_luts(frames, luts);
  dmin = mapped(dmin, luts);
  return luts;
}

}  // namespace

TcdfsFrame oem_tcdfs_frame(const AnalysisImage &image) {
  TcdfsFrame frame(image.rows, image.columns, image.channels);
  std::transform(image.samples.begin(), image.samples.end(), frame.samples.begin(),
                 [](std::uint16_t v) { return static_cast<std::int16_t>(v); });
  return frame;
}

void oem_tcdfs_reset_roll(TcdfsSetup &setup) {
  EmuSession &session = *setup.session;
  const TcdfsCells &cells = setup.cells;
  emu_write_bytes(session, cells.roll_results, std::vector<std::uint8_t>(cells.roll_results_size, 0));
  emu_write_bytes(session, cells.roll_order, std::vector<std::uint8_t>(cells.roll_order_size, 0));
  emu_write_bytes(session, cells.roll_pass, std::vector<std::uint8_t>(cells.roll_pass_size, 0));
}

void oem_tcdfs_apply_luts(std::span<TcdfsFrame> frames, const TcdfsLuts &luts) {
  KORVEL_CHECK(luts.size() == 3 * kScpTableLength);
  for (TcdfsFrame &frame : frames) {
    KORVEL_CHECK(frame.channels >= 3);
    const std::size_t n = frame.rows * frame.columns;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < 3; ++k) {
        // Changes the sample in place, so a second call would map it twice; a fourth channel is
        // left as it was.
        std::int16_t &s = frame.samples[i * frame.channels + k];
        s = static_cast<std::int16_t>(looked_up(luts, k, s));
      }
  }
}

TcdfsBalance oem_tcdfs_balance_chunks(TcdfsSetup &setup, std::span<const TcdfsFrame> frames, TcdfsDmin dmin,
                                      bool lut_switch) {
  std::vector<TcdfsFrame> work(frames.begin(), frames.end());
  TcdfsBalance result;
  // The tables come from the first 40 frames but are applied to the whole list, and dmin is
  // replaced once for all chunks.
  if (lut_switch)
    result.luts = lut_pass(setup, std::span(work).first(std::min(work.size(), kTcdfsRollFrames)), dmin, {work});
  for (std::size_t start = 0; start < work.size(); start += kTcdfsRollFrames) {
    const std::span<const TcdfsFrame> chunk =
        std::span<const TcdfsFrame>(work).subspan(start, std::min(kTcdfsRollFrames, work.size() - start));
    // Clears what the LUT pass or the chunk before left, so that each chunk is balanced on its own
    // frames; 100 frames give chunks of 40, 40 and 20.
    oem_tcdfs_reset_roll(setup);
    const std::vector<TcdfsFrameData> data = analysed(setup, chunk, dmin);
    for (const auto &triple : oem_tcdfs_roll_pass(setup, data, false).triples) append(result.balance, triple);
  }
  return result;
}

TcdfsBalance oem_tcdfs_balance(TcdfsSetup &setup, std::span<const TcdfsFrame> frames,
                               std::span<const TcdfsFrame> references, TcdfsDmin dmin, bool lut_switch) {
  // No frames give an empty balance and no tables, even with the switch on.
  if (frames.empty()) return {};
  if (references.empty()) return oem_tcdfs_balance_chunks(setup, frames, dmin, lut_switch);
  std::vector<TcdfsFrame> refs(references.begin(),
                               references.begin() + static_cast<std::ptrdiff_t>(std::min(references.size(), kTcdfsRollFrames)));
  std::vector<TcdfsFrame> work(frames.begin(), frames.end());
  TcdfsBalance result;
  // References and frames go through the same tables, or the statistics of one would not fit the
  // other.
  if (lut_switch) result.luts = lut_pass(setup, refs, dmin, {refs, work});

  oem_tcdfs_reset_roll(setup);
  const std::vector<TcdfsFrameData> roll = analysed(setup, refs, dmin);
  // The roll's statistics from the references alone; every frame is then
  // balanced against them.
  oem_tcdfs_roll_statistics(setup, roll);
  const std::uint32_t preference = tcdfs_preference_block(setup);
  for (const TcdfsFrame &frame : work) {
    // The reset is not repeated here: each frame is measured against the statistics the references
    // left in the setup.
    const TcdfsFrameData data = oem_tcdfs_analyze_frame(setup, frame.view(), dmin);
    append(result.balance, oem_tcdfs_frame_balance(setup, data, preference));
  }
  return result;
}

TcdfsBalance oem_tcdfs_run(const fs::path &dll, const fs::path &data_dir, std::span<const TcdfsFrame> frames,
                           std::span<const TcdfsFrame> references, const SbaRollOptions &options,
                           std::int32_t lut_switch) {
  const std::optional<std::array<std::int64_t, 3>> film_base =
      options.has_dmin ? std::optional(options.dmin) : std::nullopt;
  // The estimate is given the whole list, not just its first 40 frames, and samples that no table
  // has changed.
  const TcdfsDmin dmin = oem_tcdfs_film_base(references.empty() ? frames : references, film_base);
  TcdfsSetup setup = oem_tcdfs_read_setup(dll, data_dir);
  return oem_tcdfs_balance(setup, frames, references, dmin, lut_switch != 0);
}

}  // namespace korvel
