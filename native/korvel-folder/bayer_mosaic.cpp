#include "bayer_mosaic.h"

#include "cfa_pattern.h"
#include "failure.h"
#include "wide_loops.h"

#include <algorithm>
#include <bit>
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
  // The demosaic reads green on a checkerboard and red and blue on the
  // other two cells of every 2 x 2 (its border means find each colour in
  // every 3 x 3 window).
  if (CfaPattern::of_decoder(d.rawdata.iparams).kind() != CfaPattern::Kind::bayer) return false;
  if (d.rawdata.iparams.is_foveon || d.rawdata.ioparams.fuji_width || d.rawdata.ioparams.zero_is_bad) return false;
  if (d.rawdata.sizes.pixel_aspect != 1.0 || d.rawdata.color.as_shot_wb_applied) return false;
  libraw_decoder_info_t decoder{};
  if (raw.get_decoder_info(&decoder) != LIBRAW_SUCCESS || !decoder.decoder_name) return false;
  // Phase One's and Canon's 600 data are corrected in the copy, which is
  // not done here.
  for (const char *special :
       {"phase_one_load_raw()", "phase_one_load_raw_c()", "phase_one_load_raw_s()", "canon_600_load_raw()"})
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

// A row of the mosaic with its black off and scaled, photosites of even
// and odd columns each by their colour's level and gain; zero where the
// decoder's demosaic finds none in the photosite's own colour.
KORVEL_WIDE_LOOP void scale_row(const std::uint16_t *__restrict in, int n, const std::uint16_t black[2],
                                const float scale[2], const bool zero[2], std::uint16_t *__restrict out) {
  for (int x = 0; x < n; ++x) {
    const bool odd = x & 1;
    const std::uint16_t b = odd ? black[1] : black[0];
    const float k = odd ? scale[1] : scale[0];
    const std::uint16_t v = in[x] > b ? static_cast<std::uint16_t>(in[x] - b) : 0;
    const int scaled = clip(static_cast<int>(static_cast<float>(v) * k));
    out[x] = static_cast<std::uint16_t>((odd ? zero[1] : zero[0]) ? 0 : scaled);
  }
}

// The mean of colour c's photosites in the 3 × 3 around (row, col), as the
// decoder fills a pixel's missing colours along the image's border.
// `mosaic` is the row's first photosite in the band's plane, whose rows are
// `width` apart.
std::uint16_t border_mean(const std::uint16_t *mosaic, int width, int height, unsigned filters, int row, int col,
                          int c) {
  unsigned sum = 0, count = 0;
  for (int y = std::max(0, row - 1); y <= std::min(height - 1, row + 1); ++y)
    for (int x = std::max(0, col - 1); x <= std::min(width - 1, col + 1); ++x)
      if (colour_at(filters, y, x) == c) {
        sum += mosaic[static_cast<std::ptrdiff_t>(y - row) * width + x];
        ++count;
      }
  // A Bayer pattern, the only one developed here, has each colour in every
  // window of 2 x 2 photosites or more.
  KORVEL_CHECK(count > 0);
  return static_cast<std::uint16_t>(sum / count);
}

// Green at columns [3, width − 3) of a row of the mosaic's plane: a green
// photosite's own (those of parity `greens`), else PPG's first pass, green
// along the direction of the smaller gradient, between the two greens
// beside it that way. `m` is the row's first photosite, rows `stride`
// apart.
KORVEL_WIDE_LOOP void green_row_inside(const std::uint16_t *__restrict m, std::ptrdiff_t stride, int width, int greens,
                                       std::uint16_t *__restrict green) {
  for (int x = 3; x < width - 3; ++x) {
    const std::uint16_t *p = m + x;
    const int centre = p[0];
    const int l1 = p[-1], r1 = p[1], l2 = p[-2], r2 = p[2], l3 = p[-3], r3 = p[3];
    const int u1 = p[-stride], d1 = p[stride], u2 = p[-2 * stride], d2 = p[2 * stride], u3 = p[-3 * stride],
              d3 = p[3 * stride];
    const int across = (l1 + centre + r1) * 2 - l2 - r2;
    const int across_diff = (std::abs(l2 - centre) + std::abs(r2 - centre) + std::abs(l1 - r1)) * 3 +
                            (std::abs(r3 - r1) + std::abs(l3 - l1)) * 2;
    const int down = (u1 + centre + d1) * 2 - u2 - d2;
    const int down_diff = (std::abs(u2 - centre) + std::abs(d2 - centre) + std::abs(u1 - d1)) * 3 +
                          (std::abs(d3 - d1) + std::abs(u3 - u1)) * 2;
    const bool vertical = across_diff > down_diff;
    const int guess = (vertical ? down : across) >> 2;
    const int a = vertical ? d1 : r1, b = vertical ? u1 : l1;
    const int found = std::clamp(guess, std::min(a, b), std::max(a, b));
    green[x] = static_cast<std::uint16_t>((x & 1) == greens ? centre : found);
  }
}

// PPG's second and third passes on a row, worked for every column in
// [1, width − 1) (the caller keeps what each photosite takes): at a green
// photosite the colour beside it across and the one above and below it,
// each its neighbours' mean less their greens' departure from its own; at
// a red or blue one the other of the two, along the diagonal of the
// smaller gradient, or both diagonals' mean where they tie. `m` and `g` are
// the row's first photosite in the mosaic's and the greens' planes.
KORVEL_WIDE_LOOP void colour_candidates(const std::uint16_t *__restrict m, const std::uint16_t *__restrict g,
                                        std::ptrdiff_t stride, int width, std::uint16_t *__restrict across,
                                        std::uint16_t *__restrict down, std::uint16_t *__restrict diagonal) {
  for (int x = 1; x < width - 1; ++x) {
    const std::uint16_t *pm = m + x, *pg = g + x;
    const int green = pg[0];
    across[x] = static_cast<std::uint16_t>(clip((pm[-1] + pm[1] + 2 * green - pg[-1] - pg[1]) >> 1));
    down[x] = static_cast<std::uint16_t>(clip((pm[-stride] + pm[stride] + 2 * green - pg[-stride] - pg[stride]) >> 1));
    const std::ptrdiff_t d0 = stride + 1, d1 = stride - 1;
    const int diff0 = std::abs(pm[-d0] - pm[d0]) + std::abs(pg[-d0] - green) + std::abs(pg[d0] - green);
    const int guess0 = pm[-d0] + pm[d0] + 2 * green - pg[-d0] - pg[d0];
    const int diff1 = std::abs(pm[-d1] - pm[d1]) + std::abs(pg[-d1] - green) + std::abs(pg[d1] - green);
    const int guess1 = pm[-d1] + pm[d1] + 2 * green - pg[-d1] - pg[d1];
    const int one = (diff0 > diff1 ? guess1 : guess0) >> 1, both = (guess0 + guess1) >> 2;
    diagonal[x] = static_cast<std::uint16_t>(clip(diff0 != diff1 ? one : both));
  }
}

// The pixels of columns [1, width − 1) of a row inside the image's outer
// pixel, each made as one 64-bit word (sample k in bits 16k on): a green
// photosite (parity `greens`) its green, the row's colour `own` from across
// and the other from above and below; a red or blue one its own sample,
// its green and the other colour from the diagonals.
KORVEL_WIDE_LOOP void put_row_inside(const std::uint16_t *__restrict m, const std::uint16_t *__restrict g,
                                     const std::uint16_t *__restrict across, const std::uint16_t *__restrict down,
                                     const std::uint16_t *__restrict diagonal, int width, int greens, unsigned own_shift,
                                     unsigned other_shift, std::uint64_t *__restrict out) {
  for (int x = 1; x < width - 1; ++x) {
    const bool green_site = (x & 1) == greens;
    const std::uint64_t own = green_site ? across[x] : m[x], other = green_site ? down[x] : diagonal[x];
    out[x] = (own << own_shift) | (std::uint64_t{g[x]} << 16) | (other << other_shift);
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
  // The border's means need a whole 2 × 2 cell around every pixel.
  if (m.width_ < 8 || m.height_ < 8) return std::nullopt;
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
  // A developed row reads the greens a row either side of it, and those the
  // mosaic three rows either side of theirs. The band holds the mosaic and
  // the greens as planes (one sample a photosite), where the demosaic's
  // steps run as wide loops; the pixels are put together at the end.
  constexpr int kReach = 4;
  const int top = std::max(0, static_cast<int>(first) - kReach);
  const int bottom = std::min(height_, static_cast<int>(last) + kReach);
  const int w = width_, h = height_;
  const std::size_t plane = static_cast<std::size_t>(bottom - top) * columns();
  if (band.mosaic.size() < plane) {
    band.mosaic.resize(plane);
    band.green.resize(plane);
  }
  if (band.across.size() < columns()) {
    band.across.resize(columns());
    band.down.resize(columns());
    band.diagonal.resize(columns());
    band.words.resize(columns());
  }
  const std::size_t pixels = (last - first) * columns();
  if (band.size < pixels) {
    band.pixels.reset(new Pixel[pixels]);
    band.size = pixels;
  }
  const auto mosaic_row = [&](int y) { return band.mosaic.data() + static_cast<std::size_t>(y - top) * columns(); };
  const auto green_row = [&](int y) { return band.green.data() + static_cast<std::size_t>(y - top) * columns(); };
  // Green photosites are those of one parity in each row.
  const auto green_parity = [&](int row) { return colour_at(demosaic_filters_, row, 0) == 1 ? 0 : 1; };

  // The mosaic with its black off, scaled, each photosite's sample as the
  // decoder's demosaic finds it in the photosite's own colour: where the
  // decoder moves the second green of a 2 × 2 cell to green's place, a
  // photosite's green is what it moved (the second green's own sample, else
  // a zero), and where it moves none, green is green's own place.
  for (int row = top; row < bottom; ++row) {
    std::uint16_t *out = mosaic_row(row);
    int col = 0;
    if (row < rows_read_) {
      const std::uint16_t *in = mosaic_ + static_cast<std::size_t>(row) * pitch_;
      const bool greens_move = row >= second_green_row_ && (row - second_green_row_) % 2 == 0;
      const int moved_parity = colour_at(filters_, row, 1) & 1;
      std::uint16_t black[2];
      float scale[2];
      bool zero[2];
      for (int parity = 0; parity < 2; ++parity) {
        const int cc = colour_at(filters_, row, parity);
        const bool moves = greens_move && parity == moved_parity;
        black[parity] = blacks_[cc];
        scale[parity] = scale_[cc];
        zero[parity] = (cc == 1 || cc == 3) && (moves ? cc != 3 : cc != 1);
      }
      scale_row(in, columns_read_, black, scale, zero, out);
      col = columns_read_;
    }
    std::fill(out + col, out + w, std::uint16_t{0});
  }

  // Green at every photosite of the rows either side of the band and its
  // own: the green photosites' own, PPG's first pass inside the image's
  // outer three pixels, the decoder's border mean on them.
  const std::ptrdiff_t stride = w;
  for (int row = std::max(0, static_cast<int>(first) - 1); row < std::min(h, static_cast<int>(last) + 1); ++row) {
    const std::uint16_t *m = mosaic_row(row);
    std::uint16_t *g = green_row(row);
    const int greens = green_parity(row);
    const bool inner_row = row >= 3 && row < h - 3;
    if (inner_row) green_row_inside(m, stride, w, greens, g);
    const auto edge = [&](int col) {
      g[col] = (col & 1) == greens ? m[col] : border_mean(m, w, h, demosaic_filters_, row, col, 1);
    };
    if (inner_row) {
      for (int col = 0; col < 3; ++col) edge(col);
      for (int col = w - 3; col < w; ++col) edge(col);
    } else {
      for (int col = 0; col < w; ++col) edge(col);
    }
  }

  // Red and blue, and the pixels put together.
  Pixel *out = band.pixels.get();
  for (int row = static_cast<int>(first); row < static_cast<int>(last); ++row, out += w) {
    const std::uint16_t *m = mosaic_row(row), *g = green_row(row);
    const bool inner_row = row >= 1 && row < h - 1;
    if (inner_row) colour_candidates(m, g, stride, w, band.across.data(), band.down.data(), band.diagonal.data());
    const int greens = green_parity(row);
    // The row's red or blue photosites' colour, and the other of the two.
    const int own = colour_at(demosaic_filters_, row, 1 - greens), other = 2 - own;
    const unsigned own_shift = 16u * static_cast<unsigned>(own), other_shift = 16u * static_cast<unsigned>(other);
    // Sample k of a pixel is bits 16k on of its word on a little-endian
    // processor, which the road runs on.
    static_assert(sizeof(Pixel) == sizeof(std::uint64_t) && std::endian::native == std::endian::little);
    const auto put = [&](int col, std::uint64_t own_sample, std::uint64_t other_sample) {
      const std::uint64_t word = (own_sample << own_shift) | (std::uint64_t{g[col]} << 16) | (other_sample << other_shift);
      std::memcpy(out[col], &word, sizeof word);
    };
    // On the image's outer pixel, the colours the photosite lacks are its
    // neighbours' means.
    const auto edge = [&](int col) {
      const auto mean = [&](int c) -> std::uint64_t { return border_mean(m, w, h, demosaic_filters_, row, col, c); };
      if ((col & 1) == greens)
        put(col, mean(own), mean(other));
      else
        put(col, m[col], mean(other));
    };
    if (inner_row) {
      std::uint64_t *words = band.words.data();
      put_row_inside(m, g, band.across.data(), band.down.data(), band.diagonal.data(), w, greens, own_shift, other_shift,
                     words);
      std::memcpy(out + 1, words + 1, static_cast<std::size_t>(w - 2) * sizeof *out);
      edge(0);
      edge(w - 1);
    } else {
      for (int col = 0; col < w; ++col) edge(col);
    }
  }
  return band.pixels.get();
}

}  // namespace korvel
