/*
 * Measures a frame's noise from its red − blue difference and filters the frame by it, once on
 * integer planes and once on float planes. Both filters split the pixels into luma and two chroma
 * planes, add cored fine and coarse detail back to luma, smooth the chroma and rebuild red, green
 * and blue in place. One noise figure sets the chroma radius, the coring threshold and both detail
 * gains. The integer filter measures that figure itself, while the float filter is given it and
 * can also pull weak and edge chroma towards fixed offsets. Frames under 3 pixels on either side
 * pass unchanged.
 */
#include "ebp_noise.h"

#include <algorithm>
#include <cmath>

#include "ebp_kernels.h"
#include "ebp_parallel.h"
#include "ebp_words.h"
#include "failure.h"

namespace korvel {
namespace {

// X from the red − blue difference plane: the mean square of its 3 × 3
// Laplacian over the inner pixels, in 32-bit arithmetic as the fixed-point
// measure it mirrors.
float noise_level_of_difference(std::span<const std::int32_t> d, std::size_t width, std::size_t height) {
  if (width < 3 || height < 3) return 0.0f;
  const std::uint64_t inner = static_cast<std::uint64_t>(width - 2) * static_cast<std::uint64_t>(height - 2);
  // A 3 × 3 frame has one inner pixel, which would make the divisor 64 × inner − 64 zero.
  if (inner < 2) return 0.0f;
  const std::int64_t total = ebp_sum_ranges(
      height - 2, 1, std::int64_t{0},
      [&](std::size_t r0, std::size_t r1, std::int64_t &sum) {
        // Ranges count inner rows from 0, so the shift by one keeps the rows above and below
        // inside the plane.
        for (std::size_t y = r0 + 1; y < r1 + 1; ++y) {
          const std::int32_t *up = d.data() + (y - 1) * width;
          const std::int32_t *mid = d.data() + y * width;
          const std::int32_t *down = d.data() + (y + 1) * width;
          for (std::size_t x = 1; x + 1 < width; ++x) {
            const std::uint32_t neighbours = u32(up[x - 1]) + u32(up[x]) + u32(up[x + 1]) + u32(mid[x - 1]) +
                                             u32(mid[x + 1]) + u32(down[x - 1]) + u32(down[x]) + u32(down[x + 1]);
            // A flat area gives 0. The sum is taken unsigned because negative differences would
            // otherwise need signed arithmetic that may overflow.
            const std::uint32_t l = 8u * u32(mid[x]) - neighbours;
            // Divides the square by 64, rounded; the final division supplies another 64. A pixel 2
            // above flat surroundings has l = 16, adds 288 >> 6 = 4, and so counts as 4 / 64 = (16
            // / 64)².
            sum += s32(l * l + 32u) >> 6;
          }
        }
      },
      [](std::int64_t &into, const std::int64_t &from) { into += from; });
  return static_cast<float>(static_cast<double>(total) / static_cast<double>(64 * inner - 64));
}

// Drops the four fraction bits and caps at 255, so 5000 reads as 255. Only the top is limited: a
// negative sample stays negative.
inline std::int32_t level_of(std::int16_t sample) { return std::min(sample >> 4, 255); }

EbpPlane<std::int32_t> levels_of(const EbpPlane<std::int16_t> &plane) {
  EbpPlane<std::int32_t> out(plane.size());
  ebp_for_ranges(plane.size(), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) out[i] = level_of(plane[i]);
  });
  return out;
}

// The separable kernels of the chroma smoothing by radius, with the matching end.
struct ChromaBlur {
  EbpKernel kernel;
  // Has to match the kernel's weight sum, or the integer blur changes the plane's overall level.
  EbpPassEnd end;
};

// The radius only selects one of four strengths: everything up to 2, including 0, takes the
// three-tap kernel, and everything above 5 the 9-tap one. Binomial weights of 3, 5 and 9 taps sum
// to 4, 16 and 256, hence the shifts by 2, 4 and 8.
ChromaBlur chroma_blur(std::int32_t radius) {
  if (radius <= 2) return {ebp_three_tap_kernel(), EbpPassEnd::divide_by_5};
  if (radius == 3) return {ebp_binomial_kernel(3), EbpPassEnd::shift_2};
  if (radius <= 5) return {ebp_binomial_kernel(5), EbpPassEnd::shift_4};
  return {ebp_binomial_kernel(9), EbpPassEnd::shift_8};
}

// How hard colour is pulled at chroma edges, by radius.
float chroma_edge_amount(std::int32_t radius) {
  if (radius < 3) return 1.26875f;
  if (radius == 3) return 1.21875f;
  if (radius <= 5) return 1.40625f;
  return 1.46484375f;
}

// Shrinks d towards zero by k with no jump at the threshold: with k = 2, a d of 3 gives 1, −3
// gives −1 and 2 gives 0.
inline float soft_threshold(float d, float k) {
  if (d >= k) return d - k;
  if (d < -k) return d + k;
  return 0.0f;
}

}  // namespace

// Noise 0.25 gives radius 3, coring 5, fine gain 0.9 and coarse gain 0.7. Coring stops growing at
// noise 0.475, the fine gain at 0.55 and the coarse gain at 0.4. Zero noise still leaves gains of
// 0.4 and 0.2, so detail is then added without any coring.
EbpNoiseSettings ebp_noise_settings(double noise) {
  EbpNoiseSettings s;
  s.radius = static_cast<std::int32_t>(10.0 * noise + 0.5);
  s.coring = std::min(static_cast<std::int32_t>(20.0 * noise + 0.5), 10);
  s.fine_gain = std::min(2.0 * noise + 0.4, 1.5);
  s.coarse_gain = std::min(2.0 * noise + 0.2, 1.0);
  return s;
}

float ebp_noise_level(std::span<const std::int32_t> red, std::span<const std::int32_t> blue, std::size_t width,
                      std::size_t height) {
  KORVEL_CHECK(red.size() == width * height && blue.size() == red.size());
  if (width < 3 || height < 3) return 0.0f;
  EbpPlane<std::int32_t> d(red.size());
  ebp_for_ranges(d.size(), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) d[i] = s32(u32(red[i]) - u32(blue[i]));
  });
  return noise_level_of_difference(d, width, height);
}

// Gives the figure the integer filter works with, since both reduce samples through `level_of`
// before subtracting blue from red.
float ebp_noise_level(const EbpIntPlanes &planes) {
  const auto width = static_cast<std::size_t>(planes.width), height = static_cast<std::size_t>(planes.height);
  if (width < 3 || height < 3) return 0.0f;
  EbpPlane<std::int32_t> d(static_cast<std::size_t>(planes.pixels));
  ebp_for_ranges(d.size(), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) d[i] = level_of(planes.planes[0][i]) - level_of(planes.planes[2][i]);
  });
  return noise_level_of_difference(d, width, height);
}

// Indexed by the biased byte from `ebp_detail`, where 128 means no detail. With coring 5 and gain
// 0.9, entry 138 is a detail of 10, cored to 5, scaled to 4.5 and stored as 5; entry 118 is −10
// and becomes −4, because the truncation after adding 0.5 goes towards zero.
std::array<std::int32_t, 256> ebp_coring_table(std::int32_t coring, double gain) {
  std::array<std::int32_t, 256> table{};
  for (std::int32_t k = 0; k < 256; ++k) {
    const std::int32_t n = k - 128;
    const std::int32_t soft = n > coring ? n - coring : n < -coring ? n + coring : 0;
    table[static_cast<std::size_t>(k)] =
        soft == 0 ? 0 : static_cast<std::int32_t>(std::trunc(gain * static_cast<double>(soft) + 0.5));
  }
  return table;
}

// Returns luma minus its blur as a byte biased by 128: a difference of 3 is stored as 131 and −3
// as 125. Differences from −128 to 127 fill the byte, and `ebp_coring_table` undoes the same bias,
// so the two must change together.
EbpPlane<std::uint8_t> ebp_detail(std::span<const std::int32_t> luma, std::size_t width, std::size_t height,
                                int size) {
  KORVEL_CHECK(size == 3 || size == 5);
  const EbpKernel row = size == 3 ? ebp_three_tap_kernel() : ebp_binomial_kernel(5);
  const EbpKernel column = size == 3 ? ebp_three_tap_column_kernel() : ebp_binomial_kernel(5);
  const EbpPlane<std::int32_t> blurred =
      ebp_blur_int(luma, width, height, row, column, size == 3 ? EbpPassEnd::divide_by_5 : EbpPassEnd::shift_4);
  EbpPlane<std::uint8_t> detail(luma.size());
  ebp_for_ranges(luma.size(), kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i)
      detail[i] = static_cast<std::uint8_t>((s32(u32(luma[i]) - u32(blurred[i])) & 0xFF) ^ 0x80);
  });
  return detail;
}

EbpPlane<std::int32_t> ebp_chroma_smooth(std::span<const std::int32_t> chroma, std::size_t width,
                                       std::size_t height, std::int32_t radius) {
  // Runs at every radius, so chroma is smoothed even when the noise is zero.
  const EbpPlane<std::int32_t> smooth = ebp_smooth3x3(chroma, width, height);
  const ChromaBlur blur = chroma_blur(radius);
  return ebp_blur_int(smooth, width, height, blur.kernel, blur.kernel, blur.end);
}

EbpPlane<float> ebp_chroma_smooth(std::span<const float> chroma, std::size_t width, std::size_t height,
                                std::int32_t radius) {
  const EbpPlane<float> smooth = ebp_smooth3x3(chroma, width, height);
  return ebp_blur_float(smooth, width, height, ebp_float_kernel(chroma_blur(radius).kernel));
}

void ebp_int_noise_filter(EbpIntPlanes &planes) {
  const auto width = static_cast<std::size_t>(planes.width), height = static_cast<std::size_t>(planes.height);
  if (width < 3 || height < 3) return;
  const std::size_t n = static_cast<std::size_t>(planes.pixels);
  // The levels are copied out first because the last loop overwrites the planes.
  const EbpPlane<std::int32_t> r8 = levels_of(planes.planes[0]);
  const EbpPlane<std::int32_t> g8 = levels_of(planes.planes[1]);
  const EbpPlane<std::int32_t> b8 = levels_of(planes.planes[2]);
  const float noise = ebp_noise_level(r8, b8, width, height);
  const EbpNoiseSettings settings = ebp_noise_settings(noise);

  EbpPlane<std::int32_t> luma(n), c1(n), c2(n);
  ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      luma[i] = (r8[i] + g8[i] + b8[i]) / 3;
      // Both chroma values stay within ±127 for levels 0 to 255, so they fit a byte biased by 128.
      // Red 100, green 120, blue 80 gives luma 100, c1 = 15 + 128 = 143 and c2 = −10 + 128 = 118.
      c1[i] = (((2 * g8[i] - b8[i] - r8[i]) / 4) & 0xFF) ^ 0x80;
      c2[i] = (((b8[i] - r8[i]) / 2) & 0xFF) ^ 0x80;
    }
  });
  // Comes before the detail planes, so above this noise both the base and its detail derive from
  // the smoothed luma.
  if (noise > 0.25f) luma = ebp_smooth3x3(luma, width, height);

  const EbpPlane<std::uint8_t> d3 = ebp_detail(luma, width, height, 3);
  const EbpPlane<std::uint8_t> d5 = ebp_detail(luma, width, height, 5);
  const auto fine = ebp_coring_table(settings.coring, settings.fine_gain);
  const auto coarse = ebp_coring_table(settings.coring, settings.coarse_gain);
  const EbpPlane<std::int32_t> c1s = ebp_chroma_smooth(c1, width, height, settings.radius);
  const EbpPlane<std::int32_t> c2s = ebp_chroma_smooth(c2, width, height, settings.radius);

  ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      const std::int32_t y = std::clamp(luma[i] + fine[d3[i]] + coarse[d5[i]], 0, 255);
      const std::int32_t a = c1s[i] - 128, b = c2s[i] - 128;
      // Inverts the split: green lies 4/3 of a above luma, red and blue on average 2/3 of a below.
      // For a = 15, b = −10 and y = 100, f is −10 and e is 20, which restores 100, 120, 80.
      const std::int32_t f = (4 * a + 3) / -6;
      const std::int32_t e = (8 * a + 3) / 6;
      auto store = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, 0, 255) * 16); };
      planes.planes[0][i] = store(y + f - b);
      planes.planes[1][i] = store(y + e);
      planes.planes[2][i] = store(y + f + b);
    }
  });
}

// Works in 8-bit levels without rounding, and `noise` must be on the scale `ebp_noise_level`
// returns, as the same settings and the 0.25 limit apply.
void ebp_float_noise_filter(EbpFloatPlanes &planes, double noise, bool chroma_coring) {
  const auto width = static_cast<std::size_t>(planes.width), height = static_cast<std::size_t>(planes.height);
  if (width < 3 || height < 3) return;
  const std::size_t n = static_cast<std::size_t>(planes.pixels);
  const EbpNoiseSettings settings = ebp_noise_settings(noise);
  const auto coring = static_cast<float>(settings.coring);
  const auto fine_gain = static_cast<float>(settings.fine_gain);
  const auto coarse_gain = static_cast<float>(settings.coarse_gain);
  float *r = planes.planes[0].data();
  float *g = planes.planes[1].data();
  float *b = planes.planes[2].data();

  EbpPlane<float> luma(n), c1(n), c2(n);
  ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      luma[i] = (r[i] + g[i] + b[i]) / 3.0f;
      float a = (2.0f * g[i] - b[i] - r[i]) * 0.25f;
      float c = (b[i] - r[i]) * 0.5f;
      if (chroma_coring) {
        // Chroma within one level shrinks by 37.5 % and 25 %; larger values lose 0.375 and 0.25.
        a = a - 0.375f * std::clamp(a, -1.0f, 1.0f);
        c = c - 0.25f * std::clamp(c, -1.0f, 1.0f);
      }
      c1[i] = a;
      c2[i] = c;
    }
  });
  if (noise > 0.25) luma = ebp_smooth3x3(luma, width, height);

  {
    // Both blurs must be finished before the loop below, which replaces luma in place.
    const EbpPlane<float> b3 = ebp_blur_float(luma, width, height, ebp_float_kernel(ebp_three_tap_kernel()));
    const EbpPlane<float> b5 = ebp_blur_float(luma, width, height, ebp_float_kernel(ebp_binomial_kernel(5)));
    ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
      for (std::size_t i = i0; i < i1; ++i) {
        const float y = luma[i];
        const float v = y + soft_threshold(y - b3[i], coring) * fine_gain + soft_threshold(y - b5[i], coring) * coarse_gain;
        luma[i] = std::clamp(v, 0.0f, 255.0f);
      }
    });
  }
  const EbpPlane<float> c1s = ebp_chroma_smooth(c1, width, height, settings.radius);
  const EbpPlane<float> c2s = ebp_chroma_smooth(c2, width, height, settings.radius);

  float lum_offset = 0.0f, edge_offset = 0.0f, chroma_shift = 0.0f;
  EbpPlane<float> mask;
  if (chroma_coring) {
    // Fades the offsets in with noise: 0.05 gives half strength, 0.1 and above the full amount.
    const auto p = static_cast<float>(std::min(noise / 0.1, 1.0));
    lum_offset = p / 3.0f;
    edge_offset = noise > 0.25 ? 0.46875f * p : 0.0f;
    chroma_shift = chroma_edge_amount(settings.radius) * p;
    // Where the smoothing moved the chroma, the pixel sits on a colour edge.
    EbpPlane<float> edges(n);
    ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
      for (std::size_t i = i0; i < i1; ++i) edges[i] = std::abs(c1[i] - c1s[i]) + std::abs(c2[i] - c2s[i]);
    });
    mask = ebp_smooth3x3(edges, width, height);
    ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
      // A smoothed chroma shift of 0.75 levels or more counts as a full edge.
      for (std::size_t i = i0; i < i1; ++i) mask[i] = std::clamp(mask[i] / 0.75f, 0.0f, 1.0f);
    });
  }

  ebp_for_ranges(n, kEbpChunkPixels, [&](std::size_t i0, std::size_t i1) {
    for (std::size_t i = i0; i < i1; ++i) {
      // Without chroma coring every offset is 0 and the mask has no effect.
      const float m = chroma_coring ? mask[i] : 0.0f;
      const float y = luma[i] - lum_offset - edge_offset * m;
      // The shift is subtracted whatever the sign of the chroma, so on edges it lowers green
      // against the other two and moves the balance from blue to red.
      const float a = c1s[i] - chroma_shift * m;
      const float c = c2s[i] - chroma_shift * m;
      // Acts only where green is below the mean of red and blue. For a from −1 to 0 it brings
      // green level with that mean; at a = −3, c = 0 and y = 100 it gives 101, 97, 101 instead of
      // 102, 96, 102.
      const float d = chroma_coring ? std::clamp(-a, 0.0f, 1.0f) : 0.0f;
      const float base = y - (a * 0.6666667f + d);
      r[i] = std::clamp(base - c, 0.0f, 255.0f);
      g[i] = std::clamp(y + a * 1.3333334f + d, 0.0f, 255.0f);
      b[i] = std::clamp(base + c, 0.0f, 255.0f);
    }
  });
}

}  // namespace korvel
