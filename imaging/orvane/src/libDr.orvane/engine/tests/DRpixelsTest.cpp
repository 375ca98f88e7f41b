/*
 * Covers the way of pixels between a caller's image and the engine's 16-bit work planes, and the
 * colour arithmetic along that way. The conversions are pinned by anchor values and round trips.
 * The import and export tests fill a DRcontext with an image geometry and then copy rectangles,
 * with mirrored margins, clamping, colour encodings and hooks. In a work buffer the three bands
 * follow each other as whole planes, so a sample is found at band times plane size, plus row times
 * width, plus column.
 */
#include "DRpixels.h"
#include "DRstatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DRpixels, ConversionAnchors) {
  int32_t r, g, b;
  // Chroma 156 and 137 is the neutral point: the three outputs are equal there, and greys convert
  // back to it.
  DRyccToRgb(128, 156, 137, &r, &g, &b);
  EXPECT_EQ(r, 174);
  EXPECT_EQ(g, 174);
  EXPECT_EQ(b, 174);
  // The variables are reused: after this call r holds the luma and g and b the two chroma values.
  DRrgbToYcc(0, 0, 0, &r, &g, &b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 156);
  EXPECT_EQ(b, 137);
  DRrgbToYcc(255, 255, 255, &r, &g, &b);
  EXPECT_EQ(r, 188);
  EXPECT_EQ(g, 156);
  EXPECT_EQ(b, 137);
  int32_t h, l, s;
  // The hue circle is turned so that blue lies at 0 and red a third of the way round, 255 / 3 =
  // 85. DRrgbToHueLightSat below uses the ordinary circle, with green at 120 of 360.
  DRrgbToHsl(0, 255, 255, 0, 0, 0, 255, &h, &l, &s);
  EXPECT_EQ(h, 85);
  DRrgbToHsl(0, 255, 0, 0, 255, 0, 255, &h, &l, &s);
  EXPECT_EQ(h, 0);
  // Round trip of the turned hue form over 0..65535.
  DRrgbToHsl(0, 255, 200, 60, 30, 0, 65535, &h, &l, &s);
  DRhslToRgb(0, 65535, h, l, s, 0, 255, &r, &g, &b);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 60);
  EXPECT_EQ(b, 30);
  DRrgbToHueLightSat(0, 255, 0, 255, 0, 0, 360, &h, &l, &s);
  EXPECT_EQ(h, 120);
  EXPECT_EQ(s, 360);
}

TEST(DRpixels, ToneTableKeepsItsRowsAndNeverFalls) {
  const int16_t* t = DRtoneTable();
  const int32_t rows[][2] = {{0, 0},     {459, 0},    {460, 1},    {500, 42},   {600, 88},   {700, 119},
                             {800, 142}, {1000, 177}, {1200, 202}, {1400, 222}, {1600, 238}, {1800, 253},
                             {1829, 255}, {1836, 255}};
  for (const auto& row : rows) EXPECT_EQ(t[row[0]], row[1]) << row[0];
  // Equal neighbours are allowed, as in the flat stretches at both ends; only a fall fails.
  for (int32_t i = 1; i < kDRtoneTableSize; ++i) ASSERT_LE(t[i - 1], t[i]) << i;
  int32_t r, g, b;
  // Inputs far outside the sample range must still give a value within the display range instead
  // of running off the table.
  for (int32_t y : {-1000, 0, 255, 5000})
    for (int32_t c : {-1000, 0, 255, 5000}) {
      DRyccToDisplay(y, c, c, &r, &g, &b);
      EXPECT_GE(r, 0);
      EXPECT_LE(b, 255);
    }
}

TEST(DRpixels, TransformDriverAndMaps) {
  std::vector<int16_t> image = {10, 20, 30, 40, 50, 60};
  // Without a transform function the call is refused.
  EXPECT_EQ(DRtransformPixels(0, 255, image.data(), 2, 1, nullptr, nullptr, 0, 255, image.data()), kDRbadArgument);
  int16_t out[3];
  const int16_t samples[3] = {250, 0, 5};
  // The range 0..255 wraps with a period of 255: 250 + 10 = 260 becomes 5, not 4.
  DRshiftCyclic(samples, 3, 10, 0, 255, out);
  EXPECT_EQ(out[0], 5);
  DRlinearMap(0, 4095, samples, 3, 0, 255, out);
  // 250 * 255 / 4095 is 15.57, rounded to the nearest integer.
  EXPECT_EQ(out[0], 16);
  EXPECT_EQ(out[1], 0);
  const int16_t flat[3] = {7, 7, 7};
  int32_t lo, hi;
  DRminMax(flat, 3, &lo, &hi);
  // With lo and hi both 7 the factor is 255 / 0, infinite. A flat row must still come out as 0.
  DRstretchFromLow(flat, 3, lo, 255.0 / (hi - lo + 0.0), out);
  EXPECT_EQ(out[2], 0);
}

// A 6 x 5 caller image of 1-byte samples in pixels of 4 (band offsets 1, 2,
// 3) with 2 samples of padding per line.
struct Image {
  // A line takes 6 * 4 + 2 = 26 bytes, the same step that at() uses for y.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(5 * (6 * 4 + 2));
  uint8_t& at(int b, int x, int y) { return bytes[1 + b + x * 4 + y * 26]; }
};

TEST(DRpixels, ImportWithMirroredMarginAndExport) {
  DRcontext c{};
  c.state = 0;
  c.detectImage = DRimageGeometry{6, 5, 1, 1, 8, 0, 255, 0, 255, 0, 255, 1, 2, 3, 4, 2, 0};
  Image img;
  // Each sample tells its place: the units are x, the tens y and the hundreds the band. The
  // largest, 200 + 40 + 5 = 245, still fits a byte.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      for (int b = 0; b < 3; ++b) img.at(b, x, y) = static_cast<uint8_t>(10 * y + x + 100 * b);
  // A 3 x 3 region with a margin of 2 on each side makes work planes of 7 x 7 = 49 samples. Work
  // position (2, 2) is image pixel (0, 0).
  c.region = {0, 0, 2, 2};
  std::vector<int16_t> work(3 * 7 * 7, -1);
  ASSERT_EQ(DRimportRegion(&c, img.bytes.data(), 2, work.data()), 0);
  auto w = [&](int b, int x, int y) { return work[b * 49 + y * 7 + x]; };
  EXPECT_EQ(w(0, 2, 2), 0);
  // Work (6, 6) is image pixel (4, 4), so the margin is only mirrored where the image has no
  // pixels, here at the top and left.
  EXPECT_EQ(w(0, 6, 6), 44);       // right and bottom come from the image
  EXPECT_EQ(w(0, 2, 1), w(0, 2, 2));  // margin row 1 mirrors row 2
  EXPECT_EQ(w(0, 2, 0), w(0, 2, 3));  // margin row 0 mirrors row 3
  EXPECT_EQ(w(1, 0, 2), w(1, 3, 2));
  EXPECT_EQ(w(2, 1, 2), 200);
  // A single work sample is changed and a 1 x 1 rectangle exported, so the neighbour at x = 1 must
  // keep its old value.
  work[0 * 49 + 2 * 7 + 2] = 99;
  ASSERT_EQ(DRexportRect(&c, img.bytes.data(), 0, 0, work.data(), 2, 2, 7, 7, 1, 1), 0);
  EXPECT_EQ(img.at(0, 0, 0), 99);
  EXPECT_EQ(img.at(0, 1, 0), 1);
  // Samples are clamped to the band range.
  c.detectImage.bandMax0 = 20;
  ASSERT_EQ(DRimportRect(&c, work.data(), 0, 0, 7, 7, img.bytes.data(), 3, 4, 1, 1), 0);
  // Image pixel (3, 4) holds 43, which the lowered maximum cuts to 20.
  EXPECT_EQ(work[0], 20);
}

} // namespace

namespace {

TEST(DRpixels, SamplePlaneFills) {
  std::vector<int16_t> image(3 * 4 * 3, 5);
  ASSERT_EQ(DRfillPlanes3(image.data(), 4, 3, 1, 2, 3), 0);
  // A plane has 4 * 3 = 12 samples, so index 12 is the first of band 1 and 35 the last of band 2.
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[12], 2);
  EXPECT_EQ(image[35], 3);
  // The edges are left, top, right and bottom, all inclusive: (2, 2) is filled and (3, 2) is not.
  const int32_t rect[4] = {1, 1, 2, 2};
  ASSERT_EQ(DRfillRect3(image.data(), 4, 3, rect, 9, 8, 7), 0);
  EXPECT_EQ(image[1 * 4 + 1], 9);
  EXPECT_EQ(image[2 * 4 + 2], 9);
  EXPECT_EQ(image[2 * 4 + 3], 1);
  EXPECT_EQ(image[12 + 5], 8);
  // The left edge lies to the right of the right edge, which is refused. A null rectangle, in
  // contrast, means the whole image.
  const int32_t outside[4] = {3, 1, 2, 2};
  EXPECT_EQ(DRfillRect3(image.data(), 4, 3, outside, 0, 0, 0), kDRbadArgument);
  ASSERT_EQ(DRfillRect3(image.data(), 4, 3, nullptr, 0, 0, 0), 0);
  for (int16_t v : image) ASSERT_EQ(v, 0);
}

} // namespace

namespace {

int32_t halveHook(int32_t a, int32_t b, int32_t c, int32_t* x, int32_t* y, int32_t* z) {
  *x = a / 2;
  *y = b / 2;
  *z = c / 2;
  return 0;
}
int32_t failingHook(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*) { return -9; }

TEST(DRpixels, EncodingsOnImportAndExport) {
  DRcontext c{};
  // Three pixels of one band after another, QuillYCC.
  c.detectImage = DRimageGeometry{3, 1, 1, 1, 8, -345, 566, -345, 566, -345, 566, 0, 1, 2, 3, 0, kDRencodingQuillYcc};
  uint8_t pixels[9] = {128, 156, 137, 0, 156, 137, 255, 255, 255};
  int16_t work[9];
  ASSERT_EQ(DRimportRect(&c, work, 0, 0, 3, 1, pixels, 0, 0, 3, 1), 0);
  EXPECT_EQ(work[0], 174);
  EXPECT_EQ(work[3], 174);
  EXPECT_EQ(work[6], 174);
  EXPECT_EQ(work[1], 0);
  EXPECT_EQ(work[2], 561);
  EXPECT_EQ(work[8], 566);
  ASSERT_EQ(DRexportRect(&c, pixels, 0, 0, work, 0, 0, 3, 1, 1, 1), 0);
  // Integer rounding on both ways may cost one step, hence the tolerance.
  EXPECT_NEAR(pixels[0], 128, 1);
  EXPECT_NEAR(pixels[1], 156, 1);
  EXPECT_NEAR(pixels[2], 137, 1);
  // Hooks under encoding 99; an import without them takes samples as stored.
  c.detectImage.colourEncoding = kDRencodingHooks;
  c.detectImage.bandMin0 = c.detectImage.bandMin1 = c.detectImage.bandMin2 = 0;
  c.detectImage.bandMax0 = c.detectImage.bandMax1 = c.detectImage.bandMax2 = 255;
  const uint8_t grey[9] = {100, 100, 100, 50, 50, 50, 10, 10, 10};
  ASSERT_EQ(DRimportRect(&c, work, 0, 0, 3, 1, grey, 0, 0, 3, 1), 0);
  EXPECT_EQ(work[0], 100);
  c.importHook = halveHook;
  ASSERT_EQ(DRimportRect(&c, work, 0, 0, 3, 1, grey, 0, 0, 3, 1), 0);
  EXPECT_EQ(work[0], 50);
  c.importHook = failingHook;
  // The hook's own status is handed on unchanged.
  EXPECT_EQ(DRimportRect(&c, work, 0, 0, 3, 1, grey, 0, 0, 3, 1), -9);
}

TEST(DRpixels, ThreeBandPointersOfTwoByteSamples) {
  DRcontext c{};
  // Here the image is given as three band pointers, not as one interleaved buffer, so the `bands`
  // array itself is passed as the image.
  c.detectImage = DRimageGeometry{2, 2, 0, 2, 12, 0, 4095, 0, 4095, 0, 4095, 0, 0, 1, 1, 0, 0};
  // Blue has a fifth entry because its first sample sits at offset 1.
  uint16_t red[4] = {1, 2, 3, 4}, green[4] = {10, 20, 30, 40}, blue[5] = {0, 100, 200, 300, 400};
  const void* bands[3] = {red, green, blue};
  int16_t work[12];
  ASSERT_EQ(DRimportRect(&c, work, 0, 0, 2, 2, bands, 0, 0, 2, 2), 0);
  EXPECT_EQ(work[3], 4);
  EXPECT_EQ(work[4 + 2], 30);
  EXPECT_EQ(work[8 + 1], 200);  // band 2 offset 1 into its own buffer
  work[3] = 4000;
  // Only pixel (1, 1) is written back; the edited 4000 fits the 12-bit maximum of 4095.
  ASSERT_EQ(DRexportRect(&c, const_cast<void**>(bands), 1, 1, work, 1, 1, 2, 2, 1, 1), 0);
  EXPECT_EQ(red[3], 4000);
}

} // namespace
