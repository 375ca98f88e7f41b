// The debug writer: level 0, file names and separators, array layouts,
// statuses with their writer, code and text, histograms as persistence
// files, and the planar buffers that plane and image writes hand on (in
// plane order for every way an image holds its planes).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "IemFileText.h"
#include "IemPlaneValues.h"
#include "IemTImage.h"
#include "TiffDebugHandler.h"

namespace tiff_debug_handler_test {

using iem_testing::contentsOf;
using iem_testing::planeOf;

bool exists(const std::string &path) { return std::ifstream(path).good(); }

// The writer, its code and the text appended to the error's header line,
// or "null".
std::string describe(const DroskErrorRef &status) {
  if (status.isNull()) return "null";
  const std::string message = status->getMessage();
  std::ostringstream text;
  text << status->getComponent() << " " << std::hex << status->getCode() << " " << status->getFileName() << ": "
       << message.substr(message.find('\n') + 1);
  return text.str();
}

// Records the buffers that plane and image writes hand on.
class RecordingHandler : public TiffDebugHandler {
 public:
  using TiffDebugHandler::writeTPlanarBuffer;
  DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols, const short *buffer,
                                   const char *name) override {
    shape = {planes, rows, cols};
    if (buffer != nullptr) values.assign(buffer, buffer + planes * rows * cols);
    return TiffDebugHandler::writeTPlanarBuffer(planes, rows, cols, buffer, name);
  }

  std::vector<std::int32_t> shape;
  std::vector<short> values;
};

class TiffDebugHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    handler.setDirectory(dir);
    handler.setLevel(1);
  }
  std::string dir = testing::TempDir() + "iem_debug_" + testing::UnitTest::GetInstance()->current_test_info()->name();
  RecordingHandler handler;
};

TEST_F(TiffDebugHandlerTest, NamesJoinDirectoryPrefixAndName) {
  TiffDebugHandler names;
  EXPECT_EQ(names.makeFileName("plane", ".tif"), "plane.tif");
  EXPECT_EQ(names.makeFileName(nullptr, nullptr), "DebugHandler");
  names.setPrefix("roll7");
  EXPECT_EQ(names.makeFileName("plane", ".tif"), "roll7-plane.tif");
  struct Case {
    std::string given, kept;
  };
  for (const Case &c : std::vector<Case>{{"out", "out/"}, {"out/", "out/"}, {"out\\", "out\\"}, {"", ""}}) {
    names.setDirectory(c.given);
    EXPECT_EQ(names.getDirectory(), c.kept);
  }
  names.setDirectory("d");
  EXPECT_EQ(names.makeFileName(nullptr, ".hist"), "d/roll7-DebugHandler.hist");
  std::unique_ptr<DebugHandler> copy(names.clone());
  EXPECT_EQ(copy->getPrefix(), "roll7");
  EXPECT_EQ(copy->getDirectory(), "d/");
  EXPECT_EQ(copy->getLevel(), 0);
}

TEST_F(TiffDebugHandlerTest, LevelZeroWritesNothing) {
  handler.setLevel(0);
  const std::int32_t values[] = {1, 2};
  EXPECT_EQ(describe(handler.writeTArray(2, values, 3, 2, "array")), "null");
  EXPECT_EQ(describe(handler.writeHistogram(IemHistogram(2, 0, 1), "histogram")), "null");
  EXPECT_EQ(describe(handler.writePlane(IemPlane(IemFloat, 1, 1), "plane")), "null");
  EXPECT_EQ(describe(handler.writeImage(IemImage(), "image")), "null");
  EXPECT_EQ(describe(handler.writeTPlanarBuffer(1, 1, 1, static_cast<const short *>(nullptr), "b")), "null");
  EXPECT_FALSE(exists(dir + "array"));
  EXPECT_FALSE(exists(dir + "histogram.hist"));
}

TEST(TiffDebugHandler, ArraysLayOutValuesInFieldsAndLines) {
  TiffDebugHandler handler;
  handler.setLevel(2);
  const std::string base = testing::TempDir() + "iem_debug_arrays";
  handler.setPrefix(base);
  const std::int32_t ints[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(handler.writeTArray(4, ints, 3, 2, "four").isNull());
  EXPECT_EQ(contentsOf(base + "-four"), "  1   2\n  3   4\n\n");
  ASSERT_TRUE(handler.writeTArray(5, ints, 3, 2, "five").isNull());
  EXPECT_EQ(contentsOf(base + "-five"), "  1   2\n  3   4\n  5 \n");
  const double reals[] = {0.5, 1e-05, 1234567.0};
  ASSERT_TRUE(handler.writeTArray(3, reals, -4, 3, "reals").isNull());
  EXPECT_EQ(contentsOf(base + "-reals"), "0.5 1e-05 1.23457e+06\n\n");
  const unsigned char bytes[] = {'o', 'k'};
  ASSERT_TRUE(handler.writeTArray(2, bytes, 2, 1, "bytes").isNull());
  EXPECT_EQ(contentsOf(base + "-bytes"), " o\n k\n\n");
  const short shorts[] = {-7};
  const float floats[] = {2.5f};
  ASSERT_TRUE(handler.writeTArray(1, shorts, 0, 4, "shorts").isNull());
  ASSERT_TRUE(handler.writeTArray(1, floats, 0, 4, "floats").isNull());
  EXPECT_EQ(contentsOf(base + "-shorts"), "-7 \n");
  EXPECT_EQ(contentsOf(base + "-floats"), "2.5 \n");
  EXPECT_EQ(describe(handler.writeTArray(3, static_cast<const double *>(nullptr), 0, 1, "none")),
            "TiffDebugHandler::writeTArray ffffffff TiffDebugHandler: values == NULL.");
  handler.setDirectory("/nonexistent-dir");
  handler.setPrefix("");
  EXPECT_EQ(describe(handler.writeTArray(1, ints, 0, 1, "x")),
            "TiffDebugHandler::writeTArray ffffffff TiffDebugHandler: Can't open '/nonexistent-dir/x'.");
}

TEST(TiffDebugHandler, HistogramsBecomePersistenceFiles) {
  TiffDebugHandler handler;
  handler.setLevel(1);
  handler.setDirectory(testing::TempDir());
  handler.setPrefix("iem_debug");
  std::int32_t counts[] = {4, 5};
  ASSERT_TRUE(handler.writeHistogram(IemHistogram(2, 0, 1, counts), "counts").isNull());
  const std::string written = contentsOf(testing::TempDir() + "iem_debug-counts.hist");
  EXPECT_EQ(written.substr(0, 22), "<?xml version=\"1.0\"?>\n");
  EXPECT_NE(written.find("<!-- int histoDataArray0[] = { -->\n4,\n5,\n"), std::string::npos);
  handler.setDirectory("/nonexistent-dir");
  const std::string failed = describe(handler.writeHistogram(IemHistogram(2, 0, 1), "counts"));
  const std::string caught = "TiffDebugHandler::writeHistogram ffffffff TiffDebugHandler: Caught exception. ";
  EXPECT_EQ(failed.substr(0, caught.size()), caught);
  EXPECT_NE(failed.find("User text: Unable to open file: /nonexistent-dir/iem_debug-counts.hist for writing."),
            std::string::npos);
  EXPECT_EQ(describe(handler.writeHistogram(IemHistogram(), "none")).substr(0, caught.size()), caught);
}

TEST_F(TiffDebugHandlerTest, PlanesAndImagesCheckTheirInput) {
  EXPECT_EQ(describe(handler.writePlane(IemPlane(IemFloat, 2, 2), "f")),
            "TiffDebugHandler::writePlane ffffffff TiffDebugHandler: Unsupported type.");
  EXPECT_EQ(describe(handler.writePlane(IemPlane(), "p")),
            "TiffDebugHandler::writePlane ffffffff TiffDebugHandler: Plane is not valid.");
  EXPECT_EQ(describe(handler.writeImage(IemImage(IemFloat, 2, 2, 2), "f")),
            "TiffDebugHandler::writeImage ffffffff TiffDebugHandler: Unsupported type.");
  EXPECT_EQ(describe(handler.writeImage(IemImage(), "i")),
            "TiffDebugHandler::writeImage ffffffff TiffDebugHandler: Image is not valid.");
  EXPECT_EQ(describe(handler.writeTPlanarBuffer(1, 1, 1, static_cast<const unsigned char *>(nullptr), "b")),
            "TiffDebugHandler::writeTPlanarBuffer ffffffff TiffDebugHandler: pBuffer == NULL.");
  EXPECT_TRUE(handler.values.empty());
}

// Planes 0, 1, 2 of 2 x 3 hold 100 + element, 200 + element, 300 + element.
void fillPlanes(IemImage &image) {
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t i = 0; i < 6; ++i) image.getPlane(p).setValue(i / 3, i % 3, 100.0 * (p + 1) + i);
}

TEST_F(TiffDebugHandlerTest, ImagesHandOnTheirPlanesInOrderHoweverHeld) {
  std::vector<short> expected;
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t i = 0; i < 6; ++i) expected.push_back(static_cast<short>(100 * (p + 1) + i));
  short *whole = new short[18];
  short *const wholeBlocks[] = {whole, whole + 6, whole + 12};
  short separate[3][6];
  short *const separateBlocks[] = {separate[0], separate[1], separate[2]};
  std::vector<IemImage> images = {
      IemTImage<short>(3, 2, 3),                            // planes of its own
      IemTImage<short>(3, 2, 3, nullptr, true),             // says it owns blocks it never had
      IemTImage<short>(3, 2, 3, wholeBlocks, true),         // one caller array, taken over
      IemTImage<short>(3, 2, 3, separateBlocks, false),     // separate caller blocks
  };
  for (IemImage &image : images) fillPlanes(image);
  images.push_back(images[2].clone());
  images.push_back(images[1].clone());
  for (std::size_t k = 0; k < images.size(); ++k) {
    handler.values.clear();
    const std::string status = describe(handler.writeImage(images[k], "image"));
    EXPECT_EQ(handler.shape, (std::vector<std::int32_t>{3, 2, 3})) << "image " << k;
    EXPECT_EQ(handler.values, expected) << "image " << k;
    EXPECT_EQ(status, "TiffDebugHandler::writeTPlanarBuffer ffffffff TiffDebugHandler: No TIFF sink in this build: " +
                          dir + "/image.tif was not written.");
  }
  handler.values.clear();
  handler.writePlane(images[3].getPlane(1), "plane");
  EXPECT_EQ(handler.shape, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(handler.values, std::vector<short>(expected.begin() + 6, expected.begin() + 12));
}

}  // namespace tiff_debug_handler_test
