// How the paths score a scene's context (match) and which analysis images
// they accept (verifyImage), with their refusal texts byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "OrvArchivePath.h"
#include "OrvCnEnhancedPath.h"
#include "OrvCnOpticalPath.h"
#include "OrvCnPremiumPath.h"
#include "OrvCpBalancePath.h"
#include "OrvCpFastrayPath.h"
#include "OrvCpRestorePath.h"
#include "OrvDcBalancePath.h"
#include "OrvDcEnhancedPath.h"
#include "OrvDcFastrayPath.h"
#include "OrvDcPremiumPath.h"
#include "OrvJpegDeblockPath.h"
#include "OrvPathTestSupport.h"

namespace orv_path_match_and_image_test {

using orv_path_testing::described;

// Exercises two slots on path objects built directly, with no engine start: match(), which scores
// a scene context, and verifyImage(), which accepts or refuses an image descriptor. Small helpers
// build the input (contextOf, image) and the expected text (block), while textOf cuts an error
// down to its message, so tables of cases can be compared as plain strings. The tests after each
// table take up what it can't show: failed reads, single wrong fields, nested error contexts and a
// refusal with a different layout.
constexpr std::int32_t kAbsent = -1000;

// A context with "sourceType" and "metric" as 4-byte values (kAbsent
// leaves a key out).
OrvSceneContextPtr contextOf(std::int32_t sourceType, std::int32_t metric) {
  OrvSceneContextPtr context(new OrvSceneContext());
  // A key left out differs from one holding a wrong value: kAbsent is outside the source types and
  // metrics used in the table, so it can't hide a real case.
  if (sourceType != kAbsent) context->insert("sourceType", 4, &sourceType, false);
  if (metric != kAbsent) context->insert("metric", 4, &metric, false);
  return context;
}

// One row: the two context values going in, and the flag and score that match() must give back.
struct MatchCase {
  OrvProcessingPathPtr path;
  std::int32_t sourceType, metric;
  bool matched;
  std::int32_t score;
};

TEST(OrvPathMatch, ScoresOfSourceTypeAndMetric) {
  const OrvProcessingPathPtr cpFastray(new OrvCpFastrayPath()), cnPremium(new OrvCnPremiumPath()),
      cnEnhanced(new OrvCnEnhancedPath()), dcPremium(new OrvDcPremiumPath()), dcEnhanced(new OrvDcEnhancedPath()),
      archive(new OrvArchivePath()), cpRestore(new OrvCpRestorePath()), dcBalance(new OrvDcBalancePath()),
      jpeg(new OrvJpegDeblockPath());
  // A fitting source type and a fitting metric earn one point each, and matched needs both:
  // CP-Fastray gives 2 for 4/3, 1 for 5/3 and 0 for an empty context. DC-Premium counts from 100,
  // so its unmatched 101 still exceeds another path's matched 2; the score alone doesn't tell a
  // match. The last three rows stay at 0 even for pairs that other paths match.
  const MatchCase cases[] = {
      {cpFastray, 4, 3, true, 2},
      {cpFastray, 5, 3, false, 1},
      {cpFastray, 10, kAbsent, false, 1},
      {cpFastray, kAbsent, kAbsent, false, 0},
      {cnPremium, 9, 1, true, 2},
      {cnPremium, 3, 1, false, 1},
      {cnEnhanced, 11, 1, true, 2},
      {cnEnhanced, 2, 3, false, 1},
      {dcPremium, 5, 3, true, 102},
      {dcPremium, 5, 1, false, 101},
      {dcPremium, kAbsent, 3, false, 101},
      {dcEnhanced, 5, 2, true, 2},
      {dcEnhanced, 5, 1, false, 1},
      {dcEnhanced, kAbsent, 3, false, 1},
      {archive, kAbsent, 2, false, 1},
      {archive, kAbsent, 3, false, 0},
      {archive, 7, 2, true, 2},
      {cpRestore, 4, 3, false, 0},
      {dcBalance, 5, 3, false, 0},
      {jpeg, 5, 3, false, 0},
  };
  for (const MatchCase &c : cases) {
    // Both outputs start with values the case doesn't expect, so a path that left them unwritten
    // would fail.
    bool matched = !c.matched;
    std::int32_t score = -1;
    EXPECT_EQ(described(c.path->match(contextOf(c.sourceType, c.metric), matched, score)), "no error");
    EXPECT_EQ(matched, c.matched) << c.path->getName() << " " << c.sourceType << "/" << c.metric;
    EXPECT_EQ(score, c.score) << c.path->getName() << " " << c.sourceType << "/" << c.metric;
  }
}

TEST(OrvPathMatch, AFailedReadIsTheOnlyError) {
  // "sourceType" stored with two bytes: the exact-size read fails (105).
  OrvSceneContextPtr shortSource(new OrvSceneContext());
  // The name refers to the size, two bytes. The value 4 is a source type CP-Fastray accepts in the
  // table above, so the size alone makes the read fail.
  const std::int16_t two = 4;
  shortSource->insert("sourceType", 2, &two, false);
  // Each is a metric that fits the path it is used with: 3 for CP-Fastray, 1 for CN-Enhanced.
  const std::int32_t rom = 3, pden = 1;
  shortSource->insert("metric", 4, &rom, false);

  // Preset to true and -1 so that the false and 0 below prove that match() resets its outputs even
  // when it returns an error.
  bool matched = true;
  std::int32_t score = -1;
  OrvErrorPtr error = OrvProcessingPathPtr(new OrvCpFastrayPath())->match(shortSource, matched, score);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 105u);
  EXPECT_FALSE(matched);
  EXPECT_EQ(score, 0);  // the metric is not read
  EXPECT_NE(described(error).find("Function: OrvCpFastrayPath::match: {"), std::string::npos);

  // Archive passes the read's error on without a context of its own.
  error = OrvProcessingPathPtr(new OrvArchivePath())->match(shortSource, matched, score);
  ASSERT_FALSE(error == orvNoError);
  // The class name must not occur in the text, which shows that the error arrives without a line
  // added by Archive.
  EXPECT_EQ(described(error).find("OrvArchivePath::match"), std::string::npos);

  // CN-Enhanced reads the metric all the same and answers with that read.
  OrvSceneContextPtr pdenMetric(new OrvSceneContext());
  pdenMetric->insert("sourceType", 2, &two, false);
  pdenMetric->insert("metric", 4, &pden, false);
  error = OrvProcessingPathPtr(new OrvCnEnhancedPath())->match(pdenMetric, matched, score);
  EXPECT_EQ(described(error), "no error");
  EXPECT_FALSE(matched);
  // The point comes from the metric alone. The failed source type read earns nothing and, as the
  // later read succeeded, isn't reported either.
  EXPECT_EQ(score, 1);

  // A context that is not there holds no key.
  error = OrvProcessingPathPtr(new OrvDcPremiumPath())->match(OrvSceneContextPtr(), matched, score);
  EXPECT_EQ(described(error), "no error");
  EXPECT_FALSE(matched);
  // This is DC-Premium's base of 100 with no points added. A missing key is therefore not an
  // error, unlike a key stored with the wrong size.
  EXPECT_EQ(score, 100);
}

// A descriptor of the accepted kind of each family, changed by the case.
OrvImageData image(OrvImageMetric metric, OrvImagePacking packing, std::int32_t bits, bool samples) {
  // One static sample serves every descriptor and stays valid after the return. It doesn't cover 4
  // x 3 pixels of 3 bands, so these descriptors suit checks that test the pointer but read no
  // pixels.
  static orvPixel_t sample = 0;
  OrvImageData data(4, 3, 3, bits, 0, metric, ORV_PIXEL_INTERLEAVED, packing);
  if (samples) data.image = &sample;
  return data;
}

// Width, height, bands and line stride are fixed in this text and must stay equal to the values
// image() passes; a change there needs the same change here.
std::string block(const char *metric, const char *layout, const char *packing, std::int32_t bits) {
  return std::string("\nImage format { Metric = ") + metric + "\n               Layout = " + layout +
         "\n               Packing = " + packing +
         "\n               Width = 4\n               Height = 3\n               Bands = 3"
         "\n               Bits per pixel = " +
         std::to_string(bits) + "\n               LineStride = 0\n             }\n";
}

std::string textOf(const OrvErrorPtr &error) {
  if (error == orvNoError) return "no error";
  const std::string text = described(error);
  const std::size_t function = text.find("Function: ");
  // The search starts ten characters on, past "Function: " itself, and needs a colon followed by a
  // blank, so the "::" in a function name doesn't end it. "Function:
  // OrvCpBalancePath::verifyImage: No image data" gives "No image data". Of nested contexts, just
  // the outermost function is cut off.
  return text.substr(text.find(": ", function + 10) + 2);
}

TEST(OrvPathImage, AcceptedFormatsAndRefusalTexts) {
  const char *const twoBytes = "Each channel packed in 2 Bytes";
  const char *const oneByte = "Each channel packed in 1 Byte";
  struct Case {
    OrvProcessingPathPtr path;
    OrvImageData image;
    std::string expected;
  };
  // The same format can pass in one path and fail in another: Rim12 with 12 bits in two bytes
  // suits DC-Enhanced but not DC-Premium. The full stops are part of the comparison: the
  // CP-Restore refusal ends with one, those of DC-Fastray, DC-Premium and Archive with two.
  // jpegDeblock accepts an unknown metric and a null pointer.
  const Case cases[] = {
      {OrvProcessingPathPtr(new OrvCpRestorePath()), image(ORV_ROM12, ORV_SINGLE_16, 12, true), "no error"},
      {OrvProcessingPathPtr(new OrvCpRestorePath()), image(ORV_RIM12, ORV_SINGLE_8, 8, true),
       block("Rim12", "Pixel Interleaved", oneByte, 8) + "is not supported by the CP-Restore path, version 04.10.\n"},
      {OrvProcessingPathPtr(new OrvCpBalancePath()), image(ORV_ROM12, ORV_SINGLE_16, 12, false),
       "No image data (m_pImage pointer is NULL)."},
      {OrvProcessingPathPtr(new OrvDcFastrayPath()), image(ORV_ROM12, ORV_SINGLE_8, 12, true),
       block("Rom12", "Pixel Interleaved", oneByte, 12) + "is not supported by the DC-Fastray path, version 04.10..\n"},
      {OrvProcessingPathPtr(new OrvDcEnhancedPath()), image(ORV_RIM12, ORV_SINGLE_16, 12, true), "no error"},
      {OrvProcessingPathPtr(new OrvDcPremiumPath()), image(ORV_RIM12, ORV_SINGLE_16, 12, true),
       block("Rim12", "Pixel Interleaved", twoBytes, 12) +
           "is not supported by the DC-Premium path, version 04.10..\n"},
      {OrvProcessingPathPtr(new OrvDcPremiumPath()), image(ORV_ROM12, ORV_SINGLE_16, 12, false),
       "No image data (m_pImage pointer is NULL)."},
      {OrvProcessingPathPtr(new OrvArchivePath()), image(ORV_RIM12, ORV_SINGLE_8, 8, true),
       block("Rim12", "Pixel Interleaved", oneByte, 8) + "is not supported by the Archive path, version 04.10..\n"},
      {OrvProcessingPathPtr(new OrvCnOpticalPath()), image(ORV_PD12, ORV_SINGLE_16, 12, true), "no error"},
      {OrvProcessingPathPtr(new OrvJpegDeblockPath()), image(ORV_METRIC_UNKNOWN, ORV_SINGLE_8, 8, false), "no error"},
  };
  for (const Case &c : cases) {
    const OrvErrorPtr error = c.path->verifyImage(c.image);
    EXPECT_EQ(textOf(error), c.expected) << c.path->getName();
    if (error != orvNoError) {
      EXPECT_EQ(error->getCode(), 1u);
    }
  }
}

TEST(OrvPathImage, EveryAcceptedFieldIsChecked) {
  const OrvProcessingPathPtr path(new OrvDcPremiumPath());
  OrvImageData good = image(ORV_ROM12, ORV_SINGLE_16, 12, true);
  ASSERT_EQ(described(path->verifyImage(good)), "no error");
  // Each copy differs from the accepted descriptor in one field, so a refusal can be put down to
  // that field.
  OrvImageData bad[] = {good, good, good, good, good, good, good};
  bad[0].layout = static_cast<OrvImageLayout>(3);
  bad[1].width = 0;
  bad[2].height = 0;
  bad[3].nBands = 4;
  bad[4].lineStride = -1;
  bad[5].metric = static_cast<OrvImageMetric>(40);
  // Sixteen bits would fit the two-byte packing, yet the path insists on 12.
  bad[6].bitsPerPixel = 16;
  for (const OrvImageData &b : bad) {
    // The sample pointer is set in all copies, so the message about missing image data can't take
    // the place of the format refusal.
    const std::string text = textOf(path->verifyImage(b));
    EXPECT_NE(text.find("is not supported by the DC-Premium path"), std::string::npos) << text;
  }
  // A value outside the known layouts or metrics is still printed, as "Unknown", so the refusal
  // text stays complete.
  EXPECT_NE(textOf(path->verifyImage(bad[0])).find("Layout = Unknown"), std::string::npos);
  EXPECT_NE(textOf(path->verifyImage(bad[5])).find("Metric = Unknown"), std::string::npos);
}

TEST(OrvPathImage, TheColourNegativeRefusalNamesTheFamilyWithTheCheckAsInnerContext) {
  const OrvErrorPtr error =
      OrvProcessingPathPtr(new OrvCnPremiumPath())->verifyImage(image(ORV_ROM12, ORV_SINGLE_16, 12, true));
  ASSERT_FALSE(error == orvNoError);
  EXPECT_EQ(error->getCode(), 1u);
  const std::string text = described(error);
  EXPECT_NE(text.find("Function: OrvCnPremiumPath::verifyImage: {"), std::string::npos) << text;
  // The family's check is the inner error, wrapped in braces by the path's own function. Its
  // sentence names no version and ends right before the closing brace, without the line break the
  // other refusals have.
  const std::string inner = "Function: ColorNegativePath::verifyImage: " +
                            block("Rom12", "Pixel Interleaved", "Each channel packed in 2 Bytes", 12) +
                            "is not supported by the color negative path.}";
  EXPECT_NE(text.find(inner), std::string::npos) << text;
}

TEST(OrvPathImage, JpegDeblockPrintsNoMetricLine) {
  OrvImageData refused = image(ORV_ROM12, ORV_SINGLE_16, 12, true);
  // The layout is changed after the call because image() always sets pixel interleaving.
  refused.layout = ORV_BAND_INTERLEAVED;
  const OrvErrorPtr error = OrvProcessingPathPtr(new OrvJpegDeblockPath())->verifyImage(refused);
  ASSERT_FALSE(error == orvNoError);
  EXPECT_NE(described(error).find("Function: jpegDeblock_verifyImage: "), std::string::npos);
  // Written out in full because block() starts with the metric: here the layout follows the
  // opening brace directly, and the other lines keep their usual order.
  EXPECT_EQ(textOf(error),
            "\nImage format { Layout = Band Interleaved\n               Packing = Each channel packed in 2 Bytes"
            "\n               Width = 4\n               Height = 3\n               Bands = 3"
            "\n               Bits per pixel = 12\n               LineStride = 0\n             }\n"
            "is not supported by the jpegDeblock path, version 04.10.\n");
}

}  // namespace orv_path_match_and_image_test
