/*
 * Chooses a roll's parameter file, reduces its frames to small images of working values and turns
 * those into one balance per frame. oem_sba_frame_image and oem_sba_dmin use the same colour
 * conversion, so image and film base share a scale. oem_sba_roll_pass then gathers roll-wide
 * results into a state, and oem_sba_frame reads that state to pick one balance pass or two. The
 * state holds a guest address, so it must be used with the session that made it.
 */
#include "sba_stage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "analysis_cell_sums.h"
#include "colour.h"
#include "dpi_file.h"
#include "failure.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// An absent or negative number matches only "any". The comparison is between texts, so "01" does
// not match 1.
bool map_word_matches(std::string_view word, std::optional<std::int32_t> number) {
  if (word == "any") return true;
  if (!number || *number < 0) return false;
  return word == std::to_string(*number);
}

}  // namespace

SbaMap oem_sba_map_load(const fs::path &sba_dir, std::optional<std::int32_t> first,
                        std::optional<std::int32_t> second, std::int32_t source) {
  const fs::path dpi_dir = sba_dir / "SbaDPI";
  std::vector<std::string> names;
  {
    std::error_code ec;
    fs::directory_iterator it(dpi_dir, ec);
    if (ec) throw Failure(oem_io_message(dpi_dir, ec));
    // An entry that cannot be read is skipped; the standard iterator cannot
    // step past it, so the listing ends there.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().native();
      if (!oem_is_utf8(name)) continue;
      // The suffix test is case-sensitive, and the length test keeps the subtraction from wrapping
      // on shorter names.
      if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".dpi") == 0) names.push_back(name);
    }
  }
  // A directory lists its entries in no fixed order. Sorting makes the outcome repeatable: when
  // two files carry the same key, the later name wins below.
  std::sort(names.begin(), names.end());
  std::map<std::string, std::string> file_of_key;
  for (const std::string &name : names) {
    DpiValues values = oem_dpi_read(dpi_dir / name);
    if (const auto *key = oem_dpi_words_of(values, "key")) file_of_key[key->front()] = name;
  }

  std::string map_bytes = oem_read_bytes(dpi_dir / "sba.map");
  bool in_mapping = false;
  for (std::string_view line : oem_dpi_lines(map_bytes)) {
    if (!in_mapping) {
      // Everything up to and including the line that starts with "mapping" is skipped; rules begin
      // on the next line.
      in_mapping = line.substr(0, 7) == "mapping";
      continue;
    }
    std::vector<std::string_view> words = oem_dpi_split_words(line);
    // A rule has exactly seven words: two that must be "any", then source, first, second, one that
    // is not examined, and the key. The count is tested first, so words[0] exists when its first
    // character is read.
    if (words.size() != 7 || words[0].front() == '_') continue;
    if (words[0] != "any" || words[1] != "any") continue;
    if (!map_word_matches(words[2], source) || !map_word_matches(words[3], first) ||
        !map_word_matches(words[4], second))
      continue;
    // The first matching rule decides. If no file has its key, the default is returned without
    // trying later rules.
    auto found = file_of_key.find(oem_latin1_to_utf8(words[6]));
    return found != file_of_key.end() ? found->second : std::string(kSbaDefaultDpi);
  }
  return std::string(kSbaDefaultDpi);
}

std::array<std::int64_t, 3> oem_sba_dmin(const std::array<double, 3> &counts, const ColourPolynomial &polynomial,
                                         std::span<const float> density_table) {
  std::array<std::uint16_t, 3> pixel{};
  for (std::size_t k = 0; k < 3; ++k) {
    // nearbyint rounds halves to even in the default rounding mode.
    double count = std::clamp(std::nearbyint(counts[k]), 0.0, 65535.0);
    // clamp passes NaN through, and converting NaN to an integer is undefined, so it becomes 0
    // before the cast. Other counts are already in range: 1200.5 gives 1200 and 70000 gives 65535.
    if (std::isnan(count)) count = 0.0;
    pixel[k] = static_cast<std::uint16_t>(count);
  }
  std::array<float, 3> working = scan_to_working(pixel, polynomial, density_table);
  std::array<std::int64_t, 3> out{};
  for (std::size_t k = 0; k < 3; ++k)
    out[k] = static_cast<std::int64_t>(std::clamp(std::nearbyint(working[k]), 0.0f, 4095.0f));
  return out;
}

AnalysisImage oem_sba_frame_image(ImageOf<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                                  std::span<const float> density_table, std::size_t grid_rows,
                                  std::size_t grid_columns, std::size_t window) {
  if (frame.channels < 3) throw Failure("analysis image: the frame has fewer than three channels");
  // A frame longer than wide is turned a quarter turn: new (r, q) = old (q, W − 1 − r).
  ImageOf<const std::uint16_t> view = frame;
  // Only the start pointer and strides change and no sample is copied: the view starts at the last
  // column, and stepping down a row moves one column back in the frame. Square frames are not
  // turned.
  if (frame.columns < frame.rows) {
    view = ImageOf<const std::uint16_t>(frame.data + static_cast<std::ptrdiff_t>(frame.columns - 1) * frame.column_stride,
                                           frame.columns, frame.rows, frame.channels, -frame.column_stride,
                                           frame.row_stride, frame.channel_stride);
  }
  const std::size_t h = view.rows, w = view.columns;
  // Besides rejecting small frames, this keeps whole - n in the span below from wrapping, the
  // division by n from being by zero, and every cell at one sample or more.
  if (grid_rows == 0 || grid_columns == 0 || h < grid_rows || w < grid_columns)
    throw Failure("analysis image: a frame of " + std::to_string(h) + " x " + std::to_string(w) +
                  " is smaller than the " + std::to_string(grid_rows) + " x " + std::to_string(grid_columns) +
                  " grid");
  // Cell i of n spans samples edge + floor(i·inner / n) up to edge +
  // floor((i + 1)·inner / n) of the frame's inner part: the grid covers the
  // same share of the frame at every size, its cells a sample apart in size
  // at most.
  const auto span = [window](std::size_t i, std::size_t n, std::size_t whole) {
    // For 200 samples and 128 cells the edge is min(12, 36) = 12 and the inner part 176. Cell 0
    // takes sample 12 alone, cell 2 takes 14 and 15, and the last cell ends at 188. For 130
    // samples the edge shrinks to 1, leaving one sample per cell.
    const std::size_t edge = std::min(whole / kAnalysisEdgeShare, (whole - n) / 2), inner = whole - 2 * edge;
    const std::size_t first = edge + i * inner / n, length = edge + (i + 1) * inner / n - first;
    const std::size_t taken = window > 0 ? std::min(window, length) : length;
    // Centres the window in the cell: 4 samples out of 10 start 3 in. An odd remainder leaves the
    // extra sample after the window.
    return std::pair{first + (length - taken) / 2, taken};
  };
  std::vector<std::pair<std::size_t, std::size_t>> row_spans(grid_rows), column_spans(grid_columns);
  for (std::size_t i = 0; i < grid_rows; ++i) row_spans[i] = span(i, grid_rows, h);
  for (std::size_t j = 0; j < grid_columns; ++j) column_spans[j] = span(j, grid_columns, w);
  const std::vector<std::array<float, 3>> sums = oem_analysis_cell_sums(view, row_spans, column_spans);
  AnalysisImage image(grid_rows, grid_columns, 3);
  auto out = image.view();
  // Each task writes only its own output row and otherwise just reads shared data, so the rows
  // need no locking.
  parallel_rows(grid_rows, [&](std::size_t i) {
    for (std::size_t j = 0; j < grid_columns; ++j) {
      const std::array<float, 3> &sum = sums[i * grid_columns + j];
      // The spans hold the samples actually taken, so with a window the divisor is the window's
      // area and not the cell's.
      const float area = static_cast<float>(row_spans[i].second * column_spans[j].second);
      std::array<std::uint16_t, 3> mean{};
      for (std::size_t k = 0; k < 3; ++k) mean[k] = static_cast<std::uint16_t>(std::nearbyint(sum[k] / area));
      std::array<float, 3> working = scan_to_working(mean, polynomial, density_table);
      for (std::size_t k = 0; k < 3; ++k)
        out.at(i, j, k) = static_cast<std::uint16_t>(std::clamp(std::nearbyint(working[k]), 0.0f, 4095.0f));
    }
  });
  return image;
}

SbaRollState oem_sba_roll_pass(SbaSession &session, std::span<const AnalysisImage> frames,
                               const std::optional<std::array<std::int64_t, 3>> &dmin,
                               const std::optional<SbaOptions> &options) {
  SbaRollState state;
  state.dmin = dmin;
  const std::int64_t mff = session.block.slot(sba_block::kMff);
  // Returning without FOS results makes oem_sba_frame use the single pass. The larger of mff and 1
  // means an empty roll stops here even when mff is 0 or negative.
  if (static_cast<std::int64_t>(frames.size()) < std::max<std::int64_t>(mff, 1)) return state;
  const std::int64_t most = std::max<std::int64_t>(session.block.slot(sba_block::kMaxFramesToFos), 0);
  // With mff 4 and a maximum of 10, a roll of 3 frames has already returned, while one of 24 uses
  // its first 10. A negative maximum counts as 0.
  const std::size_t count = std::min<std::size_t>(frames.size(), static_cast<std::size_t>(most));
  // Builds fresh first-pass blocks on every run. It captures the state by reference, so the second
  // run sees the dmin changed in between.
  const auto fos_over = [&](const std::optional<ScpTables> &tables) {
    std::vector<std::uint32_t> alg_data;
    for (std::size_t i = 0; i < count; ++i) {
      if (tables) {
        alg_data.push_back(oem_sba_alg_data(session, oem_sba_apply_luts(frames[i], *tables), 1, state.dmin));
      } else {
        alg_data.push_back(oem_sba_alg_data(session, frames[i], 1, state.dmin));
      }
    }
    return oem_sba_fos_results(session, alg_data);
  };
  state.fos_results = fos_over(std::nullopt);
  if (!options || !options->use_scp_lut) return state;

  ScpTables tables = oem_sba_build_scp_luts(session, oem_sba_fos_words(session, *state.fos_results), *options);
  if (options->modify_dmin && state.dmin) {
    // The dmin must be mapped before the second run, whose frames are mapped too. Channel k reads
    // its own table, so a green dmin of 300 becomes entry kScpTableLength + 300; values outside
    // the table use its nearest end.
    for (std::size_t k = 0; k < 3; ++k)
      (*state.dmin)[k] = tables[k * kScpTableLength + static_cast<std::size_t>(std::clamp<std::int64_t>(
                                                          (*state.dmin)[k], 0, kScpTableLength - 1))];
  }
  state.fos_results = fos_over(tables);
  state.scp_tables = std::move(tables);
  return state;
}

// Mode 1 is always followed by the second pass, and mode 0 goes straight to the preference with 0
// in place of FOS results. The mode has to agree with the path, so change them together.
SbaBalance oem_sba_frame(SbaSession &session, const SbaRollState &state, const AnalysisImage &frame) {
  // Only a roll with SCP tables needs a mapped copy of the frame.
  std::optional<AnalysisImage> mapped;
  if (state.scp_tables) mapped = oem_sba_apply_luts(frame, *state.scp_tables);
  const AnalysisImage &image = mapped ? *mapped : frame;
  if (state.fos_results) {
    const std::uint32_t alg_data = oem_sba_alg_data(session, image, 1, state.dmin);
    return oem_sba_pass2(session, alg_data, *state.fos_results);
  }
  const std::uint32_t alg_data = oem_sba_alg_data(session, image, 0, state.dmin);
  return oem_sba_preference(session, alg_data, 0);
}

// The session ends with this call and takes its guest memory with it; the result holds only host
// copies.
SbaRollResult oem_sba_analyze_roll(const fs::path &dll, const fs::path &sba_dir, std::span<const AnalysisImage> frames,
                                   const SbaMap &map, std::span<const AnalysisImage> prescans,
                                   const SbaRollOptions &options, const std::optional<SbaOptions> &scp) {
  SbaSession session = oem_sba_run(dll, sba_dir, map);
  return oem_sba_analyze_roll(session, frames, prescans, options, scp);
}

SbaRollResult oem_sba_analyze_roll(SbaSession &session, std::span<const AnalysisImage> frames,
                                   std::span<const AnalysisImage> prescans, const SbaRollOptions &options,
                                   const std::optional<SbaOptions> &scp) {
  std::optional<std::array<std::int64_t, 3>> dmin;
  if (options.has_dmin) dmin = options.dmin;
  // With prescans, both the mff threshold and the roll statistics count the prescans, but the loop
  // below still balances the frames.
  SbaRollState state = oem_sba_roll_pass(session, prescans.empty() ? frames : prescans, dmin, scp);
  SbaRollResult result;
  for (const AnalysisImage &frame : frames) {
    const SbaBalance balance = oem_sba_frame(session, state, frame);
    result.balance.push_back({static_cast<float>(balance[0]), static_cast<float>(balance[1]),
                              static_cast<float>(balance[2])});
  }
  // Moved out only after the loop, because oem_sba_frame maps each frame through these tables.
  result.scp_tables = std::move(state.scp_tables);
  return result;
}

}  // namespace korvel
