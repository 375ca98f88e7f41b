// The deblocking engine: its kernels, the colour conversion and padding,
// the stages on uniform, small and padded images, the chroma modes, images
// too small to deblock, and blocky JPEG pictures coming out smoother at
// their block edges.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "deblock.h"

namespace deblock_engine_test {

using Bytes = std::vector<std::uint8_t>;

DeblockContext zeroed(std::uint8_t mode = 0) {
  DeblockContext c;
  std::memset(&c, 0, sizeof c);
  c.chromaMode = mode;
  return c;
}

// The whole calling sequence over a copy of the image; the statuses of the
// three working calls must be 0.
Bytes deblocked(const Bytes &rgb, std::int32_t width, std::int32_t height, DeblockContext c) {
  Bytes out = rgb;
  EXPECT_EQ(deblockInit(&c), 0);
  EXPECT_EQ(deblockReorg(out.data(), width, height, &c), 0);
  EXPECT_EQ(deblockImage(&c), 0);
  EXPECT_EQ(deblockUnReorg(out.data(), &c), 0);
  EXPECT_EQ(deblockRelease(&c), 0);
  EXPECT_EQ(c.planes, nullptr);
  return out;
}

Bytes deblocked(const Bytes &rgb, std::int32_t width, std::int32_t height, std::uint8_t mode = 0) {
  return deblocked(rgb, width, height, zeroed(mode));
}

// The conversion to YCbCr and back alone, as the engine's equations give it
// (chroma taken at full resolution).
Bytes roundTrip(const Bytes &rgb) {
  Bytes out(rgb.size());
  const auto clamp = [](std::int32_t v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    const std::int32_t r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    const std::int32_t y = (19595 * r + 38470 * g + 7471 * b + 32768) >> 16;
    const std::int32_t cb = (-11059 * r - 21709 * g + 32768 * b + 8421375) >> 16;
    const std::int32_t cr = (32768 * r - 27439 * g - 5329 * b + 8421375) >> 16;
    out[i] = clamp(y + ((91881 * cr - 11728000) >> 16));
    out[i + 1] = clamp(y + ((2919680 - 22554 * cb + 5990656 - 46802 * cr) >> 16));
    out[i + 2] = clamp(y + ((116130 * cb - 14831872) >> 16));
  }
  return out;
}

Bytes uniform(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Bytes rgb(static_cast<std::size_t>(3 * width * height));
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  return rgb;
}

// A smooth colour gradient with a sharp-edged disc: smooth areas, edges
// and colour, as a photograph has them.
Bytes picture(std::int32_t width, std::int32_t height) {
  Bytes rgb(static_cast<std::size_t>(3 * width * height));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint8_t *p = &rgb[static_cast<std::size_t>(3 * (y * width + x))];
      const double dx = x - width * 0.6, dy = y - height * 0.4;
      const bool disc = dx * dx + dy * dy < width * height / 16.0;
      p[0] = static_cast<std::uint8_t>(disc ? 200 : 40 + 150 * x / width);
      p[1] = static_cast<std::uint8_t>(disc ? 60 : 60 + 120 * y / height);
      p[2] = static_cast<std::uint8_t>(disc ? 50 : 180 - 100 * (x + y) / (width + height));
    }
  return rgb;
}

Bytes noise(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes rgb(static_cast<std::size_t>(3 * width * height));
  for (std::uint8_t &v : rgb) v = static_cast<std::uint8_t>(random() & 0xFF);
  return rgb;
}

TEST(DeblockEngine, InitGivesDefaultsAndKernels) {
  DeblockContext c = zeroed();
  EXPECT_EQ(deblockInit(&c), 0);
  EXPECT_EQ(c.gradDirThresh, 5);
  EXPECT_EQ(c.blockMeanThresh, 64.0);
  EXPECT_EQ(c.lowDetailThresh, 4.9);
  EXPECT_EQ(c.blockKernel[1][1], 0.25);
  EXPECT_EQ(c.blockKernel[0][2], 0.0625);

  // Given thresholds stay, however small.
  DeblockContext given = zeroed();
  given.gradDirThresh = 200;
  given.blockMeanThresh = 0.0001;
  given.lowDetailThresh = 100;
  deblockInit(&given);
  EXPECT_EQ(given.gradDirThresh, 200);
  EXPECT_EQ(given.blockMeanThresh, 0.0001);
  EXPECT_EQ(given.lowDetailThresh, 100.0);

  // Gaussians: symmetric, summing to 1, the centre weight largest; the
  // first weights of the 1-D profiles as their exponentials give them.
  const auto sumOf = [](const double *k, std::size_t n) {
    double s = 0;
    for (std::size_t i = 0; i < n; ++i) s += k[i];
    return s;
  };
  EXPECT_NEAR(sumOf(&c.gauss9[0][0], 81), 1.0, 1e-12);
  EXPECT_NEAR(sumOf(&c.gauss11[0][0], 121), 1.0, 1e-12);
  EXPECT_EQ(c.gauss9[0][3], c.gauss9[3][0]);
  EXPECT_EQ(c.gauss9[2][1], c.gauss9[6][7]);
  EXPECT_EQ(c.gauss11[1][4], c.gauss11[9][6]);
  EXPECT_NEAR(c.gauss9[0][4] / c.gauss9[4][4], 0.2432, 5e-5);
  EXPECT_NEAR(c.gauss9[1][4] / c.gauss9[4][4], 0.4514, 5e-5);
  EXPECT_NEAR(c.gauss11[0][5] / c.gauss11[5][5], 0.0700, 5e-5);
  EXPECT_NEAR(c.gauss11[2][5] / c.gauss11[5][5], 0.3839, 5e-5);
  // The edge kernels: thirds of 108 and 128, turned copies of each other.
  EXPECT_EQ(c.dirVertical[2][2], 32 * (1.0 / 108));
  EXPECT_EQ(c.dirDiagonal[0][0], 4 * (1.0 / 128));
  for (std::int32_t i = 0; i < 5; ++i)
    for (std::int32_t j = 0; j < 5; ++j) {
      EXPECT_EQ(c.dirHorizontal[i][j], c.dirVertical[j][4 - i]);
      EXPECT_EQ(c.dirAntiDiagonal[i][j], c.dirDiagonal[j][4 - i]);
    }
}

// The Gaussian as the engine's recipe makes it: t stepped from -1 by
// repeated addition, the outer product, then every entry times the
// reciprocal of the sum.
template <std::int32_t N>
std::vector<double> recipe(double c, double step) {
  double g[N];
  double t = -1.0;
  for (std::int32_t k = 0; k < N; ++k, t += step) g[k] = std::exp(-c * (t * t));
  std::vector<double> kernel;
  double sum = 0.0;
  for (std::int32_t i = 0; i < N; ++i)
    for (std::int32_t j = 0; j < N; ++j) {
      kernel.push_back(g[i] * g[j]);
      sum += g[i] * g[j];
    }
  const double reciprocal = 1.0 / sum;
  for (double &k : kernel) k *= reciprocal;
  return kernel;
}

TEST(DeblockEngine, GaussiansFollowTheRecipeToTheBit) {
  DeblockContext c = zeroed();
  deblockInit(&c);
  EXPECT_EQ(std::vector<double>(&c.gauss9[0][0], &c.gauss9[0][0] + 81), recipe<9>(1.4140271493212668, 0.25));
  EXPECT_EQ(std::vector<double>(&c.gauss11[0][0], &c.gauss11[0][0] + 121), recipe<11>(2.6595744680851063, 0.2));
}

TEST(DeblockEngine, ReorgPadsByMirrorAndSubsamples) {
  // 9 x 10 with Y equal to the column plus ten times the row (grey pixels
  // give Y = the level).
  const std::int32_t width = 9, height = 10;
  Bytes rgb(3 * width * height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < 3; ++b) rgb[3 * (y * width + x) + b] = static_cast<std::uint8_t>(x + 10 * y);
  for (const std::uint8_t mode : {0, 4}) {
    DeblockContext c = zeroed(mode);
    deblockInit(&c);
    ASSERT_EQ(deblockReorg(rgb.data(), width, height, &c), 0);
    EXPECT_EQ(c.paddedWidth, 16);
    EXPECT_EQ(c.paddedHeight, 16);
    EXPECT_EQ(c.blocksAcross, 2);
    EXPECT_EQ(c.blocksDown, 2);
    const auto luma = [&](std::int32_t x, std::int32_t y) { return c.planes[y * 16 + x]; };
    EXPECT_EQ(luma(8, 9), 8 + 90);
    // Column 9 + k is column 7 - k; row 10 + k is row 8 - k; corners both.
    EXPECT_EQ(luma(9, 0), 7);
    EXPECT_EQ(luma(15, 3), 1 + 30);
    EXPECT_EQ(luma(2, 10), 2 + 80);
    EXPECT_EQ(luma(4, 15), 4 + 30);
    EXPECT_EQ(luma(15, 15), 1 + 30);
    // Grey has neutral chroma; the corner of the Cb plane holds (1, 1).
    EXPECT_EQ(c.planes[256], 128);
    deblockRelease(&c);
  }
  // Subsampling takes odd columns and rows without averaging.
  Bytes blue(3 * 16 * 16, 0);
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 16; ++x) blue[3 * (y * 16 + x) + 2] = static_cast<std::uint8_t>(x % 2 && y % 2 ? 255 : 0);
  DeblockContext c = zeroed();
  deblockInit(&c);
  ASSERT_EQ(deblockReorg(blue.data(), 16, 16, &c), 0);
  for (std::int32_t v = 0; v < 8; ++v)
    for (std::int32_t u = 0; u < 8; ++u) EXPECT_EQ(c.planes[256 + v * 16 + u], 255) << u << "," << v;
  deblockRelease(&c);
}

TEST(DeblockEngine, UniformImagesUnchanged) {
  const struct {
    std::int32_t width, height;
  } sizes[] = {{9, 9}, {16, 16}, {17, 23}, {64, 48}, {101, 77}};
  for (const auto &s : sizes)
    for (const std::uint8_t mode : {0, 1, 2, 3, 4})
      for (const std::uint8_t level : {0, 128, 255}) {
        // Grey survives the conversion exactly, so nothing may change.
        const Bytes grey = uniform(s.width, s.height, level, level, level);
        EXPECT_EQ(deblocked(grey, s.width, s.height, mode), grey)
            << s.width << "x" << s.height << " mode " << int(mode) << " level " << int(level);
        // A colour changes only by the conversion's rounding.
        const Bytes colour = uniform(s.width, s.height, 200, 90, 30);
        EXPECT_EQ(deblocked(colour, s.width, s.height, mode), roundTrip(colour));
      }
}

TEST(DeblockEngine, ModeFourKeepsChromaOfTheRoundTrip) {
  // On noise the low-detail and block stages find nothing to do, so mode 4
  // gives exactly the conversion there and back.
  const Bytes rgb = noise(40, 40, 7);
  DeblockContext strict = zeroed(4);
  strict.blockMeanThresh = 0.0001;
  strict.lowDetailThresh = 0.0001;
  EXPECT_EQ(deblocked(rgb, 40, 40, strict), roundTrip(rgb));
}

TEST(DeblockEngine, SmallImagesHaveNoInteriorBlockOrMarks) {
  // A step between the left and right halves of a 16 x 16 picture: no
  // interior block and no marked pixel, so with the low-detail stage off
  // (threshold below any magnitude) only the conversion acts.
  Bytes step(3 * 16 * 16);
  for (std::int32_t i = 0; i < 16 * 16; ++i)
    for (std::int32_t b = 0; b < 3; ++b) step[3 * i + b] = static_cast<std::uint8_t>(i % 16 < 8 ? 60 : 180);
  DeblockContext c = zeroed(0);
  c.lowDetailThresh = 0.0001;
  c.blockMeanThresh = 255;
  EXPECT_EQ(deblocked(step, 16, 16, c), step);
}

// Mean absolute step across the 8 x 8 block boundaries against the mean
// step between neighbours inside blocks, over the luma of the picture.
struct Steps {
  double boundary;
  double inner;
};

Steps stepsOf(const Bytes &rgb, std::int32_t width, std::int32_t height) {
  const auto luma = [&](std::int32_t x, std::int32_t y) {
    const std::uint8_t *p = &rgb[static_cast<std::size_t>(3 * (y * width + x))];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  };
  double boundary = 0, inner = 0;
  std::int64_t nb = 0, ni = 0;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x + 1 < width; ++x) {
      const double d = std::fabs(luma(x + 1, y) - luma(x, y));
      if ((x + 1) % 8 == 0) {
        boundary += d;
        ++nb;
      } else {
        inner += d;
        ++ni;
      }
    }
  for (std::int32_t x = 0; x < width; ++x)
    for (std::int32_t y = 0; y + 1 < height; ++y) {
      const double d = std::fabs(luma(x, y + 1) - luma(x, y));
      if ((y + 1) % 8 == 0) {
        boundary += d;
        ++nb;
      } else {
        inner += d;
        ++ni;
      }
    }
  return {boundary / nb, inner / ni};
}

// The picture through libjpeg-turbo at a low quality and back.
Bytes jpegRoundTrip(const Bytes &rgb, std::int32_t width, std::int32_t height, int quality) {
  tjhandle compressor = tjInitCompress();
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(compressor, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, quality, 0), 0);
  tjDestroy(compressor);
  Bytes out(rgb.size());
  tjhandle decompressor = tjInitDecompress();
  EXPECT_EQ(tjDecompress2(decompressor, jpeg, size, out.data(), width, 0, height, TJPF_RGB, 0), 0);
  tjDestroy(decompressor);
  tjFree(jpeg);
  return out;
}

TEST(DeblockEngine, BlockyJpegComesOutSmootherAtBlockEdges) {
  const std::int32_t width = 256, height = 192;
  for (const int quality : {10, 20})
    for (const std::uint8_t mode : {0, 1, 2, 3}) {
      const Bytes blocky = jpegRoundTrip(picture(width, height), width, height, quality);
      const Steps before = stepsOf(blocky, width, height);
      const Steps after = stepsOf(deblocked(blocky, width, height, mode), width, height);
      // The grid shows: block edges step more than the inside of blocks.
      ASSERT_GT(before.boundary, 1.5 * before.inner) << quality;
      EXPECT_LT(after.boundary, 0.8 * before.boundary) << "quality " << quality << " mode " << int(mode);
      EXPECT_LT(after.boundary / after.inner, before.boundary / before.inner)
          << "quality " << quality << " mode " << int(mode);
    }
}

TEST(DeblockEngine, ModeFourLeavesTheChromaPlanesAlone) {
  // On a blocky picture the stages change luma, and in mode 4 nothing of
  // the two full-size chroma planes; in mode 0 the half-size ones change.
  const std::int32_t width = 96, height = 64;
  const Bytes blocky = jpegRoundTrip(picture(width, height), width, height, 10);
  for (const std::uint8_t mode : {4, 0}) {
    DeblockContext c = zeroed(mode);
    Bytes rgb = blocky;
    deblockInit(&c);
    ASSERT_EQ(deblockReorg(rgb.data(), width, height, &c), 0);
    const std::size_t plane = static_cast<std::size_t>(width) * height;
    const Bytes before(c.planes, c.planes + 3 * plane);
    ASSERT_EQ(deblockImage(&c), 0);
    const Bytes after(c.planes, c.planes + 3 * plane);
    deblockRelease(&c);
    EXPECT_NE(Bytes(after.begin(), after.begin() + plane), Bytes(before.begin(), before.begin() + plane));
    if (mode == 4)
      EXPECT_EQ(Bytes(after.begin() + plane, after.end()), Bytes(before.begin() + plane, before.end()));
    else
      EXPECT_NE(Bytes(after.begin() + plane, after.end()), Bytes(before.begin() + plane, before.end()));
  }
}

TEST(DeblockEngine, ModeTwoHasNoEdgeStage) {
  // Modes 0 and 2 differ only by the edge stage; on a picture with edges
  // next to smooth areas it changes something in mode 0.
  const std::int32_t width = 128, height = 96;
  const Bytes blocky = jpegRoundTrip(picture(width, height), width, height, 15);
  EXPECT_NE(deblocked(blocky, width, height, 0), deblocked(blocky, width, height, 2));
  // Side 17 is padded to 24 and has marked pixels; 16 has none.
  const Bytes small17 = jpegRoundTrip(picture(24, 24), 24, 24, 10);
  Bytes cut17(3 * 17 * 17), cut16(3 * 16 * 16);
  for (std::int32_t y = 0; y < 17; ++y) std::memcpy(&cut17[3 * 17 * y], &small17[3 * 24 * y], 3 * 17);
  for (std::int32_t y = 0; y < 16; ++y) std::memcpy(&cut16[3 * 16 * y], &small17[3 * 24 * y], 3 * 16);
  EXPECT_NE(deblocked(cut17, 17, 17, 0), deblocked(cut17, 17, 17, 2));
  EXPECT_EQ(deblocked(cut16, 16, 16, 0), deblocked(cut16, 16, 16, 2));
}

TEST(DeblockEngine, Width1001PaddedAndCroppedBack) {
  const std::int32_t width = 1001, height = 40;
  const Bytes blocky = jpegRoundTrip(picture(width, height), width, height, 15);
  DeblockContext c = zeroed();
  deblockInit(&c);
  Bytes out = blocky;
  // Bytes beyond the image must stay untouched.
  out.insert(out.end(), 64, 0xA5);
  ASSERT_EQ(deblockReorg(out.data(), width, height, &c), 0);
  EXPECT_EQ(c.paddedWidth, 1008);
  EXPECT_EQ(c.paddedHeight, 40);
  ASSERT_EQ(deblockImage(&c), 0);
  ASSERT_EQ(deblockUnReorg(out.data(), &c), 0);
  deblockRelease(&c);
  for (std::size_t i = blocky.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5) << i;
  out.resize(blocky.size());
  EXPECT_NE(out, blocky);
  // The padding is the mirror without the edge column: the picture made
  // 1008 wide that way by hand gives the same result on its first 1001
  // columns.
  const std::int32_t padded = 1008;
  Bytes wide(static_cast<std::size_t>(3 * padded * height));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < padded; ++x) {
      const std::int32_t from = x < width ? x : 2 * (width - 1) - x;
      std::memcpy(&wide[3 * (y * padded + x)], &blocky[3 * (y * width + from)], 3);
    }
  const Bytes wideOut = deblocked(wide, padded, height);
  Bytes cropped;
  for (std::int32_t y = 0; y < height; ++y)
    cropped.insert(cropped.end(), wideOut.begin() + 3 * y * padded, wideOut.begin() + 3 * (y * padded + width));
  EXPECT_EQ(out, cropped);
}

TEST(DeblockEngine, BlockThresholdComparedWithItsOwnNinth) {
  // Nine uniform 8 x 8 blocks of grey, the centre one 4 levels above the
  // rest: J = 8 x 16 = 128, and 128 x 0.11111111 = 14.22222208, a hair
  // below 128 / 9. A threshold between the two shifts the centre block
  // only with the engine's own constant.
  Bytes grey = uniform(24, 24, 100, 100, 100);
  for (std::int32_t y = 8; y < 16; ++y)
    for (std::int32_t x = 8; x < 16; ++x)
      for (std::int32_t b = 0; b < 3; ++b) grey[3 * (y * 24 + x) + b] = 104;
  const auto withThreshold = [&](double threshold) {
    DeblockContext c = zeroed();
    c.blockMeanThresh = threshold;
    return deblocked(grey, 24, 24, c);
  };
  const Bytes unshifted = withThreshold(0.0001);
  EXPECT_EQ(withThreshold(14.222222), unshifted);
  EXPECT_NE(withThreshold(14.2222221), unshifted);
  // Shifted, the centre block's mean L = 0.75 x 100 + 0.25 x 104 = 101.
  DeblockContext c = zeroed();
  c.lowDetailThresh = 0.0001;
  Bytes out = grey;
  deblockInit(&c);
  ASSERT_EQ(deblockReorg(out.data(), 24, 24, &c), 0);
  ASSERT_EQ(deblockImage(&c), 0);
  for (std::int32_t y = 8; y < 16; ++y)
    for (std::int32_t x = 8; x < 16; ++x) EXPECT_EQ(c.planes[y * 24 + x], 101) << x << "," << y;
  deblockRelease(&c);
}

TEST(DeblockEngine, SidesBelowNinePassThrough) {
  const struct {
    std::int32_t width, height;
  } sizes[] = {{1, 1}, {8, 8}, {8, 100}, {100, 8}, {3, 40}, {0, 10}, {-4, 10}};
  for (const auto &s : sizes) {
    const std::int32_t w = s.width > 0 ? s.width : 0;
    const Bytes rgb = noise(w, s.height, 3);
    EXPECT_EQ(deblocked(rgb, s.width, s.height, 0), rgb) << s.width << "x" << s.height;
  }
  // Nine is the first side that is deblocked.
  const Bytes nine = noise(9, 9, 4);
  EXPECT_EQ(deblocked(nine, 9, 9, 4), roundTrip(nine));
}

TEST(DeblockEngine, BadInputAnsweredNotCrashed) {
  DeblockContext c = zeroed();
  deblockInit(&c);
  EXPECT_EQ(deblockReorg(nullptr, 20, 20, &c), -1);
  EXPECT_EQ(deblockRelease(&c), 0);
  // A mode the engine does not know is refused by the stages.
  Bytes rgb = noise(20, 20, 5);
  DeblockContext odd = zeroed(9);
  deblockInit(&odd);
  ASSERT_EQ(deblockReorg(rgb.data(), 20, 20, &odd), 0);
  EXPECT_EQ(deblockImage(&odd), -1);
  EXPECT_EQ(deblockRelease(&odd), 0);
  // Too large for the address space.
  DeblockContext huge = zeroed();
  deblockInit(&huge);
  if (sizeof(std::size_t) == 4) {
    EXPECT_EQ(deblockReorg(rgb.data(), 0x7FFFFFF0, 0x7FFFFFF0, &huge), -1);
  }
  EXPECT_EQ(deblockRelease(&huge), 0);
}

}  // namespace deblock_engine_test
