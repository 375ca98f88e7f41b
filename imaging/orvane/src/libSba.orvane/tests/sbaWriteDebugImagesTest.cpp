// Pass 1's debug images: off unless asked for, the planes and the
// per-sample flags through the engine's debug handler under the parameter
// set's folder and the order's name, the note without a handler, and no
// output for a folder outside the working folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "OrvInitImpl.h"
#include "OrvSceneOfOrderFixture.h"
#include "SbaSampling.h"
#include "TiffDebugHandler.h"
#include "sbaWriteDebugImages.h"

namespace sba_write_debug_images_test {

// Calls sbaWriteDebugImages from a scratch working folder and checks the returned folder name, the
// directories made and the images handed to the debug handler. A RecordingHandler stands in for a
// real writer and keeps each image as a Written entry in a log that its clones share. The fixture
// fills the parameters, planes and class map with known patterns, and each test then sets a
// handler, a folder or the switch before calling written(). An empty result means that nothing was
// written.
struct Written {
  std::string directory;
  std::string name;
  std::int32_t planes, rows, cols;
  std::vector<short> samples;
};

// Records the planar buffers its clones are asked to write.
class RecordingHandler : public TiffDebugHandler {
 public:
  RecordingHandler() : log(std::make_shared<std::vector<Written>>()) {}
  // The copy shares the log through its pointer, so images written by a clone still show up in the
  // test's own handler. The caller owns the new object.
  DebugHandler *clone() const override { return new RecordingHandler(*this); }
  DroskErrorRef writeTPlanarBuffer(std::int32_t planes, std::int32_t rows, std::int32_t cols, const short *buffer,
                                   const char *name) override {
    // The samples are copied because the buffer belongs to the caller. The count is widened before
    // multiplying so that a large image does not overflow 32 bits.
    log->push_back({getDirectory(), name, planes, rows, cols,
                    std::vector<short>(buffer, buffer + static_cast<std::ptrdiff_t>(planes) * rows * cols)});
    return DroskErrorRef();
  }
  using TiffDebugHandler::writeTPlanarBuffer;
  std::shared_ptr<std::vector<Written>> log;
};

class SbaWriteDebugImagesTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  SbaWriteDebugImagesTest() : OrvSceneOfOrderFixture("sba") {}
  void SetUp() override {
    // The base fixture goes first because the folders below are made under its dir.
    OrvSceneOfOrderFixture::SetUp();
    before = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "work");
    // Debug folders are resolved against the working folder, so the process moves into work; dir
    // around it then shows whether anything escaped.
    std::filesystem::current_path(dir / "work");
    std::memset(&params, 0, sizeof params);
    params.writeDebugImages = 1;
    std::strcpy(params.debugDir, "dumps/sba");
    // Starts below zero so that a loss of sign on the way to the handler would be noticed.
    for (std::int32_t i = 0; i < 3 * kSbaSamples; ++i) planes[i] = static_cast<std::int16_t>(i - 100);
    // The class map lies inside the working record's bytes, one per sample. Its period of 7 does
    // not divide the row length of 36, so shifted or transposed rows would differ.
    for (std::int32_t i = 0; i < kSbaSamples; ++i) work.bytes[kSbaClassMapByte + i] = static_cast<std::uint8_t>(i % 7);
  }
  void TearDown() override {
    // The handler is set for the whole process. Left in place it would reach the next test, and
    // the one that expects no handler would fail.
    OrvInitImpl::setDebugHandler(nullptr);
    // The process steps out of the scratch tree before the base fixture tears down.
    std::filesystem::current_path(before);
    OrvSceneOfOrderFixture::TearDown();
  }
  std::string written() { return sbaWriteDebugImages(params, frame, planes, work); }

  std::filesystem::path before;
  SbaParams params;
  std::int16_t planes[3 * kSbaSamples] = {};
  SbaFrameStats work{};
};

TEST_F(SbaWriteDebugImagesTest, NothingUnlessTheParametersAskForIt) {
  const RecordingHandler handler;
  OrvInitImpl::setDebugHandler(&handler);
  params.writeDebugImages = 0;
  EXPECT_EQ(written(), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "work" / "dumps"));
}

TEST_F(SbaWriteDebugImagesTest, ThePlanesAndFlagsGoThroughTheHandlerUnderTheOrdersFolder) {
  const RecordingHandler handler;
  OrvInitImpl::setDebugHandler(&handler);
  // The returned name is joined with backslashes on every platform, while the directory itself is
  // made with real path levels, as the next check shows.
  EXPECT_EQ(written(), "dumps\\sba\\order001");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "work" / "dumps" / "sba" / "order001"));
  ASSERT_EQ(handler.log->size(), 2u);
  const Written &pax = (*handler.log)[0];
  // Compared as files on disk, since the handler may have been given the folder in another
  // spelling.
  EXPECT_TRUE(std::filesystem::equivalent(pax.directory, dir / "work" / "dumps" / "sba" / "order001"))
      << pax.directory;
  EXPECT_EQ(pax.name, "scene001-pax");
  EXPECT_EQ(pax.planes, 3);
  EXPECT_EQ(pax.rows, 24);
  EXPECT_EQ(pax.cols, 36);
  EXPECT_EQ(pax.samples, std::vector<short>(std::begin(planes), std::end(planes)));
  const Written &edge = (*handler.log)[1];
  EXPECT_EQ(edge.name, "scene001-edge");
  EXPECT_EQ(edge.planes, 1);
  EXPECT_EQ(edge.rows, 24);
  EXPECT_EQ(edge.cols, 36);
  // The class map is bytes but the handler takes shorts, so each flag must arrive widened, one per
  // sample. Sample 13 is 13 % 7 = 6.
  ASSERT_EQ(edge.samples.size(), static_cast<std::size_t>(kSbaSamples));
  EXPECT_EQ(edge.samples[0], 0);
  EXPECT_EQ(edge.samples[13], 6);
  EXPECT_EQ(edge.samples[863], 863 % 7);
}

TEST_F(SbaWriteDebugImagesTest, WithoutAHandlerANoteSaysHowToGetOne) {
  // The folder is made and its name returned even though no image can be written; the note takes
  // the images' place.
  EXPECT_EQ(written(), "dumps\\sba\\order001");
  std::ifstream note(dir / "work" / "dumps" / "sba" / "order001" / "scene001-WarningMessage.txt");
  ASSERT_TRUE(note.is_open());
  const std::string text((std::istreambuf_iterator<char>(note)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Application must OrvInitImpl::setDebugHandler() to get debug image output\n");
}

// The parameter file's default, ".", is the working folder itself.
TEST_F(SbaWriteDebugImagesTest, TheDefaultFolderIsTheWorkingFolder) {
  const RecordingHandler handler;
  OrvInitImpl::setDebugHandler(&handler);
  // Three spellings of the same folder, the empty one included, must give the same name. The log
  // is cleared each time so that the count of 2 belongs to one call.
  for (const char *folder : {".", "./", ""}) {
    std::strcpy(params.debugDir, folder);
    handler.log->clear();
    EXPECT_EQ(written(), std::string(".\\order001")) << folder;
    EXPECT_EQ(handler.log->size(), 2u) << folder;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "work" / "order001"));
}

TEST_F(SbaWriteDebugImagesTest, AFolderOutsideTheWorkingFolderGetsNothing) {
  const RecordingHandler handler;
  OrvInitImpl::setDebugHandler(&handler);
  // These cover a step up, a path that starts inside but climbs out, a root with either slash, and
  // a drive letter. The second shows that the whole path is weighed, not just its beginning.
  for (const char *folder : {"../escape", "dumps/../../escape", "/absolute", "\\absolute", "C:\\debug"}) {
    std::strcpy(params.debugDir, folder);
    EXPECT_EQ(written(), "") << folder;
  }
  EXPECT_TRUE(handler.log->empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "escape"));
  // The climbing path begins with dumps, so its absence shows that the folder is judged before any
  // directory is made.
  EXPECT_FALSE(std::filesystem::exists(dir / "work" / "dumps"));
}

}  // namespace sba_write_debug_images_test
