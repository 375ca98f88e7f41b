#include "cfa_pattern.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "failure.h"
#include "tiff_tags.h"

namespace korvel {
namespace {

// The 6 x 6 pattern of X-Trans sensors in one of its shifts, row by row:
// every row and column holds all three colours, and each 3 x 3 block is
// green on its corners and centre.
constexpr std::string_view kXTrans = "GBGGRG" "RGRBGB" "GBGGRG" "GRGGBG" "BGBRGR" "GRGGBG";

constexpr std::uint16_t kMosaicPhotometric = 32803;

// Colours by their TIFF/EP codes, which a DNG's pattern holds.
constexpr std::string_view kCodeLetters = "RGBCMYW";

// The least divisor of `n` that is a period of the pattern along one axis,
// where `same(p)` tells whether it is periodic in `p`.
template <typename Same>
std::uint32_t least_period(std::uint32_t n, const Same &same) {
  for (std::uint32_t p = 1; p < n; ++p)
    if (n % p == 0 && same(p)) return p;
  return n;
}

bool is_bayer(std::uint32_t rows, std::uint32_t columns, const std::string &cells) {
  if (rows != 2 || columns != 2) return false;
  const bool greens_falling = cells[0] == 'G' && cells[3] == 'G', greens_rising = cells[1] == 'G' && cells[2] == 'G';
  const std::string others = greens_falling ? cells.substr(1, 2) : greens_rising ? std::string{cells[0], cells[3]} : "";
  return others == "RB" || others == "BR";
}

bool is_xtrans(std::uint32_t rows, std::uint32_t columns, const std::string &cells) {
  if (rows != 6 || columns != 6) return false;
  for (std::uint32_t dy = 0; dy < 6; ++dy)
    for (std::uint32_t dx = 0; dx < 6; ++dx) {
      bool same = true;
      for (std::uint32_t i = 0; i < 36 && same; ++i) same = cells[i] == kXTrans[(i / 6 + dy) % 6 * 6 + (i % 6 + dx) % 6];
      if (same) return true;
    }
  return false;
}

// An entry of `values` of type `type` (1 BYTE, 3 SHORT) in the byte order
// `big_endian`, its values put by `place` when they take more than four
// bytes.
std::array<std::uint8_t, 12> cfa_entry(std::uint16_t tag, std::uint16_t type, const std::vector<std::uint32_t> &values,
                                   bool big_endian,
                                   const std::function<std::uint32_t(std::span<const std::uint8_t>)> &place) {
  const auto put = [&](std::uint8_t *at, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) at[big_endian ? size - 1 - i : i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const int size = type == tiff::kShort ? 2 : 1;
  std::vector<std::uint8_t> bytes(values.size() * size);
  for (std::size_t i = 0; i < values.size(); ++i) put(bytes.data() + i * size, values[i], size);
  std::array<std::uint8_t, 12> e{};
  put(e.data(), tag, 2);
  put(e.data() + 2, type, 2);
  put(e.data() + 4, static_cast<std::uint32_t>(values.size()), 4);
  if (bytes.size() <= 4) std::copy(bytes.begin(), bytes.end(), e.begin() + 8);
  else put(e.data() + 8, place(bytes), 4);
  return e;
}

}  // namespace

CfaPattern::CfaPattern(std::uint32_t rows, std::uint32_t columns, std::string letters) {
  KORVEL_CHECK(rows > 0 && columns > 0 && letters.size() == std::size_t{rows} * columns);
  const auto at = [&](std::uint32_t y, std::uint32_t x) { return letters[std::size_t{y} * columns + x]; };
  const auto every_cell = [&](const auto &same) {
    for (std::uint32_t y = 0; y < rows; ++y)
      for (std::uint32_t x = 0; x < columns; ++x)
        if (!same(y, x)) return false;
    return true;
  };
  rows_ = least_period(rows, [&](std::uint32_t p) { return every_cell([&](auto y, auto x) { return at(y, x) == at(y % p, x); }); });
  columns_ = least_period(columns, [&](std::uint32_t p) { return every_cell([&](auto y, auto x) { return at(y, x) == at(y, x % p); }); });
  for (std::uint32_t y = 0; y < rows_; ++y) letters_ += letters.substr(std::size_t{y} * columns, columns_);
  kind_ = is_bayer(rows_, columns_, letters_) ? Kind::bayer : is_xtrans(rows_, columns_, letters_) ? Kind::xtrans : Kind::other;
}

CfaPattern CfaPattern::of(const RawLayout &layout) {
  KORVEL_CHECK(layout.cfa_repeat.size() == 2 && layout.cfa_pattern.size() == layout.cfa_repeat[0] * layout.cfa_repeat[1]);
  std::string letters;
  for (std::uint64_t code : layout.cfa_pattern) letters += code < kCodeLetters.size() ? kCodeLetters[code] : '?';
  return CfaPattern(static_cast<std::uint32_t>(layout.cfa_repeat[0]), static_cast<std::uint32_t>(layout.cfa_repeat[1]),
                    std::move(letters));
}

CfaPattern CfaPattern::of_decoder(const libraw_iparams_t &parameters) {
  const unsigned filters = parameters.filters;
  if (filters == LIBRAW_XTRANS) {
    std::string letters;
    for (const auto &row : parameters.xtrans)
      for (char c : row) letters += c >= 0 && c <= 3 ? "RGBG"[static_cast<int>(c)] : '?';
    return CfaPattern(6, 6, std::move(letters));
  }
  // The decoder's own tables (a Leaf's 16 x 16, for one) are not to be
  // seen from outside it.
  if (filters < 1000) return CfaPattern(1, 1, "?");
  std::string letters;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 2; ++col) {
      const unsigned c = filters >> (((row << 1 & 14) | (col & 1)) << 1) & 3;
      const char letter = c == 3 && parameters.colors == 3 ? 'G' : parameters.cdesc[c];
      letters += letter != 0 ? letter : '?';
    }
  return CfaPattern(8, 2, std::move(letters));
}

std::string CfaPattern::description() const {
  // A long pattern is shown by its first cells: the repeat says the rest.
  constexpr std::size_t kMostCells = 72;
  std::string cells;
  for (std::size_t i = 0; i < letters_.size() && i < kMostCells; ++i)
    cells += (i > 0 && i % columns_ == 0 ? " " : "") + std::string(1, letters_[i]);
  if (letters_.size() > kMostCells) cells += " ...";
  return std::to_string(rows_) + " x " + std::to_string(columns_) + " cells (" + cells + ")";
}

void refuse_unless_demosaiced(const CfaPattern &pattern, const std::string &where) {
  if (pattern.kind() == CfaPattern::Kind::other)
    throw Failure(where + ": a colour filter pattern of " + pattern.description() +
                  ", which the road cannot demosaic (it takes the Bayer patterns and the 6 x 6 X-Trans pattern)");
}

void settle_decoder_demosaic(LibRaw &raw, const std::string &where) {
  const libraw_iparams_t &parameters = raw.imgdata.idata;
  if (parameters.filters == 0) return;
  if (parameters.filters < 1000 && parameters.filters != LIBRAW_XTRANS)
    throw Failure(where + ": a colour filter pattern the decoder keeps in a table of its own for the camera (filters " +
                  std::to_string(parameters.filters) + "), which the road cannot demosaic");
  refuse_unless_demosaiced(CfaPattern::of_decoder(parameters), where);
  constexpr int kXTransTile = 512;
  libraw_output_params_t &p = raw.imgdata.params;
  const auto &sizes = raw.imgdata.sizes;
  if (parameters.filters == LIBRAW_XTRANS && p.user_qual == 2 && (sizes.width < kXTransTile || sizes.height < kXTransTile))
    p.user_qual = 1;
}

std::vector<std::array<std::uint8_t, 12>> reduced_cfa_entries(
    const RawLayout &layout, const std::function<std::uint32_t(std::span<const std::uint8_t>)> &place) {
  if (layout.photometric != kMosaicPhotometric) return {};
  const CfaPattern pattern = CfaPattern::of(layout);
  // The decoder takes the pattern's codes through the plane colours to its
  // planes, whose colours it names red, green and blue in that order
  // whatever the planes say; planes in that order keep each colour its own.
  const bool planes_in_order = layout.cfa_planes == std::vector<std::uint64_t>{0, 1, 2};
  if (pattern.rows() == layout.cfa_repeat[0] && pattern.columns() == layout.cfa_repeat[1] && planes_in_order) return {};
  std::vector<std::uint32_t> cells;
  for (char letter : pattern.letters()) cells.push_back(static_cast<std::uint32_t>(kCodeLetters.find(letter)));
  return {cfa_entry(tiff::kCfaRepeatPatternDim, tiff::kShort, {pattern.rows(), pattern.columns()}, layout.big_endian, place),
          cfa_entry(tiff::kCfaPattern, tiff::kByte, cells, layout.big_endian, place),
          cfa_entry(tiff::kCfaPlaneColor, tiff::kByte, {0, 1, 2}, layout.big_endian, place)};
}

}  // namespace korvel
