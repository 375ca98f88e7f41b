#include "raw_levels.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "failure.h"
#include "tiff_tags.h"

namespace korvel {
namespace {

using namespace tiff;

// A level as a text: whole levels as integers, others with their fraction.
std::string level_text(double level) {
  std::ostringstream out;
  out.precision(12);
  out << level;
  return out.str();
}

std::string values_text(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

bool all_finite(const std::vector<double> &values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The least (or the greatest) of the deltas `values` at each index modulo
// `period`, infinite where none lies; zeros for no deltas.
std::vector<double> extremes_by_phase(const std::vector<double> &values, std::uint64_t period, bool greatest) {
  if (values.empty()) return std::vector<double>(period, 0.0);
  const double none = greatest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  std::vector<double> out(period, none);
  for (std::size_t k = 0; k < values.size(); ++k)
    out[k % period] = greatest ? std::max(out[k % period], values[k]) : std::min(out[k % period], values[k]);
  return out;
}

// Samples of the repeat's rows whose black is kept while the raw's samples
// are taken down to the decoder's: a few megabytes.
constexpr std::uint64_t kMostShared = 1u << 21;

}  // namespace

RawLevels RawLevels::read(const TiffDirectory &raw, const Image &image) {
  RawLevels levels;
  levels.image_ = image;
  levels.repeat_ = raw.find(kBlackLevelRepeatDim) ? raw.numbers(kBlackLevelRepeatDim) : std::vector<double>{1, 1};
  levels.has_black_ = raw.find(kBlackLevel) != nullptr;
  levels.black_ = raw.numbers(kBlackLevel);
  // Without black levels every cell of the repeat is 0, whatever its size.
  if (levels.has_black_ && levels.repeat_.size() == 2) {
    levels.rows_ = static_cast<std::uint64_t>(levels.repeat_[0]);
    levels.columns_ = static_cast<std::uint64_t>(levels.repeat_[1]);
  }
  levels.delta_h_ = raw.numbers(kBlackLevelDeltaH);
  levels.delta_v_ = raw.numbers(kBlackLevelDeltaV);
  levels.has_white_ = raw.find(kWhiteLevel) != nullptr;
  levels.white_ = raw.numbers(kWhiteLevel);
  levels.masked_ = raw.numbers(kMaskedAreas);
  levels.linearized_ = raw.find(kLinearizationTable) != nullptr;
  return levels;
}

void RawLevels::check(const std::string &where) const {
  const auto [top, left, bottom, right] = image_.active;
  const std::uint64_t samples = image_.samples;
  if (repeat_.size() != 2)
    throw Failure(where + ": a black level repeat of " + values_text(repeat_.size()) + ", not its rows and columns");
  const auto rows = static_cast<std::uint64_t>(repeat_[0]), columns = static_cast<std::uint64_t>(repeat_[1]);
  const std::string repeat = std::to_string(rows) + " x " + std::to_string(columns);
  if (rows == 0 || columns == 0) throw Failure(where + ": a black level repeat of " + repeat + ", a side of no cells");
  // One value a cell for all samples alike is what writers of linear raws
  // write, and what the decoder has always read so.
  const std::uint64_t cells = rows * columns;
  if (has_black_ && black_.size() != cells * samples && black_.size() != cells)
    throw Failure(where + ": a black level of " + values_text(black_.size()) + " where its " + repeat + " repeat" +
                  (samples > 1 ? " of " + std::to_string(samples) + " samples needs " + std::to_string(cells) + " or "
                               : " needs ") +
                  std::to_string(cells * samples));
  if (!all_finite(black_)) throw Failure(where + ": a black level with a zero denominator");
  if (!delta_h_.empty() && delta_h_.size() != right - left)
    throw Failure(where + ": horizontal black level deltas for " + std::to_string(delta_h_.size()) +
                  " columns where the active area has " + std::to_string(right - left));
  if (!delta_v_.empty() && delta_v_.size() != bottom - top)
    throw Failure(where + ": vertical black level deltas for " + std::to_string(delta_v_.size()) +
                  " rows where the active area has " + std::to_string(bottom - top));
  if (!all_finite(delta_h_) || !all_finite(delta_v_))
    throw Failure(where + ": a black level delta with a zero denominator");
  if (has_white_ && white_.size() != samples && white_.size() != 1)
    throw Failure(where + ": a white level of " + values_text(white_.size()) + " where its " + std::to_string(samples) +
                  (samples == 1 ? " sample needs 1" : " samples need 1 or " + std::to_string(samples)));
  // A white level no sample reaches would have the decoder scale by the
  // most a sample holds, and judge the black against that, not the file's.
  const unsigned bits = linearized_ ? 16 : std::min(image_.bits, 32u);
  const double most = std::ldexp(1.0, static_cast<int>(bits)) - 1;
  for (unsigned s = 0; s < samples; ++s) {
    if (white(s) == 0) throw Failure(where + ": a white level of 0");
    if (white(s) > most)
      throw Failure(where + ": a white level of " + level_text(white(s)) + ", which " +
                    (linearized_ ? "linearized samples" : std::to_string(bits) + "-bit samples") +
                    " cannot reach (they reach " + level_text(most) + ")");
    const auto [least, greatest] = black_range(s);
    const bool deltas = !delta_h_.empty() || !delta_v_.empty();
    if (least < 0)
      throw Failure(where + ": a black level that its deltas take below zero (to " + level_text(least) + ")");
    if (greatest >= white(s))
      throw Failure(where + ": black level " + level_text(greatest) + (deltas ? " with its deltas" : "") +
                    " at or above the white level " + level_text(white(s)));
  }
  check_masked_areas(where);
}

// Masked pixels lie outside the picture, each once; the road reads no level
// from them (see decoder_entries), but an area over the picture or past the
// image is a directory that cannot be what it says.
void RawLevels::check_masked_areas(const std::string &where) const {
  const auto [top, left, bottom, right] = image_.active;
  if (masked_.size() % 4 != 0)
    throw Failure(where + ": masked areas of " + values_text(masked_.size()) + ", not whole rectangles of four");
  using Box = std::array<double, 4>;
  const auto overlap = [](const Box &a, const Box &b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  };
  const Box active = {static_cast<double>(top), static_cast<double>(left), static_cast<double>(bottom),
                      static_cast<double>(right)};
  for (std::size_t i = 0; i < masked_.size(); i += 4) {
    const Box area = {masked_[i], masked_[i + 1], masked_[i + 2], masked_[i + 3]};
    if (area[0] >= area[2] || area[1] >= area[3]) throw Failure(where + ": an empty masked area");
    if (area[2] > static_cast<double>(image_.height) || area[3] > static_cast<double>(image_.width))
      throw Failure(where + ": a masked area outside the raw image");
    if (overlap(area, active)) throw Failure(where + ": a masked area inside the active area");
    for (std::size_t k = 0; k < i; k += 4)
      if (overlap(area, {masked_[k], masked_[k + 1], masked_[k + 2], masked_[k + 3]}))
        throw Failure(where + ": masked areas that overlap");
  }
}

double RawLevels::white(unsigned s) const {
  if (has_white_) return white_[white_.size() == 1 ? 0 : s];
  return static_cast<double>((std::uint64_t{1} << std::min(image_.bits, 32u)) - 1);
}

double RawLevels::black_cell(std::uint64_t cell, unsigned s) const {
  if (!has_black_) return 0.0;
  return black_.size() == rows_ * columns_ ? black_[cell] : black_[cell * image_.samples + s];
}

double RawLevels::black_at(std::uint64_t r, std::uint64_t c, unsigned s) const {
  const double cell = black_cell(r % rows_ * columns_ + c % columns_, s);
  return cell + (delta_h_.empty() ? 0.0 : delta_h_[c]) + (delta_v_.empty() ? 0.0 : delta_v_[r]);
}

std::pair<double, double> RawLevels::black_range(unsigned s) const {
  // A horizontal delta depends on the column alone and a vertical one on
  // the row alone, so over the photosites of one cell of the repeat the
  // extremes are the cell's level plus the extremes of the deltas of its
  // columns and rows: the range costs the repeat's cells, not the picture's.
  const auto [top, left, bottom, right] = image_.active;
  const std::uint64_t rows = rows_, columns = columns_, height = bottom - top, width = right - left;
  double least = std::numeric_limits<double>::infinity(), greatest = -least;
  for (const bool most : {false, true}) {
    const std::vector<double> across = extremes_by_phase(delta_h_, columns, most);
    const std::vector<double> down = extremes_by_phase(delta_v_, rows, most);
    for (std::uint64_t i = 0; i < std::min(rows, height); ++i)
      for (std::uint64_t j = 0; j < std::min(columns, width); ++j) {
        const double level = black_cell(i * columns + j, s) + across[j] + down[i];
        least = most ? least : std::min(least, level);
        greatest = most ? std::max(greatest, level) : greatest;
      }
  }
  return {least, greatest};
}

std::uint32_t RawLevels::decoder_black(unsigned s) const {
  return static_cast<std::uint32_t>(std::lround(black_range(s).first));
}

bool RawLevels::replaces(std::uint16_t tag) {
  return tag == kBlackLevelRepeatDim || tag == kBlackLevel || tag == kBlackLevelDeltaH || tag == kBlackLevelDeltaV ||
         tag == kWhiteLevel || tag == kMaskedAreas;
}

// The black comes from the black level tags, never from the masked pixels:
// the format has every writer put its measure of the black there and lets
// a reader pass the masked areas by, and a level measured from pixels
// would hang on what an area holds, the picture itself in a damaged file.
// Levels alike for all samples go as one value, as the file may have
// written them.
std::vector<RawLevels::DecoderEntry> RawLevels::decoder_entries() const {
  std::vector<std::uint32_t> blacks, whites;
  for (unsigned s = 0; s < image_.samples; ++s) {
    blacks.push_back(decoder_black(s));
    whites.push_back(static_cast<std::uint32_t>(white(s)));
  }
  for (std::vector<std::uint32_t> *levels : {&blacks, &whites})
    if (std::all_of(levels->begin(), levels->end(), [&](std::uint32_t v) { return v == levels->front(); }))
      levels->resize(1);
  return {{kBlackLevelRepeatDim, kShort, {1, 1}}, {kBlackLevel, kLong, blacks}, {kWhiteLevel, kLong, whites}};
}

// The decoder takes one black per sample off every photosite; the format's
// black varies by the repeat's cell, the column and the row, so the road
// takes what varies off first, as whole levels above the decoder's black
// (never below it: that is the least), each sample then as far above its
// own black as above the decoder's.
void RawLevels::take_varying_black_off(LibRaw &raw, const std::string &where) const {
  const unsigned samples = image_.samples;
  bool varies = false;
  for (unsigned s = 0; s < samples; ++s) {
    const auto [least, greatest] = black_range(s);
    varies = varies || std::lround(least) != std::lround(greatest);
  }
  if (!varies) return;
  auto &data = raw.imgdata.rawdata;
  std::uint16_t *first = data.raw_image;
  unsigned per_pixel = 1;
  if (!first && data.color4_image) first = data.color4_image[0], per_pixel = 4;
  if (!first && data.color3_image) first = data.color3_image[0], per_pixel = 3;
  const auto [top, left, bottom, right] = image_.active;
  if (!first || samples > per_pixel || (per_pixel == 1) != (samples == 1) || bottom > data.sizes.raw_height ||
      right > data.sizes.raw_width)
    throw Failure(where + ": the decoder holds the raw samples otherwise than the directory lays them out");
  const std::size_t pitch = data.sizes.raw_pitch / sizeof(std::uint16_t);
  std::vector<long> base(samples);
  for (unsigned s = 0; s < samples; ++s) base[s] = decoder_black(s);
  const std::uint64_t width = right - left, height = bottom - top;
  // The black above the decoder's of each sample of a row, worked out once
  // for each row of the repeat where no vertical deltas tell rows apart (a
  // level above every sample's leaves none).
  const bool by_phase = delta_v_.empty() && rows_ * width * samples <= kMostShared;
  std::vector<std::vector<std::uint16_t>> phases(by_phase ? std::min(rows_, height) : 1);
  for (std::uint64_t r = 0; r < height; ++r) {
    std::vector<std::uint16_t> &above = phases[by_phase ? r % rows_ : 0];
    if (!by_phase || above.empty()) {
      above.resize(width * samples);
      for (std::uint64_t c = 0; c < width; ++c)
        for (unsigned s = 0; s < samples; ++s)
          above[c * samples + s] =
              static_cast<std::uint16_t>(std::min(std::lround(black_at(r, c, s)) - base[s], 65535L));
    }
    std::uint16_t *row = first + (top + r) * pitch + left * per_pixel;
    for (std::uint64_t c = 0; c < width; ++c)
      for (unsigned s = 0; s < samples; ++s) {
        std::uint16_t &v = row[c * per_pixel + s];
        v = static_cast<std::uint16_t>(v - std::min(v, above[c * samples + s]));
      }
  }
}

}  // namespace korvel
