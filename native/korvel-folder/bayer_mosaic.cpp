#include "bayer_mosaic.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>

namespace korvel {
namespace {

// The decoder's integer helpers, as its demosaic uses them.
inline int lim(int x, int low, int high) { return std::max(low, std::min(x, high)); }
inline int ulim(int x, int y, int z) { return y < z ? lim(x, y, z) : lim(x, z, y); }
inline int clip(int x) { return lim(x, 0, 65535); }

// The colour of a photosite in a mosaic pattern of 2 × 8 cells, two bits each.
inline int colour_at(unsigned filters, int row, int col) {
  return static_cast<int>(filters >> ((((row << 1) & 14) | (col & 1)) << 1) & 3);
}

// The per-colour black the decoder takes off a mosaic as it copies it out:
// its own levels, the user's where set, a pattern of 1 × 1 to 2 × 2 folded
// into the four colours and the part all colours share moved into the
// common level, each colour then holding its whole black. False where a
// larger pattern is left, which the decoder takes off in a later step.
bool mosaic_blacks(const libraw_colordata_t &colour, const libraw_output_params_t &p, unsigned filters,
                   std::uint16_t blacks[4], unsigned &common) {
  decltype(colour.cblack) cblack;
  std::memcpy(cblack, colour.cblack, sizeof colour.cblack);
  common = colour.black;
  bool clear_repeat = false;
  if (p.user_black >= 0) {
    common = static_cast<unsigned>(p.user_black);
    clear_repeat = true;
  }
  for (int i = 0; i < 4; ++i)
    if (p.user_cblack[i] > -1000000) {
      cblack[i] = static_cast<unsigned>(p.user_cblack[i]);
      clear_repeat = true;
    }
  if (clear_repeat) cblack[4] = cblack[5] = 0;
  if ((cblack[4] + 1) / 2 == 1 && (cblack[5] + 1) / 2 == 1) {
    int colours[4], last_green = -1, greens = 0;
    for (int c = 0; c < 4; ++c) {
      colours[c] = colour_at(filters, c / 2, c % 2);
      if (colours[c] == 1) {
        ++greens;
        last_green = c;
      }
    }
    if (greens > 1 && last_green >= 0) colours[last_green] = 3;
    for (int c = 0; c < 4; ++c) cblack[colours[c]] += cblack[6 + c / 2 % cblack[4] * cblack[5] + c % 2 % cblack[5]];
    cblack[4] = cblack[5] = 0;
  }
  int shared = static_cast<int>(cblack[3]);
  for (int c = 0; c < 3; ++c)
    if (shared > static_cast<int>(cblack[c])) shared = static_cast<int>(cblack[c]);
  for (int c = 0; c < 4; ++c) cblack[c] -= static_cast<unsigned>(shared);
  common += static_cast<unsigned>(shared);
  if (cblack[4] && cblack[5]) return false;
  for (int c = 0; c < 4; ++c) blacks[c] = static_cast<std::uint16_t>(cblack[c] + common);
  return true;
}

// Whether the decoder, with these settings, develops a mosaic by its black,
// its scaling and PPG alone.
bool plain_ppg_develop(LibRaw &raw) {
  const auto &d = raw.imgdata;
  const auto &p = d.params;
  const unsigned filters = d.rawdata.iparams.filters;
  if (!d.rawdata.raw_image || filters <= 1000 || filters == 9 || d.rawdata.iparams.colors != 3) return false;
  if (d.rawdata.iparams.is_foveon || d.rawdata.ioparams.fuji_width || d.rawdata.ioparams.zero_is_bad) return false;
  if (d.rawdata.sizes.pixel_aspect != 1.0 || d.rawdata.color.as_shot_wb_applied) return false;
  libraw_decoder_info_t decoder{};
  if (raw.get_decoder_info(&decoder) != LIBRAW_SUCCESS || !decoder.decoder_name) return false;
  // Phase One's and Canon's 600 data are corrected in the copy, which is
  // not done here.
  for (const char *special : {"phase_one_load_raw()", "phase_one_load_raw_c()", "canon_600_load_raw()"})
    if (std::strcmp(decoder.decoder_name, special) == 0) return false;
  if (p.user_qual != 2 || p.half_size || p.four_color_rgb || p.med_passes > 0 || p.highlight < 0 || p.highlight > 1)
    return false;
  if (p.threshold != 0.0f || p.aber[0] != 1.0 || p.aber[2] != 1.0 || p.green_matching || p.exp_correc > 0) return false;
  if (p.no_auto_scale || p.no_interpolation || p.bad_pixels || p.dark_frame || p.user_sat > 0) return false;
  if (p.adjust_maximum_thr >= 0.00001f || p.fbdd_noiserd > 0 || p.camera_profile) return false;
  if (~p.cropbox[2] && ~p.cropbox[3]) return false;
  // The decoder's callbacks between its steps are never set here.
  return !p.use_auto_wb && !p.use_camera_wb && p.user_mul[0] != 0.0f;
}

// The decoder's scaling of each colour: its gain over the least (or, with
// unclipped highlights, the greatest) of the four, times full range over
// the white level above black; all ones where either is zero.
void scale_factors(const libraw_output_params_t &p, unsigned maximum, float scale[4]) {
  float pre[4];
  std::memcpy(pre, p.user_mul, sizeof pre);
  if (pre[1] == 0) pre[1] = 1;
  if (pre[3] == 0) pre[3] = pre[1];
  double least = DBL_MAX, greatest = 0;
  for (int c = 0; c < 4; ++c) {
    least = std::min(least, static_cast<double>(pre[c]));
    greatest = std::max(greatest, static_cast<double>(pre[c]));
  }
  if (!p.highlight) greatest = least;
  for (int c = 0; c < 4; ++c)
    if (greatest > 0.00001 && maximum > 0) {
      pre[c] = static_cast<float>(pre[c] / greatest);
      scale[c] = static_cast<float>(pre[c] * 65535.0 / maximum);
    } else {
      scale[c] = 1.0f;
    }
}

// The decoder's fill of the outer `border` pixels of each side: each
// missing colour the mean of its photosites in the 3 × 3 around. `pixels`
// is the row's first pixel; the rows either side of it are read.
void border_row(std::uint16_t (*pixels)[4], int width, int height, unsigned filters, int border, int row) {
  const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  const unsigned r = static_cast<unsigned>(row), b = static_cast<unsigned>(border);
  for (unsigned col = 0; col < w; ++col) {
    if (col == b && r >= b && r < h - b) col = w - b;
    unsigned sum[8] = {};
    for (unsigned y = r - 1; y != r + 2; ++y)
      for (unsigned x = col - 1; x != col + 2; ++x)
        if (y < h && x < w) {
          const unsigned f = static_cast<unsigned>(colour_at(filters, static_cast<int>(y), static_cast<int>(x)));
          sum[f] += pixels[(static_cast<std::ptrdiff_t>(y) - row) * width + x][f];
          ++sum[f + 4];
        }
    const unsigned f = static_cast<unsigned>(colour_at(filters, row, static_cast<int>(col)));
    for (unsigned c = 0; c < 3; ++c)
      if (c != f && sum[c + 4]) pixels[col][c] = static_cast<std::uint16_t>(sum[c] / sum[c + 4]);
  }
}

// PPG's first pass on one row: green at each red and blue photosite, along
// the direction of the smaller gradient.
void green_row(std::uint16_t (*pixels)[4], int width, unsigned filters, int row) {
  const auto guess_and_diff = [](const std::uint16_t (*pix)[4], int c, int d, int &guess, int &diff) {
    guess = (pix[-d][1] + pix[0][c] + pix[d][1]) * 2 - pix[-2 * d][c] - pix[2 * d][c];
    diff = (std::abs(pix[-2 * d][c] - pix[0][c]) + std::abs(pix[2 * d][c] - pix[0][c]) +
            std::abs(pix[-d][1] - pix[d][1])) * 3 +
           (std::abs(pix[3 * d][1] - pix[d][1]) + std::abs(pix[-3 * d][1] - pix[-d][1])) * 2;
  };
  for (int col = 3 + (colour_at(filters, row, 3) & 1), c = colour_at(filters, row, col); col < width - 3; col += 2) {
    std::uint16_t(*pix)[4] = pixels + col;
    int across, across_diff, down, down_diff;
    guess_and_diff(pix, c, 1, across, across_diff);
    guess_and_diff(pix, c, width, down, down_diff);
    const bool vertical = across_diff > down_diff;
    const int d = vertical ? width : 1;
    pix[0][1] = static_cast<std::uint16_t>(ulim((vertical ? down : across) >> 2, pix[d][1], pix[-d][1]));
  }
}

// PPG's second and third passes on one row: red and blue at each green
// photosite, then the other of the two at each red and blue one. Both read
// only the mosaic's own samples and the first pass's greens.
void colour_row(std::uint16_t (*pixels)[4], int width, unsigned filters, int row) {
  const int dir[5] = {1, width, -1, -width, 1};
  for (int col = 1 + (colour_at(filters, row, 2) & 1), c = colour_at(filters, row, col + 1); col < width - 1; col += 2) {
    std::uint16_t(*pix)[4] = pixels + col;
    for (int i = 0; i < 2; c = 2 - c, ++i) {
      const int d = dir[i];
      pix[0][c] = static_cast<std::uint16_t>(clip((pix[-d][c] + pix[d][c] + 2 * pix[0][1] - pix[-d][1] - pix[d][1]) >> 1));
    }
  }
  for (int col = 1 + (colour_at(filters, row, 1) & 1), c = 2 - colour_at(filters, row, col); col < width - 1; col += 2) {
    std::uint16_t(*pix)[4] = pixels + col;
    int guess[2], diff[2];
    for (int i = 0; i < 2; ++i) {
      const int d = dir[i] + dir[i + 1];
      diff[i] = std::abs(pix[-d][c] - pix[d][c]) + std::abs(pix[-d][1] - pix[0][1]) + std::abs(pix[d][1] - pix[0][1]);
      guess[i] = pix[-d][c] + pix[d][c] + 2 * pix[0][1] - pix[-d][1] - pix[d][1];
    }
    const int one = (diff[0] > diff[1] ? guess[1] : guess[0]) >> 1, both = (guess[0] + guess[1]) >> 2;
    pix[0][c] = static_cast<std::uint16_t>(clip(diff[0] != diff[1] ? one : both));
  }
}

}  // namespace

std::optional<BayerMosaic> BayerMosaic::of(LibRaw &raw) {
  if (!plain_ppg_develop(raw)) return std::nullopt;
  const auto &d = raw.imgdata;
  const auto &sizes = d.rawdata.sizes;
  BayerMosaic m;
  m.filters_ = d.rawdata.iparams.filters;
  unsigned common = 0;
  if (!mosaic_blacks(d.rawdata.color, d.params, m.filters_, m.blacks_, common)) return std::nullopt;
  m.width_ = sizes.width;
  m.height_ = sizes.height;
  if (m.width_ < 1 || m.height_ < 1) return std::nullopt;
  scale_factors(d.params, d.rawdata.color.maximum - common, m.scale_);
  m.pitch_ = sizes.raw_pitch / 2;
  m.mosaic_ = d.rawdata.raw_image + static_cast<std::size_t>(sizes.top_margin) * m.pitch_ + sizes.left_margin;
  m.rows_read_ = std::clamp<int>(sizes.raw_height - sizes.top_margin, 0, m.height_);
  m.columns_read_ = std::clamp<int>(sizes.raw_width - sizes.left_margin, 0, m.width_);
  // The second green of each 2 × 2 cell is a colour of its own until the
  // demosaic, where the decoder moves it to green's place.
  m.second_green_row_ = colour_at(m.filters_, 1, 0) >> 1;
  m.demosaic_filters_ = m.filters_ & ~((m.filters_ & 0x55555555U) << 1);
  // With nothing above black the decoder takes the black off once more,
  // which only its own develop does as it does.
  bool lit = false;
  for (int row = 0; row < m.rows_read_ && !lit; ++row) {
    const std::uint16_t *in = m.mosaic_ + static_cast<std::size_t>(row) * m.pitch_;
    for (int col = 0; col < m.columns_read_ && !lit; ++col) lit = in[col] > m.blacks_[colour_at(m.filters_, row, col)];
  }
  if (!lit) return std::nullopt;
  return m;
}

const BayerMosaic::Pixel *BayerMosaic::develop(std::size_t first, std::size_t last, Band &band) const {
  // A developed row reads the demosaic's greens a row either side, and
  // those the mosaic three rows either side of theirs.
  constexpr int kReach = 4;
  const int top = std::max(0, static_cast<int>(first) - kReach);
  const int bottom = std::min(height_, static_cast<int>(last) + kReach);
  const std::size_t size = static_cast<std::size_t>(bottom - top) * columns();
  if (band.size < size) {
    band.pixels.reset(new Pixel[size]);
    band.size = size;
  }
  // The band's pixels as the whole image's: row y at (y − top) × width.
  Pixel *pixels = band.pixels.get();
  const auto row_at = [&](int y) { return pixels + static_cast<std::size_t>(y - top) * columns(); };

  // The mosaic with its black off, scaled: each photosite's sample in its
  // colour's place and zeros beside it, a pixel's four samples made as one
  // 64-bit word (sample k in bits 16k on) and stored at once.
  static_assert(sizeof(Pixel) == sizeof(std::uint64_t));
  for (int row = top; row < bottom; ++row) {
    Pixel *out = row_at(row);
    int col = 0;
    if (row < rows_read_) {
      const std::uint16_t *in = mosaic_ + static_cast<std::size_t>(row) * pitch_;
      // Where the decoder moves the second green to green's place, green
      // takes the fourth sample: the second green's own, else a zero.
      const bool greens_move = row >= second_green_row_ && (row - second_green_row_) % 2 == 0;
      const int moved_parity = colour_at(filters_, row, 1) & 1;
      struct Lane {
        unsigned shift;       // the sample's place
        std::uint64_t also;   // the sample's second place (green's), or none
        std::uint64_t keep;   // the places the sample keeps
        std::uint16_t black;
        float scale;
      } lanes[2];
      for (int parity = 0; parity < 2; ++parity) {
        const int cc = colour_at(filters_, row, parity);
        const bool moves = greens_move && parity == moved_parity;
        lanes[parity] = {16u * static_cast<unsigned>(cc), moves && cc == 3 ? ~std::uint64_t{0} : 0,
                         moves && cc == 1 ? ~(std::uint64_t{0xffff} << 16) : ~std::uint64_t{0}, blacks_[cc], scale_[cc]};
      }
      const auto word = [](const Lane &lane, std::uint16_t sample) {
        const std::uint16_t v = sample > lane.black ? static_cast<std::uint16_t>(sample - lane.black) : 0;
        const auto scaled = static_cast<std::uint64_t>(clip(static_cast<int>(static_cast<float>(v) * lane.scale)));
        return ((scaled << lane.shift) | ((scaled << 16) & lane.also)) & lane.keep;
      };
      for (; col + 1 < columns_read_; col += 2) {
        const std::uint64_t even = word(lanes[0], in[col]), odd = word(lanes[1], in[col + 1]);
        std::memcpy(out[col], &even, sizeof even);
        std::memcpy(out[col + 1], &odd, sizeof odd);
      }
      if (col < columns_read_) {
        const std::uint64_t even = word(lanes[0], in[col]);
        std::memcpy(out[col++], &even, sizeof even);
      }
    }
    std::memset(out + col, 0, static_cast<std::size_t>(width_ - col) * sizeof *out);
  }
  for (int row = std::max(0, static_cast<int>(first) - 1); row < std::min(height_, static_cast<int>(last) + 1); ++row) {
    border_row(row_at(row), width_, height_, demosaic_filters_, 3, row);
    if (row >= 3 && row < height_ - 3) green_row(row_at(row), width_, demosaic_filters_, row);
  }
  for (int row = std::max(1, static_cast<int>(first)); row < std::min(height_ - 1, static_cast<int>(last)); ++row)
    colour_row(row_at(row), width_, demosaic_filters_, row);
  return row_at(static_cast<int>(first));
}

}  // namespace korvel
