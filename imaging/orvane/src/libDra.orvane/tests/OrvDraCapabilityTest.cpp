// The DRA facade: installing its parameter files, acquiring it per scene,
// analysing an image and the CNA stage's histograms, exporting and
// printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "OrvDraCapability.h"
#include "OrvLut.h"
#include "OrvSceneContext.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_dra_capability_test {

class OrvDraCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvDraCapabilityTest() : OrvSceneOfOrderFixture("dra") {}
  // A failed acquire is reported with its message but does not stop the test, since gtest's fatal
  // assertions need a function returning void. The pointer comes back as acquire left it, so a
  // test that depends on it can assert on it first.
  OrvDraCapabilityPtr acquired() {
    OrvDraCapabilityPtr capability;
    const OrvErrorPtr error = OrvDraCapability::acquire(frame, "dra", capability);
    EXPECT_TRUE(error == orvNoError) << messageOf(error);
    return capability;
  }
};

// Two files differ only in extension and both set paperMin, so 700 shows that the .dpi file was
// the one used; 800 would mean the .txt file was taken, and 860 that neither was.
TEST_F(OrvDraCapabilityTest, InitializeInstallsOnlyTheNamedDpiFiles) {
  install("orvane-dra-default-default.dpi", "paperMin = 700\n");
  install("orvane-dra-default-default.txt", "paperMin = 800\n");
  install("orvane-dra-a.b.dpi", "nothing\n");
  ASSERT_EQ(OrvDraCapability::initialize(), orvNoError);
  OrvDraParams record = OrvDraParams::cleared();
  ASSERT_EQ(acquired()->getParams(record), orvNoError);
  EXPECT_EQ(record.paperMin, 700);
}

TEST_F(OrvDraCapabilityTest, WithoutAFileTheDefaultRecordIsUsed) {
  ASSERT_EQ(OrvDraCapability::initialize(), orvNoError);
  const OrvDraCapabilityPtr capability = acquired();
  ASSERT_TRUE(capability);
  EXPECT_EQ(capability->getError(), orvNoError);
  OrvDraParams record = OrvDraParams::cleared();
  ASSERT_EQ(capability->getParams(record), orvNoError);
  EXPECT_EQ(record.paperMin, 860);
}

TEST_F(OrvDraCapabilityTest, AnInvalidFileFailsConstructionAndNothingIsRegistered) {
  install("orvane-dra-default-default.dpi", "lumWeighting = 0.3\nedgeWeighting = 0.6\n");
  testing::internal::CaptureStdout();
  // The weight pair 0.3 and 0.6 does not make initialize fail. The error appears when acquire
  // builds the capability, and the lookup afterwards still succeeds while handing back an empty
  // pointer.
  ASSERT_EQ(OrvDraCapability::initialize(), orvNoError);
  testing::internal::GetCapturedStdout();
  OrvDraCapabilityPtr capability;
  const OrvErrorPtr error = OrvDraCapability::acquire(frame, "dra", capability);
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(messageOf(error).find("Parameter #10 is invalid.") != std::string::npos, true) << messageOf(error);
  EXPECT_FALSE(capability);
  OrvCapabilityPtr found;
  ASSERT_EQ(frame->findCapability("dra", found), orvNoError);
  EXPECT_FALSE(found);
}

TEST_F(OrvDraCapabilityTest, EightThreadsAcquiringAtOnceGetOneObject) {
  ASSERT_EQ(OrvDraCapability::initialize(), orvNoError);
  // The vector gets its full size before any thread starts, so it never reallocates and each
  // thread writes a slot of its own without a lock. The slots are read only after the joins.
  std::vector<OrvDraCapabilityPtr> got(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] { OrvDraCapability::acquire(frame, "dra", got[i]); });
  for (std::thread &t : threads) t.join();
  OrvCapabilityPtr registered;
  ASSERT_EQ(frame->findCapability("dra", registered), orvNoError);
  for (const OrvDraCapabilityPtr &capability : got) EXPECT_EQ(capability.get(), registered.get());
}

TEST_F(OrvDraCapabilityTest, AnalyzeUsesTheScenesLightingAndExportsTheTable) {
  ASSERT_EQ(OrvDraCapability::initialize(), orvNoError);
  const OrvDraCapabilityPtr capability = acquired();
  OrvCapabilityParameterPackPtr pack;
  // Before an analysis there is no table to export, so exportPack has to return an error, while
  // print still works and shows the table as NULL.
  const OrvErrorPtr early = capability->exportPack(pack);
  ASSERT_NE(early, orvNoError);
  EXPECT_NE(messageOf(early).find("DRA analysis has not been performed."), std::string::npos);
  std::ostringstream before;
  capability->print(before);
  EXPECT_NE(before.str().find("  DraLut      = NULL\n#End OrvDraCapability\n"), std::string::npos) << before.str();

  // A wide image: half at 400, half at 3200 (with a sum past the table).
  std::vector<orvPixel_t> samples;
  // The 200 pixels carry three equal samples each, 600 in all, which matches the 20 by 10 image
  // with three bands. Pixel 150 alone holds 9000, beyond the last table index.
  for (int i = 0; i < 200; ++i)
    for (int k = 0; k < 3; ++k) samples.push_back(static_cast<orvPixel_t>(i < 100 ? 400 : (i == 150 ? 9000 : 3200)));
  OrvImageData image;
  image.width = 20, image.height = 10, image.nBands = 3, image.image = samples.data();
  const std::int16_t frontLit = 2;
  OrvSceneContextPtr sceneContext;
  ASSERT_EQ(frame->getSceneContext(sceneContext), orvNoError);
  // The lighting entry has to be in the scene context before analyze runs, because the comparison
  // table below is generated with lighting 2.
  ASSERT_EQ(sceneContext->insert("lighting", 2, &frontLit, true), orvNoError);
  ASSERT_EQ(capability->analyze(frame, image), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  OrvDraResults results{};
  ASSERT_EQ(capability->getResults(results), orvNoError);
  EXPECT_EQ(results.lumHist, nullptr) << "the histograms go unless the facade keeps data";
  ASSERT_NE(results.DraLut, nullptr);
  // Both default fixed points are 1550, so this entry maps to itself whatever the range and the
  // lighting are.
  EXPECT_EQ(results.DraLut[1550], 1550);
  // The same through the table generation with front-lit curves.
  OrvDraCapabilityImpl check(OrvDraParams::cleared());
  OrvErrorPtr error;
  check.allocateMemory(error, 4096, true, false);
  // The histogram that the image should produce, written by hand: 100 pixels at 400, 99 at 3200,
  // and the pixel of 9000 counted in the last bin, 4095.
  check.results.lumHist[400] = 100, check.results.lumHist[3200] = 99, check.results.lumHist[4095] = 1;
  check.generateLut(error, 2, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(results.DraLut[i], check.results.DraLut[i]) << i;

  ASSERT_EQ(capability->exportPack(pack), orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "dra");
  ASSERT_EQ(pack->getNumberOfOperands(), 3);
  const char *names[] = {"draFwdMat", "draLut", "draInvMat"};
  const std::int32_t types[] = {802, 806, 802};
  for (int k = 0; k < 3; ++k) {
    OrvOperandPtr operand;
    ASSERT_EQ(pack->getNthOperand(k, operand), orvNoError);
    EXPECT_EQ(operand->getName(), names[k]);
    EXPECT_EQ(operand->getType(), types[k]);
  }
  std::ostringstream after;
  capability->print(after);
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // printed text begins with the header.
  EXPECT_EQ(after.str().rfind("#Begin OrvDraCapability Version = 01.04\nOrvDraParams:\n", 0), 0u);
  EXPECT_NE(after.str().find("  effMin      = "), std::string::npos);
}

TEST_F(OrvDraCapabilityTest, AnalyzeDataComposesWithTheRemapTable) {
  ASSERT_EQ(OrvDraCapability::initialize(), orvNoError);
  const OrvDraCapabilityPtr capability = acquired();
  // With all three tables null the call must fail and leave the facade as if no analysis had run:
  // the flag stays false and no table is handed out.
  const OrvErrorPtr none = capability->analyzeData(frame, nullptr, nullptr, nullptr);
  ASSERT_NE(none, orvNoError);
  EXPECT_NE(messageOf(none).find("No analysis data was provided!."), std::string::npos);
  EXPECT_FALSE(capability->isAnalysisComplete);
  OrvDraResults empty{};
  capability->getResults(empty);
  EXPECT_EQ(empty.DraLut, nullptr);

  std::vector<std::int32_t> lum(4096, 0), edge(4096, 0);
  for (int i = 300; i < 3300; ++i) lum[i] = 3, edge[i] = 1;
  std::vector<std::int16_t> remap(4096);
  // The remap reverses the codes, so 0 goes to 4095 and 4095 to 0. A table that skipped the remap,
  // or applied it to the wrong side, would differ at the ends.
  for (int i = 0; i < 4096; ++i) remap[i] = static_cast<std::int16_t>(4095 - i);
  ASSERT_EQ(capability->analyzeData(frame, lum.data(), edge.data(), remap.data()), orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  OrvDraResults results{};
  capability->getResults(results);
  // Entry i is the generated table at remap[i]: the ends swap.
  OrvDraCapabilityImpl check(OrvDraParams::cleared());
  OrvErrorPtr error;
  check.allocateMemory(error, 4096, true, true);
  std::copy(lum.begin(), lum.end(), check.results.lumHist);
  std::copy(edge.begin(), edge.end(), check.results.edgeHist);
  // The same remap goes in here, but generateLut uses it for the histogram counts and does not
  // compose its table with it. The facade does that afterwards, hence the lookup through remap[i]
  // in the comparison.
  check.generateLut(error, 0, remap.data());
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(results.DraLut[i], check.results.DraLut[remap[i]]) << i;
}

// A table shorter than the exported 4096 entries is continued with its
// last entry (codes above maxValue do not occur; nothing is read past it).
TEST(OrvDraExport, AShortTableIsContinuedWithItsLastEntry) {
  OrvDraParams params = OrvDraParams::cleared();
  // Both fixed points and the paper range move down along with maxValue, since the default fixed
  // point of 1550 would lie beyond a table that ends at 1023.
  params.maxValue = 1023, params.lowFixedPoint = 300, params.highFixedPoint = 400;
  params.paperMin = 200, params.paperMax = 900;
  OrvDraCapabilityImpl impl(params);
  ASSERT_EQ(impl.getError(), orvNoError);
  OrvErrorPtr error;
  // One bin per code from 0 to maxValue, so 1023 needs 1024. The generated table therefore ends at
  // index 1023, the entry that the export repeats.
  ASSERT_EQ(impl.allocateMemory(error, 1024, true, false), orvNoError);
  for (int i = 100; i < 1000; ++i) impl.results.lumHist[i] = 3;
  impl.generateLut(error, 0, nullptr);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(impl.exportPack(pack), orvNoError);
  OrvOperandPtr operand;
  ASSERT_EQ(pack->getNthOperand(1, operand), orvNoError);
  // Operand 1 is the table, between the two matrices. The cast yields null if the operand has
  // another type, so the pointer is asserted before its count and data are read.
  const auto *lut = dynamic_cast<OrvLut<short> *>(operand.get());
  ASSERT_NE(lut, nullptr);
  ASSERT_EQ(lut->count, 4096);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(lut->data[i], impl.results.DraLut[i]) << i;
  for (int i = 1024; i < 4096; ++i) ASSERT_EQ(lut->data[i], impl.results.DraLut[1023]) << i;
}

}  // namespace orv_dra_capability_test
