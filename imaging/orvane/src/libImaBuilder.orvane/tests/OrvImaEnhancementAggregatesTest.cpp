// The enhancement aggregates (noise filtering, neutral gamma, gain and
// offset, black printing): which of the member's fixed values the operand
// overwrites, renders equal to the operation made directly with the same
// values, copies that outlive the original and its operand, and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ImaEBPBlackPrintOperation.h"
#include "ImaEBPGainAndOffsetOperation.h"
#include "ImaEBPGammaOperation.h"
#include "ImaEBPNoiseFilterOperation.h"
#include "OrvBlackPrintingOperand.h"
#include "OrvGainOffsetOperand.h"
#include "OrvImaBlackPrintingAggregate.h"
#include "OrvImaGainOffsetAggregate.h"
#include "OrvImaNeutralGammaAdjustAggregate.h"
#include "OrvImaNoiseFilteringAggregate.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "aggregateTestChecks.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"

namespace orv_ima_enhancement_aggregates_test {

using aggregate_test_checks::attributesOf;
using aggregate_test_checks::expectRefused;
using aggregate_test_checks::expectRendersAs;
using aggregate_test_checks::memberOf;
using aggregate_test_checks::rgbSource;
using builder_test_images::Buffer;
using builder_test_images::Pixel;
using AggregatePtr = DroskSmartPtr<ImaTransformAggregate>;
using OperandPtr = DroskSmartPtr<OrvOperand>;
using TransformPtr = DroskSmartPtr<ImaTransform>;

// One kind: its aggregate made from an operand, the member's label, and the
// operation that the operand's values should give, made directly.
struct Kind {
  const char *name;
  // Holds an instance of made, which lets one loop build four different aggregate classes through
  // the same call.
  std::function<AggregatePtr(const OperandPtr &)> make;
  const char *label;
  OperandPtr operand;
  TransformPtr direct;
};

// A constructor cannot be stored in a std::function, so this wraps it. A refusal does not show in
// the return value: a wrong or null operand still gives an aggregate, which then carries the
// error.
template <class Aggregate>
AggregatePtr made(const OperandPtr &operand) {
  return AggregatePtr(new Aggregate(operand));
}

OperandPtr noiseOperand(float coring, float boost, float size) {
  OrvNoiseFilteringParams params;
  params.m_coringLevel = coring;
  params.m_boost = boost;
  params.m_filterSize = size;
  return OperandPtr(new OrvNoiseFilteringOperand(params));
}

// The operation takes pairs, a fixed value followed by the operand's, so noiseKind(350, 3, 7)
// expects 20, 350, 2, 3, 10, 7. The fixed ones are the 8-bit settings that must survive.
Kind noiseKind(float coring, float boost, float size) {
  return {"noise filtering", made<OrvImaNoiseFilteringAggregate>, "noiseFiltering", noiseOperand(coring, boost, size),
          TransformPtr(
              new ImaEBPNoiseFilterOperation(TransformPtr(), 20, coring, 2, boost, 10, size, ImaPadOp::EXTEND, 0.0))};
}

// Here 39.06, 48.82 and 0.5 are the fixed values. The 55.5 put in the operand is not given to the
// direct operation, so an aggregate that stored it in a compared attribute would no longer match.
Kind gammaKind(double low, double high, double meanLow, double meanHigh, double edge, double citras) {
  OrvNeutralGammaAdjustParams params;
  params.m_lowThreshold = low;
  params.m_highThreshold = high;
  params.m_meanLowThresholdPercent = meanLow;
  params.m_meanHighThresholdPercent = meanHigh;
  params.m_edgeThreshold = edge;
  params.m_neutralBlackOffsetPercent = 55.5;  // not the aggregate's to read
  params.m_citrasScalar = citras;
  return {"neutral gamma", made<OrvImaNeutralGammaAdjustAggregate>, "gammaAdjust",
          OperandPtr(new OrvNeutralGammaAdjustOperand(params)),
          TransformPtr(new ImaEBPGammaOperation(TransformPtr(), low, high, 39.06, meanLow, 48.82, meanHigh, edge, 0.5,
                                                citras))};
}

// The methods are given as the operand holds them and as the operation
// should take them (their low byte).
Kind gainKind(double black, double white, double share, std::int16_t shadow, std::int16_t highlight,
              std::int16_t blackMethod, std::int16_t whiteMethod, std::int16_t shareMethod, bool filter,
              unsigned char blackTaken, unsigned char whiteTaken, unsigned char shareTaken) {
  // The fixed 0.1, 0.15, 5 and 250 each stand just before the operand's value of the same kind;
  // share has no such partner. The bytes taken come from the caller, so the expected side does not
  // repeat the conversion being tested.
  OrvGainOffsetParams params;
  params.m_blackOffsetPercent = black;
  params.m_whiteOffsetPercent = white;
  params.m_shadowAndHighlightPercent = share;
  params.m_shadowThreshold = shadow;
  params.m_highlightThreshold = highlight;
  params.m_blackOffsetMethod = blackMethod;
  params.m_whiteOffsetMethod = whiteMethod;
  params.m_shadowHighlightMethod = shareMethod;
  params.m_bApplyFilter = filter ? 1 : 0;
  return {"gain and offset", made<OrvImaGainOffsetAggregate>, "gainOffset", OperandPtr(new OrvGainOffsetOperand(params)),
          TransformPtr(new ImaEBPGainAndOffsetOperation(TransformPtr(), 0.1, black, 0.15, white, share, 5, shadow, 250,
                                                        highlight, blackTaken, whiteTaken, shareTaken, filter))};
}

// Five fixed values, 0.5, 0.25, 50, 20 and 0.4, each precede their operand counterpart. The caps
// are 16-bit here and must keep their sign when the operation holds them in 32 bits.
Kind blackKind(double luma, std::int16_t lumaMax, double chroma, std::int16_t chromaMax, double ratio) {
  OrvBlackPrintingParams params;
  params.m_lumaThreshold = luma;
  params.m_lumaThresholdMax = lumaMax;
  params.m_chromaThreshold = chroma;
  params.m_chromaThresholdMax = chromaMax;
  params.m_ratio = ratio;
  return {"black printing", made<OrvImaBlackPrintingAggregate>, "blackPrinting",
          OperandPtr(new OrvBlackPrintingOperand(params)),
          TransformPtr(new ImaEBPBlackPrintOperation(TransformPtr(), 0.5, luma, 0.25, chroma, 50, lumaMax, 20, chromaMax,
                                                     0.4, ratio, ImaPadOp::EXTEND, 0.0))};
}

TEST(OrvImaEnhancementAggregates, TheOperandOverwritesOnlyItsOwnValues) {
  // The gain and offset methods exercise the low byte: 257 is 0x0101 and gives 1, -256 is 0xFF00
  // and gives 0, and 1 stays 1.
  const std::vector<Kind> kinds = {
      noiseKind(350, 3, 7),
      gammaKind(0.9, 3.5, 20.5, 60.25, 0.4, 1.75),
      gainKind(2.5, 3.5, 1.25, 100, 3900, 257, -256, 1, false, 1, 0, 1),
      blackKind(0.45, -1, 0.2, 300, 0.8),
  };
  for (const Kind &kind : kinds) {
    SCOPED_TRACE(kind.name);
    const AggregatePtr aggregate = kind.make(kind.operand);
    // A failure here ends the whole test, not just this pass, so later kinds would not run.
    ASSERT_EQ(aggregate->memberCount(), 1u);
    const ImaTransform &member = memberOf(aggregate, kind.label);
    EXPECT_STREQ(member.className(), kind.direct->className());
    EXPECT_EQ(member.label, kind.label);
    // This catches an operand value written over a fixed one as well as one that was not written
    // at all.
    EXPECT_EQ(attributesOf(member), attributesOf(*kind.direct));
    EXPECT_EQ(aggregate->findInputIndex("input"), 0);
    EXPECT_EQ(aggregate->findOutputIndex("output"), 0);
  }
}

TEST(OrvImaEnhancementAggregates, FixedValuesAreKeptBesideTheOperands) {
  // The named cases: the 8-bit settings stay while the 12-bit ones follow
  // the operand; methods take the low byte; caps are sign-extended.
  const AggregatePtr noise = made<OrvImaNoiseFilteringAggregate>(noiseOperand(350, 3, 7));
  const ImaTransform &filter = memberOf(noise, "noiseFiltering");
  const char *const names[] = {"coringLevel", "boost", "filterSize", "coringLevelRomm12", "boostRomm12",
                               "filterSizeRomm12"};
  // In step with names: three fixed settings, then the three arguments of noiseOperand above.
  const float values[] = {20, 2, 10, 350, 3, 7};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(getAttributeValue<float>(&filter, names[i]), values[i]) << names[i];
  EXPECT_EQ(getAttributeValue<ImaPadOp::Pad>(&filter, "pad"), ImaPadOp::EXTEND);

  const Kind gain = gainKind(0.08, 0.1, 0.06, 5, 250, 257, 1, 0, true, 1, 1, 0);
  // The aggregate is a temporary that lasts until the end of this full expression, so the member
  // has to be read within it.
  EXPECT_EQ(getAttributeValue<unsigned char>(&memberOf(gain.make(gain.operand), "gainOffset"), "blackOffsetMethod"), 1);

  const Kind black = blackKind(0.3, -1, 0.1, 10, 0.6);
  const AggregatePtr printing = black.make(black.operand);
  // The cap is 0xFFFF in 16 bits; widening it without the sign would give 65535.
  EXPECT_EQ(getAttributeValue<std::int32_t>(&memberOf(printing, "blackPrinting"), "lumaThresholdMaxRomm12"), -1);
  EXPECT_EQ(getAttributeValue<std::int32_t>(&memberOf(printing, "blackPrinting"), "lumaThresholdMax"), 50);
}

// 12-bit code values rising from black on the left to near white on the
// right, slightly off neutral, with some grain.
Buffer enhancementPicture(std::int32_t width, std::int32_t height) {
  const std::vector<Pixel> grain = builder_test_images::noisyPixels(width * height, 31);
  std::vector<Pixel> pixels;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      // The width must be above 1, or this divides by zero. At 40 by 24 the first row runs from 40
      // to 3840 and the last row lies 138 higher.
      const std::int32_t base = 40 + x * 3800 / (width - 1) + y * 6;
      Pixel p;
      // The bands sit 0, 15 and 30 above the base, and non-negative grain shifts them by -40 to
      // 40. At 40 by 24 the highest sum is 3978 + 30 + 40 = 4048; the clamp holds taller pictures
      // within 12 bits.
      for (std::int32_t b = 0; b < 3; ++b)
        p[b] = std::clamp(base + b * 15 + grain[y * width + x][b] % 81 - 40, 0, 4095);
      pixels.push_back(p);
    }
  return builder_test_images::imageOf(pixels, width);
}

TEST(OrvImaEnhancementAggregates, RenderAsTheirOperationMadeDirectlyAndCopiesOutliveTheOperand) {
  // Unlike in the attribute test, the filter is on and the luma cap is positive. The vector is not
  // const because the loop releases the operands.
  std::vector<Kind> kinds = {
      noiseKind(350, 3, 7),
      gammaKind(0.6, 2.5, 25.0, 45.0, 0.5, 0.8),
      gainKind(1.5, 1.0, 0.5, 120, 3800, 0, 1, 1, true, 0, 1, 1),
      blackKind(0.6, 600, 0.3, 200, 0.7),
  };
  const Buffer picture = enhancementPicture(40, 24);
  for (Kind &kind : kinds) {
    SCOPED_TRACE(kind.name);
    const AggregatePtr aggregate = kind.make(kind.operand);
    // The order matters: the aggregate is built while the operand is held, and rendering must then
    // work without the kind's hold on it.
    kind.operand.release();
    expectRendersAs(aggregate, kind.direct, picture, true, rgbSource);
  }
}

TEST(OrvImaEnhancementAggregates, AnOperandOfAnotherClassIsRefused) {
  const std::vector<Kind> kinds = {
      noiseKind(1, 1, 1),
      gammaKind(0.7, 2, 30, 40, 0.75, 0.6),
      gainKind(0.08, 0.1, 0.06, 5, 250, 0, 1, 0, true, 0, 1, 0),
      blackKind(0.3, 25, 0.1, 10, 0.6),
  };
  // Same order as kinds, since both are read with index i. The expected origin of the error is the
  // constructor, hence the name doubled as Class::Class.
  const std::string classes[] = {"OrvImaNoiseFilteringAggregate", "OrvImaNeutralGammaAdjustAggregate",
                                 "OrvImaGainOffsetAggregate", "OrvImaBlackPrintingAggregate"};
  // For i = 0 the index below is (0 + 4 - 1) % 4 = 3, the black printing operand; adding the size
  // first keeps the unsigned index from passing below zero. A null operand must meet the same code
  // and text as a wrong one.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    // Each is handed the kind before's operand (the gain and offset one the
    // gamma operand), and none at all.
    for (const OperandPtr &other : {kinds[(i + kinds.size() - 1) % kinds.size()].operand, OperandPtr()}) {
      const AggregatePtr aggregate = kinds[i].make(other);
      expectRefused(*aggregate, 105, classes[i] + "::" + classes[i], "OrvOperandPtr is wrong type.");
    }
  }
}

}  // namespace orv_ima_enhancement_aggregates_test
