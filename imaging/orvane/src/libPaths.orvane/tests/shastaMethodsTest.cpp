// The tone-scale group's helpers: the tone settings of a context, the
// flare plane, Shasta's two images and the relabelling of a pack's last
// capability pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "OrvCapabilityParameterPack.h"
#include "OrvLut.h"
#include "OrvSamplePicture.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvInnermostMessage.h"
#include "pathUtils.h"
#include "pathWithSceneContext.h"
#include "shastaMethods.h"

// Exercises the tone helpers one at a time: the settings reader, the two image makers, the
// renaming of a pack's last part, and the run of a function under a borrowed scene context. The
// settings reader gives defaults for absent items and writes no output if one has the wrong size.
// The image makers hand their buffers to the caller, so the tests put them into a unique_ptr at
// once.
TEST(ToneStrategy, DefaultsAndStoredValues) {
  OrvSceneContextPtr context(new OrvSceneContext());
  // Each start value differs from the default expected below, so a default that was never written
  // would show.
  int strategy = 0, aggr = 0;
  bool recalculate = false, limit = false;
  OrvErrorPtr error;
  getToneStrategy(error, &context, &strategy, &aggr, &recalculate, &limit);
  ASSERT_TRUE(error == orvNoError);
  EXPECT_EQ(strategy, 2);
  EXPECT_EQ(aggr, 50);
  EXPECT_TRUE(recalculate);
  EXPECT_TRUE(limit);

  const std::int32_t three = 3, seventy = 70;
  const bool off = false;
  // The sizes passed must match what the reader expects, four bytes for the two numbers and one
  // for the flag. The recalculate setting is left out, so its default must still come back.
  context->insert("_OrvaneToneStrategy_", 4, &three, true);
  context->insert("_OrvaneToneAggrSetting_", 4, &seventy, true);
  context->insert("_OrvaneToneLimitLut_", 1, &off, true);
  getToneStrategy(error, &context, &strategy, &aggr, &recalculate, &limit);
  ASSERT_TRUE(error == orvNoError);
  EXPECT_EQ(strategy, 3);
  EXPECT_EQ(aggr, 70);
  EXPECT_TRUE(recalculate);
  EXPECT_FALSE(limit);

  // A value of another size: nothing written.
  context->insert("_OrvaneToneRecalculateLut_", 4, &three, true);
  // A usable strategy of 3 is still stored, so the -1 survives only if the reader writes nothing
  // until all items have been read.
  strategy = -1;
  getToneStrategy(error, &context, &strategy, &aggr, &recalculate, &limit);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_NE(std::string(error->getMessage()).find("getToneStrategy"), std::string::npos);
  EXPECT_EQ(strategy, -1);
}

TEST(FlarePlane, OneTwelveBitPlaneOfTheSourcesSize) {
  orv_testing::OrvSamplePicture source(24, 36);
  OrvImageData plane;
  OrvErrorPtr error;
  genFlarePlane(error, source.data, &plane);
  ASSERT_TRUE(error == orvNoError);
  // The plane's buffer now belongs to the caller and is released with delete[] when owned goes out
  // of scope, so plane.image must not be used after that.
  std::unique_ptr<orvPixel_t[]> owned(plane.image);
  EXPECT_EQ(plane.width, 24);
  EXPECT_EQ(plane.height, 36);
  EXPECT_EQ(plane.nBands, 1);
  EXPECT_EQ(plane.bitsPerPixel, 12);
  EXPECT_EQ(plane.layout, ORV_BAND_INTERLEAVED);
  EXPECT_EQ(plane.packing, ORV_SINGLE_16);
  EXPECT_EQ(plane.metric, ORV_METRIC_UNKNOWN);
  EXPECT_NE(plane.image, nullptr);
}

// The flare analysis reads the plane whole: its samples are 0, not what the
// memory held before (a block of the same size, freed just before, is
// what the allocator hands out next).
TEST(FlarePlane, ItsSamplesStartAtZero) {
  orv_testing::OrvSamplePicture source(24, 36);
  const std::size_t samples = 24 * 36;
  std::unique_ptr<orvPixel_t[]> used(new orvPixel_t[samples]);
  std::fill_n(used.get(), samples, orvPixel_t{0x5A5});
  used.reset();
  OrvImageData plane;
  OrvErrorPtr error;
  genFlarePlane(error, source.data, &plane);
  ASSERT_TRUE(error == orvNoError);
  std::unique_ptr<orvPixel_t[]> owned(plane.image);
  // One band of 24 x 36 gives 864 samples. This check is fatal because the count below would
  // otherwise run past a smaller buffer.
  ASSERT_EQ(plane.bufferSamples(), static_cast<std::int64_t>(samples));
  EXPECT_EQ(std::count(plane.image, plane.image + samples, orvPixel_t{0}), static_cast<std::ptrdiff_t>(samples));
}

TEST(ShastaImages, OwnCopiesThatOutliveTheGenerator) {
  orv_testing::OrvSamplePicture source(120, 80, ORV_BAND_INTERLEAVED);
  // The values rise from 1000 at the origin to 1000 + 119 + 158 + 600 = 1877 at x = 119, y = 79 in
  // band 2. A mean or a picked sample cannot leave that range, which the loop below relies on.
  source.fill([](std::int32_t x, std::int32_t y, std::int32_t b) { return 1000 + x + 2 * y + 300 * b; });
  OrvShastaParams params;
  OrvImageData a, b;
  OrvErrorPtr error;
  genShastaImages(error, source.data, params, &a, &b);
  ASSERT_TRUE(error == orvNoError) << orvInnermostMessage(error);
  std::unique_ptr<orvPixel_t[]> ownedA(a.image), ownedB(b.image);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_GT(a.width, 0);
  EXPECT_EQ(a.layout, ORV_BAND_INTERLEAVED);
  EXPECT_NE(a.image, source.data.image);
  // Block means and centre samples of a smooth ramp lie within its range.
  for (std::int64_t i = 0; i < a.bufferSamples(); ++i) {
    EXPECT_GE(a.image[i], 1000);
    EXPECT_LE(a.image[i], 1000 + 119 + 158 + 600);
  }

  orv_testing::OrvSamplePicture interleaved(120, 80, ORV_PIXEL_INTERLEAVED);
  // The first buffers belong to ownedA and ownedB, so passing a and b again does not lose them. A
  // pixel-interleaved source is refused with code 202.
  genShastaImages(error, interleaved.data, params, &a, &b);
  EXPECT_EQ(error->getCode(), 202u);
  EXPECT_EQ(orvInnermostMessage(error), "Couldn't create IemImage.");
}

TEST(ChangeLastLabel, RenamesOnlyALastPackOfTheOldName) {
  DroskSmartPtr<OrvParameterPack> pack;
  OrvErrorPtr error;
  opuInitParamPack(error, pack);
  // An empty pack has no last part, and the call succeeds without doing anything.
  changeLastLabel(error, pack, "color", "manualBalanceTwo");
  EXPECT_TRUE(error == orvNoError);

  const auto add = [&](const std::string &name) {
    OrvCapabilityParameterPackPtr part(new OrvCapabilityParameterPack(name));
    const short entry = 0;
    // Part and operand get the same name, because the renaming has to change both; names joins the
    // two so that one comparison checks them.
    part->addOperand(OrvOperandPtr(new OrvLut<short>(806, name, 1, &entry, 0)));
    ASSERT_TRUE(pack->addCapParamPack(part) == orvNoError);
  };
  const auto names = [&](std::int32_t i) {
    OrvCapabilityParameterPackPtr part;
    pack->getNthCapabilityParameterPack(i, part);
    OrvOperandPtr first;
    part->getNthOperand(0, first);
    return part->getName() + "/" + first->getName();
  };
  add("color");
  add("sba");
  // The last part is "sba", so nothing changes, although a "color" stands before it.
  changeLastLabel(error, pack, "color", "manualBalanceTwo");
  EXPECT_TRUE(error == orvNoError);
  EXPECT_EQ(names(0), "color/color");
  EXPECT_EQ(names(1), "sba/sba");
  add("color");
  changeLastLabel(error, pack, "color", "manualBalanceTwo");
  EXPECT_TRUE(error == orvNoError);
  // Now a "color" is last and is renamed, while the equally named part at index 0 keeps its name.
  EXPECT_EQ(names(2), "manualBalanceTwo/manualBalanceTwo");
  EXPECT_EQ(names(0), "color/color");
}

namespace shasta_methods_test {

class ReplacedContext : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  ReplacedContext() : OrvSceneOfOrderFixture("paths") {}
};

}  // namespace shasta_methods_test

using shasta_methods_test::ReplacedContext;

TEST_F(ReplacedContext, TheScenesOwnContextComesBackOnEveryExit) {
  OrvSceneContextPtr own;
  frame->getSceneContext(own);
  // The strategy goes into a copy, so the scene's own context is not changed by it. own and copy
  // are held for the whole test, so the addresses compared below stay distinct.
  OrvSceneContextPtr copy(new OrvSceneContext(*own));
  const std::int32_t one = 1;
  copy->insert("_OrvaneToneStrategy_", 4, &one, true);
  const auto installed = [&] {
    OrvSceneContextPtr now;
    frame->getSceneContext(now);
    return now.get();
  };
  struct Case {
    const char *what;
    int outcome;  // 0 success, 1 failure, 2 exception
  };
  // The three outcomes run on the same scene, so each also depends on the one before having put
  // the context back.
  for (const Case c : {Case{"success", 0}, Case{"failure", 1}, Case{"exception", 2}}) {
    SCOPED_TRACE(c.what);
    OrvSceneContext *seen = nullptr;
    OrvErrorPtr result = orvNoError;
    try {
      result = pathWithSceneContext(*frame, copy, [&]() -> OrvErrorPtr {
        // Notes which context the scene has while the function runs; it must be the copy, whatever
        // the outcome.
        seen = installed();
        if (c.outcome == 2) throw std::runtime_error("analysis threw");
        return c.outcome == 1 ? OrvError::create(5, "analysis", "failed on purpose", "here", 1) : orvNoError;
      });
    } catch (const std::runtime_error &) {
      // An exception that comes out of the call is turned into an error here, so that the same
      // checks serve all three outcomes. The scene's own context must be back by then, which means
      // it is restored while the stack unwinds.
      result = OrvError::create(6, "caught", "thrown", "here", 1);
    }
    EXPECT_EQ(seen, copy.get());
    EXPECT_EQ(installed(), own.get());
    EXPECT_EQ(result == orvNoError, c.outcome == 0);
    if (c.outcome == 1) {
      EXPECT_EQ(result->getCode(), 5u);
    }
  }
}
