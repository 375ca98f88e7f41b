// What the four colour-negative paths answer without a roll: their start
// (refused exclusions, the capability classes in order, once each), their
// match, their image check, the record list's ownership of the image
// copies and CN-Premium's black point.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "CnContextList.h"
#include "CnRecordingRunner.h"
#include "OrvCnEnhancedPath.h"
#include "OrvCnFastrayPath.h"
#include "OrvCnOpticalPath.h"
#include "OrvCnPremiumPath.h"
#include "OrvPathTestSupport.h"

namespace cn_path_contract_test {

using orv_path_testing::AskedRegistry;
using orv_path_testing::described;

// Any name other than the first three gives CN-Premium, so a misspelt name isn't reported but
// tests that path instead.
std::unique_ptr<OrvProcessingPath> makePath(const std::string &name) {
  if (name == "CN-Optical") return std::make_unique<OrvCnOpticalPath>();
  if (name == "CN-Fastray") return std::make_unique<OrvCnFastrayPath>();
  if (name == "CN-Enhanced") return std::make_unique<OrvCnEnhancedPath>();
  return std::make_unique<OrvCnPremiumPath>();
}

// capabilityNames is larger than the number of classes for each of the four paths, for example 20
// names against 14 classes for CN-Optical. The two have to be kept up to date separately.
struct PathClasses {
  std::string name;
  std::size_t capabilityNames;
  std::vector<std::string> classes;
};

// Lets the test framework print a parameter by its path name. It has to stay in the namespace of
// the type to be found.
std::ostream &operator<<(std::ostream &stream, const PathClasses &path) { return stream << path.name; }

// The order of the classes is part of the expectation, because the lists are compared as whole
// vectors. A class that is started twice or moved fails just like one that is left out.
const PathClasses kClasses[] = {
    {"CN-Optical",
     20,
     {"OrvColorAdjustCapability", "OrvSbaCapability", "OrvPanDetectCapability", "OrvAreaCapability",
      "OrvOrderOrientationCapability", "OrvDttCapability", "OrvContrastAdjustCapability", "OrvCitrasCapability",
      "OrvPfdCapability", "OrvBlemishCapability", "OrvDateCapability", "OrvDustCapability", "OrvScratchCapability",
      "OrvRedEyeCapability"}},
    {"CN-Fastray",
     13,
     {"OrvColorAdjustCapability", "OrvSbaCapability", "OrvAreaCapability", "OrvDttCapability",
      "OrvContrastAdjustCapability", "OrvCitrasCapability", "OrvPfdCapability", "OrvBlemishCapability",
      "OrvDateCapability", "OrvDustCapability", "OrvScratchCapability", "OrvRedEyeCapability"}},
    {"CN-Enhanced",
     32,
     {"OrvColorAdjustCapability",
      "OrvFilmLutCapability",
      "OrvFleshCapability",
      "OrvPanDetectCapability",
      "OrvSbaCapability",
      "OrvSCPLutCapability",
      "OrvAreaCapability",
      "OrvOrderOrientationCapability",
      "OrvNraCapability",
      "OrvNoiseTableCapability",
      "OrvPnrCapability",
      "OrvDeiCapability",
      "OrvDttCapability",
      "OrvFalloffCapability",
      "OrvFugcCapability",
      "OrvCnaCapability",
      "OrvDraCapability",
      "OrvToneHelperCapability",
      "OrvContrastAdjustCapability",
      "OrvAstCapability",
      "OrvCitrasCapability",
      "OrvPfdCapability",
      "OrvSharpenAdjustCapability",
      "OrvAdaptSharpCapability",
      "OrvBlemishCapability",
      "OrvDateCapability",
      "OrvDustCapability",
      "OrvScratchCapability",
      "OrvRedEyeCapability"}},
    {"CN-Premium",
     28,
     {"OrvColorAdjustCapability",
      "OrvFilmLutCapability",
      "OrvFleshCapability",
      "OrvPanDetectCapability",
      "OrvSbaCapability",
      "OrvSCPLutCapability",
      "OrvAreaCapability",
      "OrvOrderOrientationCapability",
      "OrvNraCapability",
      "OrvNoiseTableCapability",
      "OrvPnrCapability",
      "OrvAneCapability",
      "OrvAneOrderCapability",
      "OrvFalloffCapability",
      "OrvFugcCapability",
      "OrvFlareCapability",
      "OrvShastaCapability",
      "OrvToneHelperCapability",
      "OrvContrastAdjustCapability",
      "OrvSharpenAdjustCapability",
      "OrvAdaptSharpCapability",
      "OrvBlemishCapability",
      "OrvDateCapability",
      "OrvDustCapability",
      "OrvScratchCapability",
      "OrvRedEyeCapability"}},
};

class CnPathContract : public ::testing::TestWithParam<PathClasses> {};

// The registry notes each class it is asked for, in the order of the requests. Starting a path
// asks for classes but registers nothing, and the names are available afterwards.
TEST_P(CnPathContract, StartsItsCapabilityClassesInOrder) {
  const auto path = makePath(GetParam().name);
  AskedRegistry registry;
  ASSERT_EQ(described(path->initialize("unused", {}, registry)), "no error");
  EXPECT_EQ(registry.asked, GetParam().classes);
  EXPECT_TRUE(registry.registered.empty());
  EXPECT_EQ(path->getCapabilityNames().size(), GetParam().capabilityNames);
}

// The exclusion is checked before the first class is asked for, so a refused start leaves the
// registry untouched and there is nothing to undo.
TEST_P(CnPathContract, RefusesAnyExclusionBeforeStartingAClass) {
  const auto path = makePath(GetParam().name);
  AskedRegistry registry;
  const OrvErrorPtr error = path->initialize("unused", {"dust"}, registry);
  ASSERT_NE(described(error), "no error");
  EXPECT_EQ(error->getCode(), 1u);
  EXPECT_NE(described(error).find("No capability in the " + GetParam().name + " path can be excluded"),
            std::string::npos)
      << described(error);
  EXPECT_TRUE(registry.asked.empty());
}

TEST_P(CnPathContract, ChecksItsImagesAsTheFamilyDoes) {
  const auto path = makePath(GetParam().name);
  // 48 samples, enough for three bands of 4 by 4. The value 100 lies well within 12 bits.
  std::vector<orvPixel_t> samples(3 * 4 * 4, 100);
  OrvImageData image{ORV_PD12, ORV_BAND_INTERLEAVED, ORV_SINGLE_16, 4, 4, 3, 12, 0, samples.data()};
  EXPECT_EQ(described(path->verifyImage(image)), "no error");
  image.image = nullptr;
  EXPECT_NE(described(path->verifyImage(image)).find("No image data (m_pImage pointer is NULL)."), std::string::npos);
  // The pointer is put back before the metric is changed, so that the metric is the one thing left
  // to refuse.
  image.image = samples.data();
  image.metric = ORV_ROM12;
  const std::string refused = described(path->verifyImage(image));
  EXPECT_NE(refused.find("Image format { Metric = "), std::string::npos) << refused;
  EXPECT_NE(refused.find("is not supported by the color negative path."), std::string::npos) << refused;
}

// The first three characters, "CN-", are cut off because a hyphen isn't allowed in the name of a
// parameterised test.
INSTANTIATE_TEST_SUITE_P(FourPaths, CnPathContract, ::testing::ValuesIn(kClasses),
                         [](const auto &info) { return info.param.name.substr(3); });

// A scene context with a "sourceType" and a "metric" of the given widths.
template <class Source, class Metric>
DroskSmartPtr<OrvSceneContext> contextOf(Source sourceType, Metric metric) {
  DroskSmartPtr<OrvSceneContext> context(new OrvSceneContext());
  context->insert("sourceType", sizeof sourceType, &sourceType, true);
  context->insert("metric", sizeof metric, &metric, true);
  return context;
}

// The score behaves like one point for a fitting source type and one for a fitting metric, and a
// match needs both. 3/1 gets its point from the metric, 2/3 from the source type, and 5/3 gets
// none. A score of 1 therefore doesn't mean that the path can be used.
TEST(CnPathMatch, EnhancedAndPremiumFitColourNegativeScansOnly) {
  struct Case {
    std::int32_t sourceType;
    std::int32_t metric;
    bool matched;
    std::int32_t score;
  };
  for (const char *name : {"CN-Enhanced", "CN-Premium"})
    for (const Case &c : {Case{9, 1, true, 2}, Case{1, 1, true, 2}, Case{11, 1, true, 2}, Case{3, 1, false, 1},
                          Case{2, 3, false, 1}, Case{5, 3, false, 0}}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(c.sourceType) + "/" + std::to_string(c.metric));
      const auto path = makePath(name);
      // Both outputs start at values the case doesn't expect, the opposite answer and -1, so match
      // has to write each of them.
      bool matched = !c.matched;
      std::int32_t score = -1;
      ASSERT_EQ(described(path->match(contextOf(c.sourceType, c.metric), matched, score)), "no error");
      EXPECT_EQ(matched, c.matched);
      EXPECT_EQ(score, c.score);
    }
}

// For CN-Enhanced a source type that can't be read counts as one that doesn't fit; the metric 1
// still earns its point, giving a score of 1 without an error. CN-Premium passes the context's
// error 105 on, but still sets the outputs to false and 0.
TEST(CnPathMatch, OnlyEnhancedGoesOnAfterAFailedSourceTypeRead) {
  // A two-byte "sourceType" cannot be read as the four bytes asked for.
  const auto context = contextOf(std::int16_t{9}, std::int32_t{1});
  bool matched = true;
  std::int32_t score = -1;
  EXPECT_EQ(described(makePath("CN-Enhanced")->match(context, matched, score)), "no error");
  EXPECT_FALSE(matched);
  EXPECT_EQ(score, 1);
  // Set again because the first call left false and 1, which would hide whether the second call
  // writes anything.
  matched = true;
  score = -1;
  const OrvErrorPtr error = makePath("CN-Premium")->match(context, matched, score);
  EXPECT_EQ(error->getCode(), 105u) << described(error);
  EXPECT_FALSE(matched);
  EXPECT_EQ(score, 0);
}

// The context holds 1/1, a pair that gives CN-Enhanced and CN-Premium the full score of 2. These
// two paths still answer false and 0, and they report that without an error.
TEST(CnPathMatch, OpticalAndFastrayNeverMatch) {
  for (const char *name : {"CN-Optical", "CN-Fastray"}) {
    bool matched = true;
    std::int32_t score = -1;
    EXPECT_EQ(described(makePath(name)->match(contextOf(std::int32_t{1}, std::int32_t{1}), matched, score)),
              "no error");
    EXPECT_FALSE(matched);
    EXPECT_EQ(score, 0);
  }
}

// append moves the claim on the samples from the record to the list. If both kept the pointer, the
// record's end at the close of each round and the list's own end could free the same array twice.
TEST(CnContextListOwnership, TheListTakesTheSamplesOverAndKeepsThemThroughGrowth) {
  CnContextList list;
  std::vector<orvPixel_t *> owned;
  // Forty records, so that the list has to grow along the way and its records get copied to new
  // places.
  for (int i = 0; i < 40; ++i) {
    CnContext record;
    record.analysisImage = OrvImageData{ORV_PD12, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 4, 2, 3, 12, 0, nullptr};
    ASSERT_TRUE(record.analysisImage.allocateMemory() == orvNoError);
    // Each array carries its own number, so a record that ended up with another record's samples
    // would be noticed even without the pointer comparison.
    record.analysisImage.image[0] = static_cast<orvPixel_t>(i);
    owned.push_back(record.analysisImage.image);
    list.append(record);
    // The record keeps no claim on what the list took.
    EXPECT_EQ(record.analysisImage.image, nullptr);
  }
  ASSERT_EQ(list.size(), 40u);
  // Growing copied the records, but each still views its own samples.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(list.records()[i].analysisImage.image, owned[i]);
    EXPECT_EQ(list.records()[i].analysisImage.image[0], i);
  }
  CnContextList moved(std::move(list));
  // The moved-from list has to be empty, not merely valid, because it is still destroyed at the
  // end of the test.
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(moved.size(), 40u);
  // Each array is freed once, by `moved` (the sanitizer build checks).
}

// The black is dmin plus shift, and the noisy black adds twice the table entry at dmin. The index
// is dmin before the shift: 300 shifted by 10 gives 310, and its margin is 2 * 30 = 60, not 62, so
// the noisy black is 370. With three channels green reads its own part of the table, (40 + 100) *
// 2 = 280, and arrives at 680.
TEST(CnPremiumBlackPointTable, FollowsTheDensityOfTheFilmBaseWithItsNoiseMargin) {
  // Channel tables of 4096 entries, entry i = i / 10 (one channel unless
  // said otherwise).
  std::vector<float> noise(3 * 4096);
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 4096; ++i) noise[b * 4096 + i] = static_cast<float>(i) / 10.0f + 100.0f * b;
  struct Case {
    const char *what;
    std::int16_t dmin[3];
    std::int16_t shifts[3];
    std::int32_t channels;
    CnPremiumBlack expected;
  };
  // In the last case all three blacks are the parameter value 600, including the one for 20, but
  // each margin still follows its own dmin: 20 gives 2 * 2 = 4 and so 604. 5000 reads entry 4095,
  // and 2 * 409.5 = 819 gives 1419.
  const Case cases[] = {
      {"below grey", {300, 400, 500}, {0, 0, 0}, 1, {{300, 400, 500}, {360, 480, 600}}},
      {"shifted", {300, 400, 500}, {10, -20, 0}, 1, {{310, 380, 500}, {370, 460, 600}}},
      {"three channels", {300, 400, 500}, {0, 0, 0}, 3, {{300, 400, 500}, {360, 680, 1000}}},
      // Above metric grey: the parameter black (600) with each margin.
      {"above grey", {3000, 3000, 3000}, {0, 0, 0}, 1, {{600, 600, 600}, {1200, 1200, 1200}}},
      // Out of the table: index 0 below, the last entry above.
      {"outside the table", {-5, 20, 5000}, {0, 0, 0}, 1, {{600, 600, 600}, {600, 604, 1419}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The last three arguments are the factor of the margin, metric grey and the parameter black.
    const CnPremiumBlack black = cnPremiumBlackPoint(c.dmin, c.shifts, noise.data(), 4096, c.channels, 2.0, 1550, 600);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(black.black[k], c.expected.black[k]) << k;
      EXPECT_EQ(black.noisyBlack[k], c.expected.noisyBlack[k]) << k;
    }
  }
}

// A null table with zero entries and zero channels is accepted, and the noisy black then equals
// the plain one, here 400.
TEST(CnPremiumBlackPointTable, WithoutANoiseTableTheMarginIsZero) {
  const std::int16_t dmin[3] = {300, 400, 500}, shifts[3] = {0, 0, 0};
  const CnPremiumBlack black = cnPremiumBlackPoint(dmin, shifts, nullptr, 0, 0, 2.0, 1550, 600);
  EXPECT_EQ(black.noisyBlack[1], 400);
}

}  // namespace cn_path_contract_test
