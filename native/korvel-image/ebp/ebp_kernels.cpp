/*
 * Builds small smoothing kernels and convolves planes with them, one direction at a time. Row
 * passes copy each row into a buffer with repeated end samples, or go through ebp_convolve_row,
 * which clamps only near the ends; column passes gather clamped row pointers and add whole rows
 * into one accumulator. Integer sums are collected as unsigned words, read back as signed and only
 * then shifted or divided. The plane passes return early on zero width, because the edge helpers
 * need at least one sample. Work buffers live inside the row-range lambdas, so ranges share only
 * the input and write separate output rows.
 */
#include "ebp_kernels.h"

#include <algorithm>

#include "ebp_parallel.h"
#include "ebp_words.h"
#include "failure.h"

namespace korvel {
namespace {

// The endings differ below zero: division truncates toward zero while the shifts round down, so a
// sum of -7 gives -1 through divide_by_5 and -2 through shift_2.
inline std::int32_t finish(std::int32_t sum, EbpPassEnd end) {
  switch (end) {
    case EbpPassEnd::divide_by_5: return sum / 5;
    case EbpPassEnd::shift_2: return sum >> 2;
    case EbpPassEnd::shift_4: return sum >> 4;
    case EbpPassEnd::shift_8: return sum >> 8;
  }
  return sum;
}

// Taps before the centre: five taps reach 2 back and 2 ahead, while four reach 2 back and only 1
// ahead.
inline std::size_t half_width(std::size_t taps) { return taps / 2; }

// The source index of tap k for output position i, with the edge replicated.
inline std::size_t clamped(std::size_t i, std::size_t k, std::size_t half, std::size_t n) {
  // Signed arithmetic lets the position fall below zero before clamping: i = 0, k = 0, half = 2
  // gives -2, which becomes 0. n must be at least 1, since std::clamp needs an upper bound not
  // below the lower one.
  const auto pos = static_cast<std::ptrdiff_t>(i + k) - static_cast<std::ptrdiff_t>(half);
  return static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(pos, 0, static_cast<std::ptrdiff_t>(n) - 1));
}

// Copies `src` into `padded` with `half` replicated samples on each side, so
// the convolution loop needs no clamping.
template <typename In, typename Out>
void pad_row(const In *src, std::size_t n, std::size_t half, std::vector<Out> &padded) {
  // Column i lands at half + i, so tap k of output x is padded[x + k]. With half = 2 the row 5, 6,
  // 7 becomes 5, 5, 5, 6, 7, 7, 7. n must be at least 1.
  padded.resize(n + 2 * half);
  for (std::size_t i = 0; i < half; ++i) {
    padded[i] = static_cast<Out>(src[0]);
    padded[half + n + i] = static_cast<Out>(src[n - 1]);
  }
  for (std::size_t i = 0; i < n; ++i) padded[half + i] = static_cast<Out>(src[i]);
}

// Pointers to the source rows that tap k reads for output row y.
template <typename T>
void clamped_rows(const T *plane, std::size_t width, std::size_t height, std::size_t y, std::size_t taps,
                  std::vector<const T *> &rows) {
  rows.resize(taps);
  const std::size_t half = half_width(taps);
  // Near the top and bottom several taps share a row: with five taps and y = 0 the first three
  // entries all point at row 0.
  for (std::size_t k = 0; k < taps; ++k) rows[k] = plane + clamped(y, k, half, height) * width;
}

// The integer column sums of output row y, wrapping in 32 bits.
template <typename T>
void column_sums(const std::vector<const T *> &rows, std::span<const std::int32_t> kernel, std::size_t width,
                 std::vector<std::uint32_t> &acc) {
  acc.assign(width, 0u);
  for (std::size_t k = 0; k < kernel.size(); ++k) {
    const std::uint32_t w = u32(kernel[k]);
    const T *row = rows[k];
    // Samples are widened to signed 32 bits before the unsigned cast, so negative values still
    // give the right sum modulo 2^32, and overflow wraps instead of being undefined.
    for (std::size_t x = 0; x < width; ++x) acc[x] += w * u32(static_cast<std::int32_t>(row[x]));
  }
}

void check_plane(std::size_t size, std::size_t width, std::size_t height) {
  // Dividing first catches sizes whose product would wrap: once width equals size / height, width
  // * height cannot exceed size. With zero height only an empty plane passes.
  KORVEL_CHECK(height == 0 || width == size / height);
  KORVEL_CHECK(size == width * height);
}

}  // namespace

EbpKernel ebp_binomial_kernel(std::size_t taps) {
  // The weights of 31 taps sum to 2^30, which a signed 32-bit word still holds; 32 taps would sum
  // to 2^31.
  KORVEL_CHECK(taps >= 1 && taps <= 31);
  EbpKernel row{1};
  for (std::size_t n = 1; n < taps; ++n) {
    EbpKernel next(n + 1, 1);
    // The ends stay 1 and each inner weight adds two neighbours of the previous row: 1, 3, 3, 1
    // gives 1, 4, 6, 4, 1. The sum is 2^(taps - 1), so five taps pair with a shift of 4.
    for (std::size_t k = 1; k < n; ++k) next[k] = row[k - 1] + row[k];
    row = std::move(next);
  }
  return row;
}

EbpKernel ebp_three_tap_kernel() { return {1, 3, 1}; }
EbpKernel ebp_three_tap_column_kernel() { return {1, 2, 2}; }

std::vector<float> ebp_float_kernel(const EbpKernel &kernel) {
  return std::vector<float>(kernel.begin(), kernel.end());
}

// dst must not overlap src, because later positions still read source samples behind them.
void ebp_convolve_row(std::span<const std::int32_t> src, std::span<const std::int32_t> kernel, int shift,
                      std::span<std::int32_t> dst) {
  KORVEL_CHECK(dst.size() == src.size() && !kernel.empty());
  const std::size_t n = src.size();
  const std::size_t taps = kernel.size();
  const std::size_t half = half_width(taps);
  auto edge = [&](std::size_t i) {
    std::uint32_t acc = 0;
    for (std::size_t k = 0; k < taps; ++k) acc += u32(kernel[k]) * u32(src[clamped(i, k, half, n)]);
    dst[i] = s32(acc) >> shift;
  };
  // Positions whose taps all fall inside the row need no clamping.
  const std::size_t inner_end = n > taps - 1 - half ? n - (taps - 1 - half) : 0;
  std::size_t i = 0;
  // With 10 samples and 5 taps, positions 0 and 1 go through edge, 2 to 7 through the direct loop,
  // and 8 and 9 through edge again. With 3 samples inner_end is 1, so the direct loop does not run
  // and edge handles the whole row.
  for (; i < std::min(half, n); ++i) edge(i);
  for (; i < inner_end; ++i) {
    const std::int32_t *s = src.data() + (i - half);
    std::uint32_t acc = 0;
    for (std::size_t k = 0; k < taps; ++k) acc += u32(kernel[k]) * u32(s[k]);
    dst[i] = s32(acc) >> shift;
  }
  for (; i < n; ++i) edge(i);
}

EbpPlane<std::int32_t> ebp_row_pass(std::span<const std::int32_t> plane, std::size_t width, std::size_t height,
                                  std::span<const std::int32_t> kernel, EbpPassEnd end) {
  check_plane(plane.size(), width, height);
  KORVEL_CHECK(!kernel.empty());
  EbpPlane<std::int32_t> out(plane.size());
  if (width == 0) return out;
  const std::size_t half = half_width(kernel.size());
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<std::int32_t> padded;
    for (std::size_t y = y0; y < y1; ++y) {
      pad_row(plane.data() + y * width, width, half, padded);
      std::int32_t *dst = out.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t acc = 0;
        for (std::size_t k = 0; k < kernel.size(); ++k) acc += u32(kernel[k]) * u32(padded[x + k]);
        dst[x] = finish(s32(acc), end);
      }
    }
  });
  return out;
}

EbpPlane<std::int32_t> ebp_column_pass(std::span<const std::int32_t> plane, std::size_t width, std::size_t height,
                                     std::span<const std::int32_t> kernel, EbpPassEnd end) {
  check_plane(plane.size(), width, height);
  KORVEL_CHECK(!kernel.empty());
  EbpPlane<std::int32_t> out(plane.size());
  if (width == 0) return out;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<const std::int32_t *> rows;
    std::vector<std::uint32_t> acc;
    for (std::size_t y = y0; y < y1; ++y) {
      clamped_rows(plane.data(), width, height, y, kernel.size(), rows);
      column_sums(rows, kernel, width, acc);
      std::int32_t *dst = out.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) dst[x] = finish(s32(acc[x]), end);
    }
  });
  return out;
}

EbpPlane<std::int32_t> ebp_blur_int(std::span<const std::int32_t> plane, std::size_t width, std::size_t height,
                                  std::span<const std::int32_t> row_kernel,
                                  std::span<const std::int32_t> column_kernel, EbpPassEnd end) {
  // One ending closes both passes, so both kernels need the same weight sum to keep a flat area's
  // level: 1, 3, 1 and 1, 2, 2 both sum to 5 and fit divide_by_5. Fractions are dropped after each
  // pass, so the result can differ from a single division by 25.
  const EbpPlane<std::int32_t> rows = ebp_row_pass(plane, width, height, row_kernel, end);
  return ebp_column_pass(rows, width, height, column_kernel, end);
}

EbpPlane<std::uint16_t> ebp_row_pass_u16(std::span<const std::uint16_t> plane, std::size_t width,
                                       std::size_t height, std::span<const std::int32_t> kernel, int shift) {
  check_plane(plane.size(), width, height);
  EbpPlane<std::uint16_t> out(plane.size());
  if (width == 0) return out;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<std::int32_t> src(width), dst(width);
    for (std::size_t y = y0; y < y1; ++y) {
      const std::uint16_t *row = plane.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) src[x] = row[x];
      ebp_convolve_row(src, kernel, shift, dst);
      std::uint16_t *o = out.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) o[x] = static_cast<std::uint16_t>(dst[x]);
    }
  });
  return out;
}

EbpPlane<std::uint16_t> ebp_column_pass_u16(std::span<const std::uint16_t> plane, std::size_t width,
                                          std::size_t height, std::span<const std::int32_t> kernel, int shift) {
  check_plane(plane.size(), width, height);
  KORVEL_CHECK(!kernel.empty());
  EbpPlane<std::uint16_t> out(plane.size());
  if (width == 0) return out;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<const std::uint16_t *> rows;
    std::vector<std::uint32_t> acc;
    for (std::size_t y = y0; y < y1; ++y) {
      clamped_rows(plane.data(), width, height, y, kernel.size(), rows);
      column_sums(rows, kernel, width, acc);
      std::uint16_t *o = out.data() + y * width;
      // When the weights sum to 1 << shift the result fits 16 bits again: a flat 65535 under
      // binomial 5 sums to 1048560, and >> 4 gives 65535.
      for (std::size_t x = 0; x < width; ++x) o[x] = static_cast<std::uint16_t>(s32(acc[x]) >> shift);
    }
  });
  return out;
}

EbpHistogram ebp_column_histogram(std::span<const std::uint8_t> image, std::size_t width, std::size_t height) {
  check_plane(image.size(), width, height);
  const EbpKernel kernel = ebp_binomial_kernel(5);
  EbpHistogram zero{};
  if (width == 0) return zero;
  // Partial counts are merged by plain addition, so the totals do not depend on how the rows are
  // split or in what order the parts are joined.
  return ebp_sum_ranges(
      height, 1, zero,
      [&](std::size_t y0, std::size_t y1, EbpHistogram &bins) {
        std::vector<const std::uint8_t *> rows;
        std::vector<std::uint32_t> acc;
        for (std::size_t y = y0; y < y1; ++y) {
          clamped_rows(image.data(), width, height, y, kernel.size(), rows);
          column_sums(rows, kernel, width, acc);
          for (std::size_t x = 0; x < width; ++x) ++bins[std::clamp(s32(acc[x]) >> 4, 0, 255)];
        }
      },
      [](EbpHistogram &into, const EbpHistogram &from) {
        for (std::size_t i = 0; i < into.size(); ++i) into[i] += from[i];
      });
}

EbpPlane<std::int32_t> ebp_smooth3x3(std::span<const std::int32_t> plane, std::size_t width, std::size_t height) {
  check_plane(plane.size(), width, height);
  EbpPlane<std::int32_t> out(plane.size());
  if (width == 0) return out;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<std::int32_t> up, mid, down;
    for (std::size_t y = y0; y < y1; ++y) {
      // y is unsigned, so y - 1 would wrap on the top row without this test. A plane of one row
      // serves as up, mid and down at once.
      pad_row(plane.data() + (y == 0 ? 0 : y - 1) * width, width, 1, up);
      pad_row(plane.data() + y * width, width, 1, mid);
      pad_row(plane.data() + std::min(y + 1, height - 1) * width, width, 1, down);
      std::int32_t *dst = out.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        // Padded index x + 1 is column x.
        std::uint32_t s = 8u * u32(mid[x + 1]);
        s += u32(up[x]) + u32(up[x + 2]) + u32(down[x]) + u32(down[x + 2]);
        s += u32(mid[x]) + u32(mid[x + 2]);
        s += u32(up[x + 1]) + u32(down[x + 1]);
        // The weights sum to 16, so a flat 7 gives 112 >> 4 = 7. Negative sums round down: -1
        // stays -1, where a division would give 0.
        dst[x] = s32(s) >> 4;
      }
    }
  });
  return out;
}

EbpPlane<float> ebp_smooth3x3(std::span<const float> plane, std::size_t width, std::size_t height) {
  check_plane(plane.size(), width, height);
  EbpPlane<float> out(plane.size());
  if (width == 0) return out;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<float> up, mid, down;
    for (std::size_t y = y0; y < y1; ++y) {
      pad_row(plane.data() + (y == 0 ? 0 : y - 1) * width, width, 1, up);
      pad_row(plane.data() + y * width, width, 1, mid);
      pad_row(plane.data() + std::min(y + 1, height - 1) * width, width, 1, down);
      float *dst = out.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        // Centre, the four diagonals, the row neighbours, the column neighbours.
        float s = 8.0f * mid[x + 1];
        // Float addition is not associative, so merging or reordering these lines can change the
        // last bits of the result.
        s += up[x];
        s += up[x + 2];
        s += down[x];
        s += down[x + 2];
        s += mid[x];
        s += mid[x + 2];
        s += up[x + 1];
        s += down[x + 1];
        dst[x] = s * 0.0625f;
      }
    }
  });
  return out;
}

EbpPlane<float> ebp_blur_float(std::span<const float> plane, std::size_t width, std::size_t height,
                             std::span<const float> kernel) {
  check_plane(plane.size(), width, height);
  KORVEL_CHECK(!kernel.empty());
  float total = 0.0f;
  for (float w : kernel) total += w;
  // The weights must not sum to zero. For 1, 3, 1 the norm is about 0.2.
  const float norm = 1.0f / total;
  const std::size_t half = half_width(kernel.size());
  EbpPlane<float> across(plane.size());
  EbpPlane<float> out(plane.size());
  if (width == 0) return out;
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<float> padded;
    for (std::size_t y = y0; y < y1; ++y) {
      pad_row(plane.data() + y * width, width, half, padded);
      float *dst = across.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        float s = 0.0f;
        for (std::size_t k = 0; k < kernel.size(); ++k) s += kernel[k] * padded[x + k];
        dst[x] = s * norm;
      }
    }
  });
  // The column pass scales every tap by the norm before adding it.
  ebp_for_rows(height, [&](std::size_t y0, std::size_t y1) {
    std::vector<const float *> rows;
    for (std::size_t y = y0; y < y1; ++y) {
      clamped_rows(across.data(), width, height, y, kernel.size(), rows);
      float *dst = out.data() + y * width;
      for (std::size_t x = 0; x < width; ++x) {
        float s = 0.0f;
        for (std::size_t k = 0; k < kernel.size(); ++k) s += kernel[k] * rows[k][x] * norm;
        dst[x] = s;
      }
    }
  });
  return out;
}

}  // namespace korvel
