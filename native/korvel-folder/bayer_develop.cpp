#include "bayer_develop.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>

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

template <typename Rows>
void each_band(std::size_t rows, const Rows &work) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, rows, 16),
                    [&](const tbb::blocked_range<std::size_t> &band) {
                      for (std::size_t y = band.begin(); y != band.end(); ++y) work(static_cast<int>(y));
                    });
}

// The decoder's fill of the outer `border` pixels of each side: each
// missing colour the mean of its photosites in the 3 × 3 around.
void border_row(std::uint16_t (*image)[4], int width, int height, unsigned filters, int border, int row) {
  const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  const unsigned r = static_cast<unsigned>(row), b = static_cast<unsigned>(border);
  for (unsigned col = 0; col < w; ++col) {
    if (col == b && r >= b && r < h - b) col = w - b;
    unsigned sum[8] = {};
    for (unsigned y = r - 1; y != r + 2; ++y)
      for (unsigned x = col - 1; x != col + 2; ++x)
        if (y < h && x < w) {
          const unsigned f = static_cast<unsigned>(colour_at(filters, static_cast<int>(y), static_cast<int>(x)));
          sum[f] += image[y * w + x][f];
          ++sum[f + 4];
        }
    const unsigned f = static_cast<unsigned>(colour_at(filters, row, static_cast<int>(col)));
    for (unsigned c = 0; c < 3; ++c)
      if (c != f && sum[c + 4]) image[r * w + col][c] = static_cast<std::uint16_t>(sum[c] / sum[c + 4]);
  }
}

// PPG's first pass on one row: green at each red and blue photosite, along
// the direction of the smaller gradient.
void green_row(std::uint16_t (*image)[4], int width, unsigned filters, int row) {
  const int dir[2] = {1, width};
  for (int col = 3 + (colour_at(filters, row, 3) & 1), c = colour_at(filters, row, col); col < width - 3; col += 2) {
    std::uint16_t(*pix)[4] = image + static_cast<std::ptrdiff_t>(row) * width + col;
    int guess[2], diff[2];
    for (int i = 0; i < 2; ++i) {
      const int d = dir[i];
      guess[i] = (pix[-d][1] + pix[0][c] + pix[d][1]) * 2 - pix[-2 * d][c] - pix[2 * d][c];
      diff[i] = (std::abs(pix[-2 * d][c] - pix[0][c]) + std::abs(pix[2 * d][c] - pix[0][c]) +
                 std::abs(pix[-d][1] - pix[d][1])) * 3 +
                (std::abs(pix[3 * d][1] - pix[d][1]) + std::abs(pix[-3 * d][1] - pix[-d][1])) * 2;
    }
    const int i = diff[0] > diff[1];
    const int d = dir[i];
    pix[0][1] = static_cast<std::uint16_t>(ulim(guess[i] >> 2, pix[d][1], pix[-d][1]));
  }
}

// PPG's second and third passes on one row: red and blue at each green
// photosite, then the other of the two at each red and blue one. Both read
// only the mosaic's own samples and the first pass's greens.
void colour_row(std::uint16_t (*image)[4], int width, unsigned filters, int row) {
  const int dir[5] = {1, width, -1, -width, 1};
  for (int col = 1 + (colour_at(filters, row, 2) & 1), c = colour_at(filters, row, col + 1); col < width - 1; col += 2) {
    std::uint16_t(*pix)[4] = image + static_cast<std::ptrdiff_t>(row) * width + col;
    for (int i = 0; i < 2; c = 2 - c, ++i) {
      const int d = dir[i];
      pix[0][c] = static_cast<std::uint16_t>(clip((pix[-d][c] + pix[d][c] + 2 * pix[0][1] - pix[-d][1] - pix[d][1]) >> 1));
    }
  }
  for (int col = 1 + (colour_at(filters, row, 1) & 1), c = 2 - colour_at(filters, row, col); col < width - 1; col += 2) {
    std::uint16_t(*pix)[4] = image + static_cast<std::ptrdiff_t>(row) * width + col;
    int guess[2], diff[2];
    for (int i = 0; i < 2; ++i) {
      const int d = dir[i] + dir[i + 1];
      diff[i] = std::abs(pix[-d][c] - pix[d][c]) + std::abs(pix[-d][1] - pix[0][1]) + std::abs(pix[d][1] - pix[0][1]);
      guess[i] = pix[-d][c] + pix[d][c] + 2 * pix[0][1] - pix[-d][1] - pix[d][1];
    }
    pix[0][c] = static_cast<std::uint16_t>(diff[0] != diff[1] ? clip(guess[diff[0] > diff[1]] >> 1)
                                                              : clip((guess[0] + guess[1]) >> 2));
  }
}

}  // namespace

std::optional<BayerImage> bayer_develop(LibRaw &raw) {
  if (!plain_ppg_develop(raw)) return std::nullopt;
  const auto &d = raw.imgdata;
  const auto &sizes = d.rawdata.sizes;
  const unsigned filters = d.rawdata.iparams.filters;
  std::uint16_t blacks[4];
  unsigned common = 0;
  if (!mosaic_blacks(d.rawdata.color, d.params, filters, blacks, common)) return std::nullopt;
  const int width = sizes.width, height = sizes.height;
  if (width < 1 || height < 1) return std::nullopt;
  float scale[4];
  scale_factors(d.params, d.rawdata.color.maximum - common, scale);

  BayerImage developed;
  developed.rows = static_cast<std::size_t>(height);
  developed.columns = static_cast<std::size_t>(width);
  developed.pixels.reset(new std::uint16_t[developed.rows * developed.columns][4]);
  std::uint16_t(*image)[4] = developed.pixels.get();
  const std::uint16_t *mosaic = d.rawdata.raw_image;
  const int rows_read = std::min<int>(height, sizes.raw_height - sizes.top_margin);
  const int columns_read = std::clamp<int>(sizes.raw_width - sizes.left_margin, 0, width);
  const std::size_t pitch = sizes.raw_pitch / 2;
  // The second green of each 2 × 2 cell, a colour of its own until the
  // demosaic, where the decoder moves it to green's place.
  const int second_green_row = colour_at(filters, 1, 0) >> 1;
  const unsigned demosaic_filters = filters & ~((filters & 0x55555555U) << 1);

  bool developed_ok = true;
  tbb::this_task_arena::isolate([&] {
    // The mosaic with its black off, scaled: each photosite's sample in
    // its colour's place and zeros beside it.
    const std::uint16_t brightest = tbb::parallel_reduce(
        tbb::blocked_range<int>(0, height, 16), std::uint16_t{0},
        [&](const tbb::blocked_range<int> &band, std::uint16_t most) {
          for (int row = band.begin(); row != band.end(); ++row) {
            std::uint16_t(*out)[4] = image + static_cast<std::size_t>(row) * developed.columns;
            std::memset(out, 0, developed.columns * sizeof *out);
            if (row >= rows_read) continue;
            const std::uint16_t *in = mosaic + static_cast<std::size_t>(row + sizes.top_margin) * pitch + sizes.left_margin;
            const bool greens_move = row >= second_green_row && (row - second_green_row) % 2 == 0;
            const int first_moved = colour_at(filters, row, 1) & 1;
            for (int col = 0; col < columns_read; ++col) {
              const int cc = colour_at(filters, row, col);
              std::uint16_t v = in[col];
              if (v > blacks[cc]) {
                v = static_cast<std::uint16_t>(v - blacks[cc]);
                most = std::max(most, v);
              } else {
                v = 0;
              }
              int scaled = static_cast<int>(static_cast<float>(v) * scale[cc]);
              out[col][cc] = static_cast<std::uint16_t>(clip(scaled));
              if (greens_move && col >= first_moved && (col - first_moved) % 2 == 0) out[col][1] = out[col][3];
            }
          }
          return most;
        },
        [](std::uint16_t a, std::uint16_t b) { return std::max(a, b); });
    // With nothing above black the decoder takes the black off once more,
    // which only its own develop does as it does.
    if (brightest == 0) {
      developed_ok = false;
      return;
    }
    each_band(developed.rows, [&](int row) {
      border_row(image, width, height, demosaic_filters, 3, row);
      if (row >= 3 && row < height - 3) green_row(image, width, demosaic_filters, row);
    });
    each_band(developed.rows, [&](int row) {
      if (row >= 1 && row < height - 1) colour_row(image, width, demosaic_filters, row);
    });
  });
  if (!developed_ok) return std::nullopt;
  return developed;
}

}  // namespace korvel
