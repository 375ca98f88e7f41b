// The Shasta analysis images (sizes, centring, block means and centre
// samples) and the RGB to luminance-chroma conversion.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "IemError.h"
#include "ShastaTestImages.h"
#include "convertOrvaneRgbToIemLcc.h"
#include "makeShastaAnalysisImages.h"
#include "orvNoError.h"

namespace shasta_images_test {

// Fills every sample from value(plane, row, col). The result is narrowed to 16 bits, so the
// function must stay within the range of a short to be stored unchanged.
IemTImage<short> frameOf(std::int32_t planes, std::int32_t rows, std::int32_t cols,
                         const std::function<int(int, int, int)> &value) {
  IemTImage<short> image(planes, rows, cols);
  for (std::int32_t p = 0; p < planes; ++p)
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < cols; ++c) image.getTPlane(p).getRow(r)[c] = static_cast<short>(value(p, r, c));
  return image;
}

// Wraps the untyped image in a typed one for each read, because the functions under test hand
// their results back as IemImage.
short at(const IemImage &image, int plane, int row, int col) {
  return IemTImage<short>(image).getTPlane(plane).getRow(row)[col];
}


}  // namespace shasta_images_test

using namespace shasta_images_test;

TEST(ShastaImages, SizesAndOffsetsOfTheWorkedExample) {
  // 1500 x 1000 with 0.75, 0.75, 24: blocks of 31, 36 x 24 of them, the
  // first at column 192, row 128.
  const IemTImage<short> frame = frameOf(3, 1000, 1500, [](int p, int r, int c) { return p * 1000 + (r + c) % 997; });
  IemImage average;
  IemImage sampled;
  makeShastaAnalysisImages(frame, ShastaParams(), average, sampled);
  // The crop is 1125 x 750. 750 / 24 gives blocks of 31, of which 36 fit across and 24 down.
  // Centring them leaves (1500 - 1116) / 2 = 192 columns and (1000 - 744) / 2 = 128 rows before
  // the first.
  EXPECT_EQ(average.getCols(), 36);
  EXPECT_EQ(average.getRows(), 24);
  EXPECT_EQ(average.getNumPlanes(), 3);
  EXPECT_EQ(sampled.getCols(), 36);
  EXPECT_EQ(sampled.getRows(), 24);
  const int n = 31;
  // The first block, the last and one inside are enough to show a wrong offset or step, and two
  // planes show that each is read from its own data.
  for (int p : {0, 2})
    for (const auto &[y, x] : {std::pair{0, 0}, std::pair{23, 35}, std::pair{7, 20}}) {
      const int top = 128 + y * n;
      const int left = 192 + x * n;
      // The centre of a block of 31 is at offset 15, so the first sample comes from row 143,
      // column 207.
      EXPECT_EQ(at(sampled, p, y, x), p * 1000 + (top + n / 2 + left + n / 2) % 997);
      std::int64_t sum = 0;
      for (int r = top; r < top + n; ++r)
        for (int c = left; c < left + n; ++c) sum += p * 1000 + (r + c) % 997;
      EXPECT_EQ(at(average, p, y, x), sum / (n * n));
    }
}

TEST(ShastaImages, SmallAndEmptyFrames) {
  // Cropped side below analysisImageDim: blocks of one, both images the
  // cropped centre itself.
  const IemTImage<short> small = frameOf(1, 10, 12, [](int, int r, int c) { return r * 100 + c; });
  IemImage average;
  IemImage sampled;
  // 0.75 of 10 x 12 leaves 7 rows and 9 columns, both under 24.
  makeShastaAnalysisImages(small, ShastaParams(), average, sampled);
  ASSERT_EQ(average.getCols(), 9);
  ASSERT_EQ(average.getRows(), 7);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 9; ++c) {
      // The margins (10 - 7) / 2 and (12 - 9) / 2 both come to 1, hence the shift by one row and
      // one column.
      EXPECT_EQ(at(average, 0, r, c), (r + 1) * 100 + c + 1);
      EXPECT_EQ(at(sampled, 0, r, c), at(average, 0, r, c));
    }
  // One column: no width left, empty images.
  const IemTImage<short> column = frameOf(2, 50, 1, [](int, int, int) { return 5; });
  // 0.75 of one column truncates to 0. The images left from the call above are replaced by empty
  // ones that keep the frame's plane count.
  makeShastaAnalysisImages(column, ShastaParams(), average, sampled);
  EXPECT_EQ(average.getCols(), 0);
  EXPECT_EQ(sampled.getNumPlanes(), 2);
}

TEST(ShastaImages, NegativeBlockMeansTruncateTowardZero) {
  const IemTImage<short> frame = frameOf(1, 2, 2, [](int, int r, int c) { return r == 1 && c == 1 ? -2 : -1; });
  ShastaParams params;
  // With the full portions and a dimension of 1, the whole 2 x 2 frame is a single block.
  params.rowPortion = params.colPortion = 1.0;
  params.analysisImageDim = 1;
  IemImage average;
  IemImage sampled;
  makeShastaAnalysisImages(frame, params, average, sampled);
  ASSERT_EQ(average.getCols(), 1);
  // The sum of -5 over 4 pixels is -1.25, which truncates to -1 where rounding down would give -2.
  // The centre sample is row 1, column 1, so its -2 also tells the two images apart.
  EXPECT_EQ(at(average, 0, 0, 0), -1);
  EXPECT_EQ(at(sampled, 0, 0, 0), -2);
}

TEST(ShastaImages, FramesOutsideTheRangeAreIemErrors) {
  IemImage average;
  IemImage sampled;
  const IemTImage<short> four = frameOf(4, 4, 4, [](int, int, int) { return 0; });
  try {
    makeShastaAnalysisImages(four, ShastaParams(), average, sampled);
    ADD_FAILURE();
  } catch (const IemError &error) {
    EXPECT_STREQ(error.getErrorType().getName(), "Depth mismatch");
    EXPECT_EQ(std::string(error.getFileName()), ".\\ShastaImages");
  }
  const IemTImage<float> floats(1, 4, 4);
  EXPECT_THROW(makeShastaAnalysisImages(floats, ShastaParams(), average, sampled), IemError);
  // Neither refused call may touch its outputs, so the image is still as it was constructed.
  EXPECT_EQ(average.getBody(), nullptr);
}

TEST(ShastaImages, RgbToLuminanceAndChromaRoundHalvesAwayFromZero) {
  struct Case {
    orvPixel_t r, g, b;
    short l, c1, c2;
  };
  // The expected values follow l = (r + g + b) / 3, c1 = (2g - r - b) / 4 and c2 = (b - r) / 2. In
  // the last case -1023.75 becomes -1024 and -2047.5 becomes -2048, so a negative half moves away
  // from zero, unlike in the engine's own chroma scaling.
  const Case cases[] = {
      {1, 1, 2, 1, 0, 1},     // 4/3 -> 1; u = -1 -> 0; v = 1 -> 1
      {1, 2, 2, 2, 0, 1},     // 5/3 -> 2; u = 1 -> 0 (0.25); v = 1 -> 1
      {-2, -2, -2, -2, 0, 0},
      {0, 1, 0, 0, 1, 0},     // u = 2 -> 1
      {1, 0, 1, 1, -1, 0},    // u = -2 -> -1
      {1, 0, 0, 0, 0, -1},    // u = -1 -> 0 (-0.25); v = -1 -> -1
      {4095, 0, 0, 1365, -1024, -2048},
  };
  std::vector<orvPixel_t> samples;
  // The samples are interleaved as r, g, b, and the record is one row with a pixel for each case.
  for (const Case &c : cases) samples.insert(samples.end(), {c.r, c.g, c.b});
  const OrvImageData record = shastaRgbRecord(samples, static_cast<std::int32_t>(std::size(cases)), 1);
  IemImage lcc;
  ASSERT_TRUE(convertOrvaneRgbToIemLcc(record, lcc) == orvNoError);
  ASSERT_EQ(lcc.getNumPlanes(), 3);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int x = static_cast<int>(i);
    EXPECT_EQ(at(lcc, 0, 0, x), cases[i].l) << i;
    EXPECT_EQ(at(lcc, 1, 0, x), cases[i].c1) << i;
    EXPECT_EQ(at(lcc, 2, 0, x), cases[i].c2) << i;
  }
}

TEST(ShastaImages, ConversionRefusesWhatItCannotRead) {
  // Sixteen samples fill a 2 x 2 record of up to 4 bands, so the same buffer serves every case.
  std::vector<orvPixel_t> samples(16, 1);
  const IemTImage<short> before(1, 1, 1);
  struct Case {
    OrvImageData record;
    std::uint32_t code;
    const char *message;
  };
  OrvImageData empty = shastaRgbRecord(samples, 2, 2);
  empty.image = nullptr;
  const Case cases[] = {
      {empty, 1, "Image buffer is empty."},
      {shastaRgbRecord(samples, 2, 2, 4), 1, "Source image must have 3 bands."},
      {shastaRgbRecord(samples, 2, 2, 1), 1, "Source image must have 3 bands."},
  };
  for (const Case &c : cases) {
    IemImage destination = before;
    const OrvErrorPtr error = convertOrvaneRgbToIemLcc(c.record, destination);
    // The error is dereferenced below, so the test has to stop here if none came back.
    ASSERT_TRUE(error != orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), c.code);
    EXPECT_NE(std::string(error->getMessage()).find(c.message), std::string::npos) << error->getMessage();
    EXPECT_NE(std::string(error->getMessage()).find("OrvShastaCapabilityImpl::convertOrvaneRgbToIemLcc"),
              std::string::npos);
    // Compares the bodies themselves and not the pixels: a refused conversion must leave the
    // destination holding the very image it had, not an equal copy.
    EXPECT_EQ(destination.getBody(), before.getBody());
  }
}
