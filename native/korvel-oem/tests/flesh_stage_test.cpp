// The flesh stage's body against a stand-in for the library's analysis
// with the same calling contract: the load (its own start-up, the hook,
// guest objects), the per-frame call, and the picture checks.
#include "flesh_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "failure_text.h"
#include "flesh_test_files.h"

namespace korvel {
namespace flesh_stage_test {

using testing::failure_text;

FleshLibraryPoints standInPoints(EmuSession &session) {
  return {emu_export_address(session, "flesh_stage_guest_analyze"),
          emu_export_address(session, "flesh_stage_guest_message")};
}

// rows x columns x 3 samples, sample (y, x, c) = 100 y + 10 x + c.
Array3<std::uint16_t> picture(std::size_t rows, std::size_t columns, std::size_t channels = 3) {
  // The largest picture used here, 480 rows by 7 columns, peaks at 47900 + 60 + 2 = 47962, so the
  // samples fit 16 bits without wrapping and stay distinguishable.
  Array3<std::uint16_t> image(rows, columns, channels);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < channels; ++c)
        image.samples[(y * columns + x) * channels + c] = static_cast<std::uint16_t>(100 * y + 10 * x + c);
  return image;
}

// Steps by three samples, so it holds for three-channel pictures only. The sum consists of whole
// numbers and is exact in a double: for 16 rows by 20 columns the mean is 750 + 95 = 845.
double channelZeroMean(const Array3<std::uint16_t> &image) {
  double sum = 0;
  for (std::size_t p = 0; p < image.rows * image.columns; ++p) sum += image.samples[p * 3];
  return sum / static_cast<double>(image.rows * image.columns);
}

class FleshStageBody : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must be filled before the load, which reads the parameters and tables from it.
    // The capacity of 20 * 16 = 320 pixels bounds every frame the tests send.
    testing::write_flesh_folder(folder, testing::flesh_good_keys());
    stage = flesh_stage_load(KORVEL_FLESH_STAGE_GUEST_DLL, folder.path(), 20 * 16, &standInPoints);
  }
  EmuSession &session() { return *stage->session; }
  // Reads the guest's memory directly, so a test can see result fields that FleshResult does not
  // carry.
  double resultDouble(std::uint32_t k) { return emu_read_f64(session(), stage->object + kFleshResultOffset + 8 * k); }

  testing::TempDir folder;
  FleshStage stage;
};

TEST_F(FleshStageBody, LoadLaysOutTheParametersTablesAndScene) {
  // The record at object + 24, the tables' addresses in it, the scene.
  std::uint8_t aim[8];
  const double expected_aim = -12;
  std::memcpy(aim, &expected_aim, 8);
  // 24 is the record's place in the object and 20616 the aim's place in the record. Comparing raw
  // bytes also pins the byte order.
  EXPECT_EQ(emu_read_bytes(session(), stage->object + 24 + 20616, 8), std::vector<std::uint8_t>(aim, aim + 8));
  EXPECT_NE(emu_read_u32(session(), stage->object + 24 + 56), 0u);
  EXPECT_EQ(emu_read_u32(session(), stage->scene + 4), kFleshSceneReferences);
  EXPECT_NE(emu_read_u32(session(), stage->scene + 12), 0u);
  // The mark sits above everything the load allocated. A lower mark would let a frame overwrite
  // the tables or the scene.
  EXPECT_EQ(stage->heap_mark, session().heap_top);
}

TEST_F(FleshStageBody, AFrameThroughTheAnalysis) {
  // Fills the capacity of 320 pixels exactly. The mean to expect is 845 plus the first offset, 5,
  // which makes 850.
  const Array3<std::uint16_t> image = picture(16, 20);
  const FleshResult r = flesh_stage_analyze(*stage, image.view(), {5, -7, 9});
  EXPECT_EQ(r.mean, channelZeroMean(image) + 5);
  EXPECT_EQ(r.weight, 0.5 + 3 + 1);  // the tables' first entries
  EXPECT_EQ(r.fraction, -12.0);      // fleshNeutralAim from the record
  EXPECT_EQ(r.shift, (std::array<std::int16_t, 3>{93, 93, 93}));  // loff 100 plus offset -7
  EXPECT_EQ(resultDouble(3), 11.0) << "the library's start-up ran both constructors, and the scene reads as number 0";
  // The scene's reference count must be the same after a frame as after the load, or it would
  // drift with every frame.
  EXPECT_EQ(emu_read_u32(session(), stage->scene + 4), kFleshSceneReferences);
  // The picture record: layout 0, width, height, three bands, the pixels.
  const std::vector<std::uint32_t> words = [&] {
    std::vector<std::uint32_t> w(16);
    const auto bytes = emu_read_bytes(session(), stage->picture, 64);
    std::memcpy(w.data(), bytes.data(), 64);
    return w;
  }();
  std::vector<std::uint32_t> expected(16, 0);
  // Word indices, so these are the bytes at 12, 16, 20 and 32. The width comes before the height,
  // the reverse of the order picture() takes; the unequal sides would expose a swap.
  expected[3] = 20;
  expected[4] = 16;
  expected[5] = 3;
  expected[8] = stage->pixels;
  EXPECT_EQ(words, expected);
}

TEST_F(FleshStageBody, TheHeapIsReusedFromTheMarkEveryFrame) {
  const Array3<std::uint16_t> image = picture(8, 8);
  flesh_stage_analyze(*stage, image.view(), {0, 0, 0});
  const std::uint32_t after_first = session().heap_top;
  flesh_stage_analyze(*stage, image.view(), {1, 1, 1});
  EXPECT_EQ(session().heap_top, after_first);
  // Shows that the analysis does allocate. Without this, equal heap tops would prove nothing about
  // the reuse.
  EXPECT_GT(after_first, stage->heap_mark);
}

TEST_F(FleshStageBody, TheMessageMethodReturnsAnEmptyText) {
  const FleshResult r = flesh_stage_analyze(*stage, picture(8, 14).view(), {0, 0, 0});
  EXPECT_EQ(r.shift[0], 100);
  EXPECT_EQ(emu_read_u32(session(), stage->object + kFleshResultOffset + 40), 1000u);
}

TEST_F(FleshStageBody, AnErrorObjectFailsTheFrameWithItsAddress) {
  EXPECT_EQ(failure_text([&] { flesh_stage_analyze(*stage, picture(8, 13).view(), {0, 0, 0}); }),
            "flesh analysis returned error object 0x1234abcd");
  // The stage stays usable.
  EXPECT_EQ(flesh_stage_analyze(*stage, picture(8, 8).view(), {0, 0, 0}).shift[2], 100);
}

TEST_F(FleshStageBody, PicturesOutOfRangeAreRefusedBeforeAnyGuestWrite) {
  struct Case {
    std::size_t rows, columns, channels;
    const char *message;
  };
  // Messages give columns, rows, channels. The 8x8x4 picture has only 64 pixels, well below the
  // capacity, so its channel count alone refuses it. The last case has 340 pixels against 320.
  const Case cases[] = {
      {480, 7, 3, "flesh picture 7x480x3 out of range"},
      {7, 480, 3, "flesh picture 480x7x3 out of range"},
      {8, 8, 4, "flesh picture 8x8x4 out of range"},
      {17, 20, 3, "flesh picture 20x17x3 out of range"},  // one row beyond the capacity
  };
  // Runs one good frame first, so that the comparison below is made against the state a real frame
  // leaves behind.
  flesh_stage_analyze(*stage, picture(8, 8).view(), {0, 0, 0});
  const auto before = emu_read_bytes(session(), stage->object, kFleshObjectSize);
  // Six bytes a pixel: three samples of two bytes each.
  const auto pixels = emu_read_bytes(session(), stage->pixels, 20 * 16 * 6);
  const std::uint32_t top = session().heap_top;
  for (const Case &c : cases) {
    const Array3<std::uint16_t> image = picture(c.rows, c.columns, c.channels);
    EXPECT_EQ(failure_text([&] { flesh_stage_analyze(*stage, image.view(), {0, 0, 0}); }), c.message);
  }
  EXPECT_EQ(emu_read_bytes(session(), stage->object, kFleshObjectSize), before);
  EXPECT_EQ(emu_read_bytes(session(), stage->pixels, 20 * 16 * 6), pixels);
  EXPECT_EQ(session().heap_top, top);
}

TEST(FleshStagePictures, EightByEightFitsACapacityOf64) {
  const Array3<std::uint16_t> image = picture(8, 8);
  // The capacity counts pixels, not samples or bytes, and the limit itself is allowed: 64 passes
  // and 63 fails.
  flesh_stage_check_picture(image.view(), 64);
  EXPECT_EQ(failure_text([&] { flesh_stage_check_picture(image.view(), 63); }), "flesh picture 8x8x3 out of range");
}

TEST(FleshStagePictures, AnyViewGivesTheBytesOfItsCompactCopy) {
  // A transposed view of a 9 x 12 array and a sub-region of a larger one,
  // each beside a compact copy of the same samples.
  const Array3<std::uint16_t> source = picture(12, 9);
  ImageOf<const std::uint16_t> transposed = source.view();
  // Swapping the sizes together with the strides turns the view without moving a sample. Code that
  // assumed packed rows would read the wrong samples here.
  std::swap(transposed.rows, transposed.columns);
  std::swap(transposed.row_stride, transposed.column_stride);
  Array3<std::uint16_t> copy(9, 12, 3);
  for (std::size_t y = 0; y < 9; ++y)
    for (std::size_t x = 0; x < 12; ++x)
      for (std::size_t c = 0; c < 3; ++c) copy.samples[(y * 12 + x) * 3 + c] = source.samples[(x * 9 + y) * 3 + c];
  EXPECT_EQ(flesh_stage_pixel_bytes(transposed), flesh_stage_pixel_bytes(copy.view()));

  const Array3<std::uint16_t> large = picture(20, 20);
  ImageOf<const std::uint16_t> region = large.view();
  // Skips two rows and three columns. The strides remain those of the large picture, so each row
  // of the region still steps over 20 columns.
  region.data += 2 * region.row_stride + 3 * region.column_stride;
  region.rows = 10;
  region.columns = 8;
  Array3<std::uint16_t> regionCopy(10, 8, 3);
  for (std::size_t y = 0; y < 10; ++y)
    for (std::size_t x = 0; x < 8; ++x)
      for (std::size_t c = 0; c < 3; ++c)
        regionCopy.samples[(y * 8 + x) * 3 + c] = large.samples[((y + 2) * 20 + x + 3) * 3 + c];
  const std::vector<std::uint8_t> bytes = flesh_stage_pixel_bytes(region);
  EXPECT_EQ(bytes, flesh_stage_pixel_bytes(regionCopy.view()));
  // The region begins at row 2, column 3, channel 0 of the large picture: 200 + 30 + 0 = 230.
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 230) << "little-endian samples, rows first";
}

TEST(FleshStageLoad, FailuresEndTheLoadWithTheirMessage) {
  testing::TempDir folder;
  const std::string missing = failure_text([&] {
    flesh_stage_load(KORVEL_FLESH_STAGE_GUEST_DLL, folder.path(), 64, &standInPoints);
  });
  EXPECT_EQ(missing.rfind((folder.path() / "FleshDPI" / "flesh-srcType-metric-default-default.dpi").string() + ": ", 0),
            0u)
      << missing;
  auto keys = testing::flesh_good_keys();
  keys["useAdvanced"] = "1";
  testing::write_flesh_folder(folder, keys);
  // Set by the lookup callback, which needs a session; staying false shows that the parameters
  // were refused earlier.
  bool opened = false;
  EXPECT_EQ(failure_text([&] {
              flesh_stage_load(KORVEL_FLESH_STAGE_GUEST_DLL, folder.path(), 64, [&](EmuSession &s) {
                opened = true;
                return standInPoints(s);
              });
            }),
            "only V1 flesh detection (oneDTable = 1, useAdvanced = 0) is supported");
  EXPECT_FALSE(opened) << "refused before any emulated process";
  testing::write_flesh_folder(folder, testing::flesh_good_keys());
  EXPECT_EQ(failure_text([&] {
              // At six bytes a pixel, this size cut to 32 bits would become 0 and appear to fit,
              // so the load has to check it at full width.
              flesh_stage_load(KORVEL_FLESH_STAGE_GUEST_DLL, folder.path(), std::uint64_t{1} << 40, &standInPoints);
            }),
            "emulated heap exhausted");
}

}  // namespace flesh_stage_test
}  // namespace korvel
