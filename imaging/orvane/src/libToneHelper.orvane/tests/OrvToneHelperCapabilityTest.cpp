// The tone helper's capability: the analysis of a frame (flat, striped, too
// small), the analysis of two histograms, the tone tree's decisions and the
// Dei tree's value, the parameter check, the selection of the parameter
// file with its fallback, and the facade's print block.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "OrvFrameTableFixture.h"
#include "OrvToneHelperCapability.h"
#include "ToneHelperFrames.h"
#include "orvNoError.h"

namespace orv_tone_helper_capability_test {

using orv_frame_table_fixture::Frame;

// Length of every histogram and tone table built here. analyze takes them as bare pointers with no
// length, so a shorter vector would be read past its end.
constexpr std::int32_t kEntries = 4096;

// A null error gives "no error". Without a newline rfind returns npos, and npos + 1 wraps to 0, so
// the whole message comes back. With "a\nb" the result is "b".
std::string lastLine(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.rfind('\n') + 1);
}

using Frame3 = tone_helper_frames::GreyFrame;

// Columns in pairs of 800 and 2000: every pixel has exactly one neighbour
// of the other grey, so every inner Laplacian is +1200 or -1200.
Frame3 striped(std::int32_t width, std::int32_t height) {
  // Integer division makes the pairs: x = 0 and 1 give 800, 2 and 3 give 2000, 4 and 5 give 800
  // again. Rows are all alike, so a pixel differs from its neighbours only sideways.
  return Frame3(width, height, [](std::int32_t x, std::int32_t) { return (x / 2) % 2 == 0 ? 800 : 2000; });
}

// Entry v holds v + shift and is not clamped to 4095. A shift of 300 ends at 4395, which still
// fits in 16 bits.
std::vector<std::int16_t> shiftedLut(int shift) {
  std::vector<std::int16_t> lut(kEntries);
  for (int v = 0; v < kEntries; ++v) lut[static_cast<std::size_t>(v)] = static_cast<std::int16_t>(v + shift);
  return lut;
}

// A node's place in the vector is its node number, the one that branches and terminalNode refer
// to. Reordering the list therefore changes the tree.
OrvDecisionTree treeOf(const std::vector<OrvDecisionNode> &nodes) {
  OrvDecisionTree tree;
  tree.nodes = nodes;
  return tree;
}

// Only the last field counts in a terminal node. The two -1 branches lead nowhere, and the node
// check accepts them on a terminal.
OrvDecisionNode terminal(std::int32_t value) { return {OrvDecisionNode::kTerminal, 0.0f, -1, -1, value}; }

// LUM_WORK_TOTAL below 50 ends in node 1 (value 2), else node 2 (value 4);
// the Dei tree reads EXPOSURE against 0.4 (5 below, 7 otherwise).
OrvToneHelperParams paramsWithTrees() {
  OrvToneHelperParams params;
  // The four leaf values 2, 4, 5 and 7 are all different, so a test can tell from the value alone
  // which tree was walked and which way it went.
  params.DecisionTree = treeOf({{8, 50.0f, 1, 2, -1}, terminal(2), terminal(4)});
  params.DeiDecisionTree = treeOf({{30, 0.4f, 1, 2, -1}, terminal(5), terminal(7)});
  return params;
}

// The base fixture supplies the scenes, the parameter folders and the install folder. This class
// adds only the two shortcuts that the tests share.
class OrvToneHelperCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  // The 1 is the product code that the first row of the selection test's mapping matches.
  OrvScenePtr scene() { return frameOf(Frame{std::nullopt, std::int16_t{1}, std::nullopt}); }
  // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. The record
  // is returned even if the call failed, and its numbers do not follow later calls on the helper,
  // so fetch it again after each one.
  static OrvToneHelperResults resultsOf(OrvToneHelperCapability &helper) {
    OrvToneHelperResults results;
    EXPECT_TRUE(helper.getResults(results) == orvNoError);
    return results;
  }
};

}  // namespace orv_tone_helper_capability_test

using namespace orv_tone_helper_capability_test;

// With equal greys every Laplacian is 0, so no threshold finds an edge. The search gives up once
// it is below minEdgeThreshold, and the low decision is made without walking the main tree.
TEST_F(OrvToneHelperCapabilityTest, AFlatGreyFrameHasNoEdgesAndIsLow) {
  const OrvToneHelperParams params = paramsWithTrees();
  // With parameters handed in, no scene is needed, because no parameter file has to be selected.
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  ASSERT_TRUE(helper.getError() == orvNoError);
  const Frame3 grey(8, 6, [](std::int32_t, std::int32_t) { return 1000; });
  const std::vector<std::int16_t> lut = shiftedLut(300);
  const float exposure = 0.5f;
  const OrvErrorPtr error = helper.analyze(OrvScenePtr(), grey.record, &exposure, lut.data());
  ASSERT_TRUE(error == orvNoError) << lastLine(error);
  EXPECT_TRUE(helper.isAnalysisComplete);
  const OrvToneHelperResults r = resultsOf(helper);
  // pixelCnt covers the whole frame, 8 × 6 = 48, border included, whereas the histogram below
  // holds only the inner pixels.
  EXPECT_EQ(r.pixelCnt, 48);
  EXPECT_LT(r.threshold, params.minEdgeThreshold);
  // -1 tells that no terminal node was reached. Node numbers start at 0, so it cannot be mistaken
  // for one.
  EXPECT_EQ(r.terminalNode, -1);
  EXPECT_EQ(r.aggressiveness, ORV_LOW_TONE_AGGRESSIVENESS);
  EXPECT_EQ(r.triageResult, ORV_TONE_TRIAGE_NO_FD_EQUIVALENT);
  EXPECT_EQ(r.expLevel, 0.5f);
  // Only the 6 × 4 inner pixels are counted; none is an edge.
  ASSERT_NE(r.LuminanceHist, nullptr);
  EXPECT_EQ(r.LuminanceHist[1000], 24);
  for (int v = 0; v < kEntries; ++v) ASSERT_EQ(r.EdgeHist[v], 0) << v;
  // The table is reported as it was passed in: 1000 + 300.
  EXPECT_EQ(r.ToneLut[1000], 1300);
  // No metrics are computed.
  EXPECT_EQ(r.lumData.pixelCnt, 0);
  EXPECT_EQ(r.lumData.workTotal, 0.0f);
  EXPECT_EQ(r.edgeData.average, 0.0f);
  // Outside diagnostics mode the work buffers are gone.
  EXPECT_EQ(r.neutralPlane, nullptr);
  EXPECT_EQ(r.laplacianPlane, nullptr);
  EXPECT_EQ(r.edgeMagnitudeHist, nullptr);
  // The Dei tree is walked over the analysis's exposure.
  float dei = -1.0f;
  ASSERT_TRUE(helper.getDeiValue(dei) == orvNoError);
  // 0.5 is not below 0.4, so the walk goes to node 2 with value 7. It works although the main tree
  // was skipped, since a frame without edges still counts as a completed analysis.
  EXPECT_EQ(dei, 7.0f);
  // The Dei node is filled in by getDeiValue, not by analyze, so the record fetched earlier cannot
  // show it.
  EXPECT_EQ(resultsOf(helper).terminalNodeDei, 2);
}

// Follows a frame through the whole path: Laplacians, threshold search, the two histograms, their
// metrics and the tree. Since every inner pixel is an edge, both histograms are equal and must
// give the same metrics.
TEST_F(OrvToneHelperCapabilityTest, AStripedFrameFindsItsEdgesAndWalksTheTree) {
  const OrvToneHelperParams params = paramsWithTrees();
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  // Must be set before analyze, which otherwise drops the planes examined at the end of this test.
  helper.isDiagnosticsEnabled = true;
  const Frame3 frame = striped(20, 12);
  const std::vector<std::int16_t> lut = shiftedLut(100);
  const OrvErrorPtr error = helper.analyze(OrvScenePtr(), frame.record, nullptr, lut.data());
  ASSERT_TRUE(error == orvNoError) << lastLine(error);
  const OrvToneHelperResults r = resultsOf(helper);
  EXPECT_EQ(r.pixelCnt, 240);
  EXPECT_EQ(r.expLevel, 0.0f);
  // The knee lies just below the Laplacians' spike at 1200, so the first
  // threshold finds no edge; the passes lower it until it is below 1200.
  EXPECT_LT(r.threshold, 1200);
  // The bound works out at 1137.8, so 1138 to 1199 pass. A search that went on lowering after it
  // had found its edges, say to 1100, would fail here.
  EXPECT_GT(r.threshold, 1200 * 0.949 - 1);
  // 18 × 10 inner pixels, 9 columns of each grey; all are edge pixels.
  const std::int32_t inner = 180;
  EXPECT_EQ(r.LuminanceHist[800], inner / 2);
  EXPECT_EQ(r.LuminanceHist[2000], inner / 2);
  EXPECT_EQ(r.EdgeHist[800], inner / 2);
  EXPECT_EQ(r.EdgeHist[2000], inner / 2);
  for (const OrvToneHelperMetrics &m : {r.lumData, r.edgeData}) {
    EXPECT_EQ(m.pixelCnt, inner);
    // The average is (800 + 2000) / 2 = 1400, and both greys lie 600 away from it.
    EXPECT_FLOAT_EQ(m.average, 1400.0f);
    EXPECT_FLOAT_EQ(m.avgDev, 600.0f);
    // 800 lies in the low range, 2000 in the high one: each moves 100.
    EXPECT_FLOAT_EQ(m.workLow, 50.0f);
    EXPECT_EQ(m.workMidLow, 0.0f);
    EXPECT_EQ(m.workMidHigh, 0.0f);
    EXPECT_FLOAT_EQ(m.workHigh, 50.0f);
    EXPECT_FLOAT_EQ(m.workSumLow, 50.0f);
    EXPECT_FLOAT_EQ(m.workSumHigh, 50.0f);
    EXPECT_FLOAT_EQ(m.workTotal, 100.0f);
    // Every count moves to another bin.
    EXPECT_FLOAT_EQ(m.distance, 2.0f);
    // Here 1 stands for no common bin at all, so a high value means little overlap, not much.
    EXPECT_FLOAT_EQ(m.intersection, 1.0f);
    EXPECT_EQ(m.skew, 0.0f);
  }
  // A total work of 100 is not below 50: node 2, value 4.
  EXPECT_EQ(r.terminalNode, 2);
  EXPECT_EQ(r.aggressiveness, ORV_HIGH_TONE_AGGRESSIVENESS);
  EXPECT_EQ(r.triageResult, ORV_TONE_TRIAGE_FD);
  // Diagnostics mode keeps the work buffers: the Laplacians of the inner
  // pixels, row after row.
  ASSERT_NE(r.laplacianPlane, nullptr);
  EXPECT_EQ(r.laplacianPlane[0], 1200);   // (1, 1) is 800 beside 2000 at (2, 1)
  EXPECT_EQ(r.laplacianPlane[1], -1200);  // (2, 1) is 2000 beside 800 at (1, 1)
  // Unlike the Laplacian plane, this plane includes the border: index 21 is row 1, column 1 of a
  // frame 20 wide.
  EXPECT_EQ(r.neutralPlane[21], 800);
  // The 90 edges at 2000 are counted at 2000 + 100 after the remapping.
  EXPECT_EQ(r.edgeMagnitudeHist[2100], inner / 2);  // now the edges remapped through the table
}

// A good analysis comes first so that the helper holds buffers and results. Each failure must then
// clear them, rather than merely find nothing there.
TEST_F(OrvToneHelperCapabilityTest, FramesTooSmallOrMalformedFailAndLeaveNoBuffers) {
  const OrvToneHelperParams params = paramsWithTrees();
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  const std::vector<std::int16_t> lut = shiftedLut(0);
  const Frame3 good = striped(8, 8);
  ASSERT_TRUE(helper.analyze(OrvScenePtr(), good.record, nullptr, lut.data()) == orvNoError);
  ASSERT_TRUE(helper.isAnalysisComplete);

  // Two columns are both border, which leaves no inner pixel to filter.
  const Frame3 narrow = striped(2, 8);
  Frame3 oneBand = striped(8, 8);
  oneBand.record.nBands = 1;
  Frame3 empty = striped(8, 8);
  empty.record.image = nullptr;
  // Sizes no frame has: more pixels than a 32-bit count holds, or a
  // negative width. Neither reads a sample.
  Frame3 huge = striped(8, 8);
  // 70000 × 70000 is 4,900,000,000, above the 2,147,483,647 that a signed 32-bit count can hold.
  // The buffer behind it is still the 8 × 8 one, so the size has to be refused before any pixel is
  // read.
  huge.record.width = huge.record.height = 70000;
  Frame3 negative = striped(8, 8);
  negative.record.width = -8;
  struct Case {
    // Only a reference is kept, so the frames above must outlive the loop.
    const OrvImageData &image;
    const char *message;
  };
  for (const Case &c : {Case{narrow.record, "Rectangle is invalid."},
                        Case{oneBand.record, "Source image must have 3 bands."},
                        Case{empty.record, "Image buffer is empty."},
                        Case{huge.record, "OrvToneHelperCapabilityImpl::allocateMemory: Failed in 'new'."},
                        Case{negative.record, "Destination image buffer is empty."}}) {
    // The same helper serves all cases, so each one also shows that a failed call does not block
    // the next.
    const OrvErrorPtr error = helper.analyze(OrvScenePtr(), c.image, nullptr, lut.data());
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_NE(std::string(error->getMessage()).find(c.message), std::string::npos) << error->getMessage();
    EXPECT_FALSE(helper.isAnalysisComplete);
    const OrvToneHelperResults r = resultsOf(helper);
    EXPECT_EQ(r.LuminanceHist, nullptr);
    EXPECT_EQ(r.ToneLut, nullptr);
    EXPECT_EQ(r.neutralPlane, nullptr);
  }
  // No table at all is refused before anything is touched.
  const OrvErrorPtr noLut = helper.analyze(OrvScenePtr(), good.record, nullptr, nullptr);
  ASSERT_FALSE(noLut == orvNoError);
  EXPECT_EQ(noLut->getCode(), 105u);
  // A failed analysis gives no Dei value.
  float dei = -1.0f;
  // The call itself succeeds and overwrites the -1 with 0. A caller must look at
  // isAnalysisComplete to tell this 0 from a tree's value.
  ASSERT_TRUE(helper.getDeiValue(dei) == orvNoError);
  EXPECT_EQ(dei, 0.0f);
}

// Without a frame there is no edge search, so pixelCnt and threshold stay 0, and the pixel counts
// of the metrics come from summing the histograms.
TEST_F(OrvToneHelperCapabilityTest, TheHistogramFormWalksTheTreeOverGivenHistograms) {
  const OrvToneHelperParams params = paramsWithTrees();
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  std::vector<std::int32_t> luminance(kEntries, 0), edges(kEntries, 0);
  // Grey 1000 lies in the low range and 1300 in the mid-low one. The average is (3 × 1000 + 1300)
  // / 4 = 1075.
  luminance[1000] = 3;
  luminance[1300] = 1;
  edges[1300] = 2;
  const std::vector<std::int16_t> lut = shiftedLut(20);
  const float exposure = 0.25f;
  const OrvErrorPtr error = helper.analyze(OrvScenePtr(), luminance.data(), edges.data(), &exposure, lut.data());
  ASSERT_TRUE(error == orvNoError) << lastLine(error);
  const OrvToneHelperResults r = resultsOf(helper);
  EXPECT_EQ(r.pixelCnt, 0);
  EXPECT_EQ(r.threshold, 0);
  EXPECT_EQ(r.lumData.pixelCnt, 4);
  EXPECT_FLOAT_EQ(r.lumData.average, 1075.0f);
  EXPECT_FLOAT_EQ(r.lumData.workLow, 15.0f);  // 3 × 20 of the 4 range pixels
  // The single pixel at 1300 moves 20, shared over the 4 range pixels: 20 / 4 = 5.
  EXPECT_FLOAT_EQ(r.lumData.workMidLow, 5.0f);
  EXPECT_FLOAT_EQ(r.lumData.workTotal, 20.0f);
  EXPECT_EQ(r.edgeData.pixelCnt, 2);
  // Edges are divided by their own count, not by the luminance pixels: 2 × 20 / 2 = 20.
  EXPECT_FLOAT_EQ(r.edgeData.workMidLow, 20.0f);
  // A total work of 20 is below 50: node 1, value 2.
  EXPECT_EQ(r.terminalNode, 1);
  EXPECT_EQ(r.aggressiveness, ORV_LOW_TONE_AGGRESSIVENESS);
  EXPECT_EQ(r.triageResult, ORV_TONE_TRIAGE_NO_FD_EQUIVALENT);
  float dei = 0.0f;
  ASSERT_TRUE(helper.getDeiValue(dei) == orvNoError);
  EXPECT_EQ(dei, 5.0f);  // exposure 0.25 is below 0.4
  // The histogram form needs both histograms.
  EXPECT_FALSE(helper.analyze(OrvScenePtr(), luminance.data(), nullptr, nullptr, lut.data()) == orvNoError);
}

// Values up to 2 give low aggressiveness and values from 3 on give high. The triage result is
// capped at 3, so 9 becomes 3, while a negative value passes through unchanged and prints as an
// error.
TEST_F(OrvToneHelperCapabilityTest, TerminalValuesGiveTheDecisions) {
  struct Case {
    std::int32_t value;
    OrvToneAggressiveness aggressiveness;
    std::int32_t triage;
    const char *printed;
  };
  std::vector<std::int32_t> histogram(kEntries, 0);
  histogram[2000] = 1;
  const std::vector<std::int16_t> lut = shiftedLut(0);
  for (const Case &c : {Case{0, ORV_LOW_TONE_AGGRESSIVENESS, 0, "ORV_TONE_TRIAGE_NO_FD_TIMING"},
                        Case{1, ORV_LOW_TONE_AGGRESSIVENESS, 1, "ORV_TONE_TRIAGE_NO_FD_QUALITY"},
                        Case{2, ORV_LOW_TONE_AGGRESSIVENESS, 2, "ORV_TONE_TRIAGE_NO_FD_EQUIVALENT"},
                        Case{3, ORV_HIGH_TONE_AGGRESSIVENESS, 3, "ORV_TONE_TRIAGE_FD"},
                        Case{9, ORV_HIGH_TONE_AGGRESSIVENESS, 3, "ORV_TONE_TRIAGE_FD"},
                        Case{-1, ORV_LOW_TONE_AGGRESSIVENESS, -1, "ERROR!"}}) {
    OrvToneHelperParams params;
    // The root is itself the terminal node, so the value is reached whatever the histogram holds.
    params.DecisionTree = treeOf({terminal(c.value)});
    OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
    ASSERT_TRUE(helper.analyze(OrvScenePtr(), histogram.data(), histogram.data(), nullptr, lut.data()) ==
                orvNoError);
    const OrvToneHelperResults r = resultsOf(helper);
    EXPECT_EQ(r.aggressiveness, c.aggressiveness) << c.value;
    EXPECT_EQ(r.triageResult, c.triage) << c.value;
    std::ostringstream dump;
    dump << r;
    EXPECT_NE(dump.str().find(std::string("  triageResult = ") + c.printed + "\n"), std::string::npos) << c.value;
  }
}

// A bad tree does not stop construction. The main tree is checked when analyze comes to walk it,
// the Dei tree only in getDeiValue.
TEST_F(OrvToneHelperCapabilityTest, TreesAreCheckedBeforeEachWalk) {
  std::vector<std::int32_t> histogram(kEntries, 0);
  const std::vector<std::int16_t> lut = shiftedLut(0);
  OrvToneHelperParams noTree;
  OrvToneHelperCapability withoutTree(OrvScenePtr(), "toneHelper", &noTree);
  OrvErrorPtr error = withoutTree.analyze(OrvScenePtr(), histogram.data(), histogram.data(), nullptr, lut.data());
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_EQ(lastLine(error), "Function: OrvToneHelperParams::verifyDecisionTree: A NULL decision tree is invalid.");
  EXPECT_FALSE(withoutTree.isAnalysisComplete);
  // The histograms stay after a failed walk.
  EXPECT_NE(resultsOf(withoutTree).LuminanceHist, nullptr);

  OrvToneHelperParams badDei = paramsWithTrees();
  // Node 0 names itself as its lessEqualGoto, so a walk taking that branch would never end. The
  // check must refuse the node before the walk starts.
  badDei.DeiDecisionTree = treeOf({{8, 1.0f, 0, 1, -1}, terminal(1)});
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &badDei);
  // Succeeds despite the bad Dei tree, because analyze walks only the main one.
  ASSERT_TRUE(helper.analyze(OrvScenePtr(), histogram.data(), histogram.data(), nullptr, lut.data()) == orvNoError);
  float dei = 3.0f;
  error = helper.getDeiValue(dei);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(lastLine(error), "Function: OrvToneHelperParams::checkDecisionNode: In node number 0, the lessEqualGoto "
                             "value (0) is out of range.");
  // Node 1 is terminal and passes with both branches at -1: branch ranges matter only for nodes
  // that branch.
  EXPECT_EQ(OrvToneHelperParams::checkDecisionNode(1, badDei.DeiDecisionTree), orvNoError);
}

// The field number in the message is the only clue to what was wrong, so each case spoils a single
// field, just outside one of its bounds for most of them.
TEST_F(OrvToneHelperCapabilityTest, EachFieldOutOfItsRangeIsNamed) {
  struct Case {
    // A plain function pointer, which a lambda converts to only as long as it captures nothing.
    void (*set)(OrvToneHelperParams &);
    std::int32_t field;
  };
  const Case cases[] = {
      {[](OrvToneHelperParams &p) { p.maxValue = -1; }, 1},
      {[](OrvToneHelperParams &p) { p.thresholdMultiplier = 0.99f; }, 2},
      {[](OrvToneHelperParams &p) { p.thresholdMultiplier = 2.01f; }, 2},
      {[](OrvToneHelperParams &p) { p.thresholdReductionFactor = 0.49f; }, 3},
      {[](OrvToneHelperParams &p) { p.thresholdReductionFactor = 0.9991f; }, 3},
      {[](OrvToneHelperParams &p) { p.minEdgeThreshold = -1; }, 4},
      {[](OrvToneHelperParams &p) { p.minEdgeRatio = 1.01f; }, 5},
      {[](OrvToneHelperParams &p) { p.smoothingSizeFactor = 0.5f; }, 6},
      {[](OrvToneHelperParams &p) { p.smoothingSigma = 51.0f; }, 7},
      // The bounds themselves and values that are not numbers pass.
      {[](OrvToneHelperParams &p) {
         p.thresholdMultiplier = 2.0f;
         p.thresholdReductionFactor = 0.999f;
         p.minEdgeRatio = 0.0f;
         p.smoothingSizeFactor = 10.0f;
         p.smoothingSigma = 50.0f;
       },
       0},
      {[](OrvToneHelperParams &p) { p.smoothingSigma = std::numeric_limits<float>::quiet_NaN(); }, 0},
  };
  for (const Case &c : cases) {
    // Starts from the defaults each time, so that no earlier case's value can cause the error.
    OrvToneHelperParams params;
    c.set(params);
    OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
    const OrvErrorPtr status = helper.getError();
    // Field 0 marks the sets that must be accepted. Every ordered comparison with NaN is false, so
    // a check asking whether a value is below or above its bounds lets NaN through. Rewriting it
    // as "not within the bounds" would refuse NaN and break that case.
    if (c.field == 0) {
      EXPECT_TRUE(status == orvNoError) << lastLine(status);
      continue;
    }
    ASSERT_FALSE(status == orvNoError) << c.field;
    EXPECT_EQ(status->getCode(), 105u);
    EXPECT_EQ(lastLine(status), "Function: OrvToneHelperCapabilityImpl::OrvToneHelperCapabilityImpl: Bad field(#" +
                                    std::to_string(c.field) + ") in OrvToneHelperParams structure!");
  }
  // The analysis checks again, under its own name.
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", nullptr);
  auto *impl = static_cast<OrvToneHelperCapabilityImpl *>(helper.impl);
  // Written straight into the implementation, because the constructor would already refuse 0.5.
  // This is how the second check, the one in analyze, can be reached; only the function name in
  // the message tells the two apart.
  impl->m_params.smoothingSigma = 0.5f;
  std::vector<std::int32_t> histogram(kEntries, 0);
  const std::vector<std::int16_t> lut = shiftedLut(0);
  const OrvErrorPtr error = helper.analyze(OrvScenePtr(), histogram.data(), histogram.data(), nullptr, lut.data());
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(lastLine(error), "Function: OrvToneHelperCapabilityImpl::analyze: Bad field(#7) in OrvToneHelperParams "
                             "structure!");
}

// Both smoothing fields stand at their upper bounds, which gives the longest kernel the check
// allows, far longer than the frame is wide.
TEST_F(OrvToneHelperCapabilityTest, TheWidestSmoothingAnalysesAFrame) {
  OrvToneHelperParams params = paramsWithTrees();
  params.smoothingSigma = 50.0f;
  params.smoothingSizeFactor = 10.0f;
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  helper.isDiagnosticsEnabled = true;
  const Frame3 frame = striped(12, 12);
  const std::vector<std::int16_t> lut = shiftedLut(0);
  ASSERT_TRUE(helper.analyze(OrvScenePtr(), frame.record, nullptr, lut.data()) == orvNoError);
  // A half-width of 500 bins: 1001 taps.
  const OrvToneHelperResults r = resultsOf(helper);
  ASSERT_NE(r.gaussianKernel, nullptr);
  // The centre tap is the peak of the normal density, 1 / (sigma × sqrt(2 × pi)), about 0.00798
  // for a sigma of 50.
  EXPECT_FLOAT_EQ(r.gaussianKernel[500], static_cast<float>(0.3989423241103187 / 50.0));
  // The outermost tap lies 500 / 50 = 10 sigmas out. Its factor exp(-50) brings it to about
  // 1.5e-24, tiny but still well within float range, so it must not turn into 0.
  EXPECT_GT(r.gaussianKernel[0], 0.0f);
}

// The order matters: the first acquire has to come before initialize, which makes the folder
// written here available for selection. The three files give different minEdgeThreshold results, 4
// for the defaults, 6 for the default file and 9 for the mapped one, so the number shows which
// source was used.
TEST_F(OrvToneHelperCapabilityTest, SelectionTakesTheMappedFileOrFallsBackWithAWarning) {
  write("tonehelper", "tonehelper-default.dpi", "key = tonehelper-default\nminEdgeThreshold = 6\n");
  write("tonehelper", "tonehelper-film1.dpi", "minEdgeThreshold = 9\nsmoothingSigma = 12\n");
  // The rows name their target in two ways, with the .dpi ending and without it, and both must be
  // resolved.
  write("tonehelper", "tonehelper.map",
        "key = tonehelper.map\nmapping\nproductCode i16\n1 tonehelper-film1.dpi\nany tonehelper-default\n");

  // Before the folder is installed no file can be selected: the defaults,
  // and a warning says so.
  testing::internal::CaptureStdout();
  DroskSmartPtr<OrvToneHelperCapability> early;
  const OrvErrorPtr earlyError = OrvToneHelperCapability::acquire(scene(), "toneHelper", early);
  // Ends the capture before the first ASSERT, so a failure there cannot return with standard
  // output still redirected.
  const std::string warning = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(earlyError == orvNoError) << lastLine(earlyError);
  OrvToneHelperParams params;
  early->getParams(params);
  EXPECT_EQ(params.minEdgeThreshold, 4);
  // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
  // warning is left open.
  EXPECT_EQ(warning.rfind("Warning: the tone helper found no parameter file for the scene and uses its defaults", 0),
            0u)
      << warning;

  ASSERT_TRUE(OrvToneHelperCapability::initialize() == orvNoError);
  const OrvScenePtr film1 = scene();
  DroskSmartPtr<OrvToneHelperCapability> helper;
  ASSERT_TRUE(OrvToneHelperCapability::acquire(film1, "toneHelper", helper) == orvNoError);
  helper->getParams(params);
  EXPECT_EQ(params.minEdgeThreshold, 9);
  EXPECT_EQ(params.smoothingSigma, 12.0f);
  EXPECT_EQ(params.key, "");  // the assignment does not carry the texts
  DroskSmartPtr<OrvToneHelperCapability> again;
  ASSERT_TRUE(OrvToneHelperCapability::acquire(film1, "toneHelper", again) == orvNoError);
  // The helper is shared per scene and name: a second acquire hands out the same object instead of
  // selecting again.
  EXPECT_EQ(again.get(), helper.get());

  // No row names code 5, so the "any" row applies and the default file's 6 is expected below.
  const OrvScenePtr other = frameOf(Frame{std::nullopt, std::int16_t{5}, std::nullopt});
  DroskSmartPtr<OrvToneHelperCapability> otherHelper;
  ASSERT_TRUE(OrvToneHelperCapability::acquire(other, "toneHelper", otherHelper) == orvNoError);
  otherHelper->getParams(params);
  EXPECT_EQ(params.minEdgeThreshold, 6);

  // A scene outside any order cannot select: the facade is not handed out.
  const OrvScenePtr loose(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  DroskSmartPtr<OrvToneHelperCapability> refused;
  // A missing parameter file is only worth a warning, but a scene without an order is an error,
  // and the pointer stays null.
  const OrvErrorPtr error = OrvToneHelperCapability::acquire(loose, "toneHelper", refused);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(lastLine(error),
            "Function: OrvToneHelperCapabilityImpl::OrvToneHelperCapabilityImpl: Scene does not belong to an order.");
  EXPECT_TRUE(refused.isNull());
}

TEST_F(OrvToneHelperCapabilityTest, InitializeNeedsAnInstallFolder) {
  // Emptied in place, so it has to happen before initialize reads it.
  orvInstallFolder().clear();
  const OrvErrorPtr error = OrvToneHelperCapability::initialize();
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 8u);
  EXPECT_EQ(lastLine(error), "Function: OrvToneHelperCapability::initialize: Can't find install directory!");
}

TEST_F(OrvToneHelperCapabilityTest, TheShippedFolderInstallsAndDecides) {
  // Without the recursive option only the files directly in the folder are copied, not subfolders.
  // The parent dataPathItems must already exist, since copy creates just the last directory.
  std::filesystem::copy(KORVEL_SHIPPED_TONE_HELPER_FOLDER, dir / "install" / "dataPathItems" / "tonehelper");
  testing::internal::CaptureStdout();
  const OrvErrorPtr installed = OrvToneHelperCapability::initialize();
  const OrvScenePtr frame = scene();
  DroskSmartPtr<OrvToneHelperCapability> helper;
  const OrvErrorPtr acquired = OrvToneHelperCapability::acquire(frame, "toneHelper", helper);
  // Empty output shows that a file was selected, as the fallback to the defaults would have
  // printed its warning.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(installed == orvNoError) << lastLine(installed);
  ASSERT_TRUE(acquired == orvNoError) << lastLine(acquired);
  OrvToneHelperParams params;
  helper->getParams(params);
  EXPECT_EQ(params.nDecisionTreeNodes(), 5);
  EXPECT_EQ(params.nDecisionTreeNodesDei(), 3);
  // A table that lifts every tone by 100 moves the frame and its edges by
  // 100 on average: the correction may act, but gently.
  const Frame3 stripes = striped(20, 12);
  const std::vector<std::int16_t> lift = shiftedLut(100);
  ASSERT_TRUE(helper->analyze(frame, stripes.record, nullptr, lift.data()) == orvNoError);
  OrvToneHelperResults r;
  helper->getResults(r);
  // Node 4 is the last of the five nodes, and its low, NO_FD_QUALITY outcome matches a terminal
  // value of 1.
  EXPECT_EQ(r.terminalNode, 4);
  EXPECT_EQ(r.aggressiveness, ORV_LOW_TONE_AGGRESSIVENESS);
  EXPECT_EQ(r.triageResult, ORV_TONE_TRIAGE_NO_FD_QUALITY);
  float dei = 0.0f;
  ASSERT_TRUE(helper->getDeiValue(dei) == orvNoError);
  EXPECT_EQ(dei, 1.0f);
  // One of 10 changes little: no correction needed.
  const std::vector<std::int16_t> nudge = shiftedLut(10);
  // Runs on the same helper, so the second analysis must replace the first one's results and its
  // Dei value, which drops from 1 to 0.
  ASSERT_TRUE(helper->analyze(frame, stripes.record, nullptr, nudge.data()) == orvNoError);
  helper->getResults(r);
  EXPECT_EQ(r.triageResult, ORV_TONE_TRIAGE_NO_FD_EQUIVALENT);
  ASSERT_TRUE(helper->getDeiValue(dei) == orvNoError);
  EXPECT_EQ(dei, 0.0f);
}

// Only the start and the end of the block are compared; the metrics between them are not pinned
// here.
TEST_F(OrvToneHelperCapabilityTest, PrintBlockAndItsErrorLine) {
  const OrvToneHelperParams params = paramsWithTrees();
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  std::ostringstream printed;
  helper.print(printed);
  const std::string text = printed.str();
  // The parameters' own dump (its text is the parameter file's test's),
  // then the results; before any analysis the implementation's record is
  // all zero.
  std::ostringstream paramsDump;
  // Printed by the same operator that the block uses, so a new parameter does not break this test.
  paramsDump << params;
  const std::string head =
      "#Begin OrvToneHelperCapability Version = 04.00\n" + paramsDump.str() +
      "\n"
      "OrvToneHelperResults\n"
      "  pixelCnt = 0\n"
      "  threshold = 0\n"
      "  LuminanceHist = NULL\n"
      "  EdgeHist = NULL\n"
      "  ToneLut = NULL\n"
      "  lumData:\n"
      "    pixelCnt = 0\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail =
      "    kurtosis = 0\n"
      "  expLevel = 0\n"
      "  terminalNode = 0\n"
      "  terminalNodeDei = 0\n"
      "  aggressiveness = ORV_NO_TONE_AGGRESSIVENESS\n"
      "  triageResult = ORV_TONE_TRIAGE_NO_FD_TIMING\n"
      "\n"
      "#End OrvToneHelperCapability\n";
  // Without this guard a text shorter than the tail would make the unsigned subtraction wrap, and
  // substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // Without its implementation the records cannot be read: the block ends
  // after "Error!".
  delete helper.impl;
  // Must be nulled after the delete: print and exportPack still run on this facade, and a dangling
  // pointer would look like a live implementation.
  helper.impl = nullptr;
  std::ostringstream broken;
  helper.print(broken);
  EXPECT_EQ(broken.str(), "#Begin OrvToneHelperCapability Version = 04.00\nError!\n");
  OrvCapabilityParameterPackPtr pack;
  // Exporting without an implementation counts as success and yields no pack, so callers have to
  // test the pack and not only the error.
  EXPECT_TRUE(helper.exportPack(pack) == orvNoError);
  EXPECT_TRUE(pack.isNull());
}

TEST_F(OrvToneHelperCapabilityTest, AnalysedResultsPrintTheirTables) {
  const OrvToneHelperParams params = paramsWithTrees();
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  std::vector<std::int32_t> histogram(kEntries, 0);
  // Tables print eight entries to a row, so bin 9 appears as the second number of the second row.
  histogram[9] = 12;
  const std::vector<std::int16_t> lut = shiftedLut(0);
  ASSERT_TRUE(helper.analyze(OrvScenePtr(), histogram.data(), histogram.data(), nullptr, lut.data()) == orvNoError);
  std::ostringstream dump;
  dump << resultsOf(helper);
  const std::string text = dump.str();
  EXPECT_NE(text.find("  LuminanceHist = \n   0    0    0    0    0    0    0    0 \n   0   12    0    0 "),
            std::string::npos);
  EXPECT_NE(text.find("  ToneLut = \n   0    1    2    3    4    5    6    7 \n   8 "), std::string::npos);
  // 4096 entries fill exactly 512 rows, so the last one ends at 4095 and the next heading follows
  // with no blank line between.
  EXPECT_NE(text.find("4095 \n  lumData:\n"), std::string::npos);
}

TEST_F(OrvToneHelperCapabilityTest, FewerThanFiveInnerPixelsStopAtTheKneeThreshold) {
  // One inner pixel: minEdges rounds to 0, so the first pass stops with the
  // threshold drawn from the knee, and the tree is walked.
  const OrvToneHelperParams params = paramsWithTrees();
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  const Frame3 tiny(3, 3, [](std::int32_t, std::int32_t) { return 1000; });
  const std::vector<std::int16_t> lut = shiftedLut(0);
  ASSERT_TRUE(helper.analyze(OrvScenePtr(), tiny.record, nullptr, lut.data()) == orvNoError);
  const OrvToneHelperResults r = resultsOf(helper);
  // The flat 8 × 6 frame ends below this minimum and skips the tree. Here zero edges are already
  // enough, so the search stops before lowering anything.
  EXPECT_GE(r.threshold, params.minEdgeThreshold);
  EXPECT_EQ(r.lumData.pixelCnt, 1);
  // No edges at all is valid input for the metrics, and the tree is walked all the same.
  EXPECT_EQ(r.edgeData.pixelCnt, 0);
  EXPECT_EQ(r.terminalNode, 1);  // no work: below 50
}

TEST_F(OrvToneHelperCapabilityTest, ARangeThatDoesNotRiseCoversTheWholeHistogram) {
  OrvToneHelperParams params = paramsWithTrees();
  // One range is empty because its ends are equal, the other because it falls. Both count as not
  // rising and stand for all bins.
  params.lowToneRange = {1000, 1000};
  params.midLowToneRange = {1, 0};
  OrvToneHelperCapability helper(OrvScenePtr(), "toneHelper", &params);
  std::vector<std::int32_t> histogram(kEntries, 0);
  histogram[100] = 1;
  histogram[3000] = 1;
  const std::vector<std::int16_t> lut = shiftedLut(10);
  ASSERT_TRUE(helper.analyze(OrvScenePtr(), histogram.data(), histogram.data(), nullptr, lut.data()) == orvNoError);
  const OrvToneHelperResults r = resultsOf(helper);
  // Both whole-histogram ranges count both samples: 4 range pixels.
  EXPECT_FLOAT_EQ(r.lumData.workLow, 5.0f);
  EXPECT_FLOAT_EQ(r.lumData.workMidLow, 5.0f);
  EXPECT_EQ(r.lumData.workMidHigh, 0.0f);
  // The first two ranges account for the whole 10, so the sample at 3000 adds nothing through the
  // upper ranges.
  EXPECT_FLOAT_EQ(r.lumData.workTotal, 10.0f);
}
