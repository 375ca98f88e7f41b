// "ICCCombineAgg": the numbered attribute sets, the chain it builds from
// them, passing images through without profiles, its set-up failures and
// the profile cache.
#include <gtest/gtest.h>

#include <string>

#include "IccTestKit.h"
#include "ImaColorSpaceFamily.h"
#include "ImaICCCombineAgg.h"
#include "ImaICCEffectOperation.h"
#include "ImaImageOutputCP.h"
#include "ImaXformCombineTransform.h"
#include "getAttributeValue.h"

namespace ima_icc_combine_agg_test {

using namespace icc_test_kit;
using ima_kernel_test_kit::sample;

using Agg = ImaICCCombineAgg;

// A null source gives an aggregate with nothing connected to its input, which the attribute and
// status tests rely on.
DroskSmartPtr<Agg> aggregateOn(const DroskSmartPtr<ImaTransform> &source) {
  return DroskSmartPtr<Agg>(new Agg(source));
}

// Widens the path character by character, which is right for ASCII paths only. The default type of
// 1 equals what a newly declared set holds.
void name(Agg &agg, std::int32_t set, const std::string &path, std::int32_t type = 1) {
  findSimpleAttribute<std::u16string>(&agg, ("profileName" + std::to_string(set)).c_str())
      ->setValue(std::u16string(path.begin(), path.end()));
  findSimpleAttribute<std::int32_t>(&agg, ("transType" + std::to_string(set)).c_str())->setValue(type);
}

// The effect member behind "out".
ImaICCEffectOperation *effectOf(Agg &agg) {
  // The chain's members sit inside the aggregate, so the owner is found by following the output
  // alias. The result is null when the owner is not an effect, so callers that expect a chain
  // should check it.
  ImaTransform *owner = nullptr;
  agg.resolveOutputAlias(agg.getPrimaryOutput(), false, owner);
  return dynamic_cast<ImaICCEffectOperation *>(owner);
}

TEST(ImaICCCombineAgg, WithoutProfilesTheImagePassesThrough) {
  // Tiles of 4 over 11 by 6 pixels leave a last column of tiles 3 wide and a last row 2 high, so
  // partial tiles are covered as well.
  const DroskSmartPtr<ImaTransform> source = tiledSource<unsigned short>(11, 6, 3, 65535, 4);
  const DroskSmartPtr<Agg> agg = aggregateOn(source);
  ASSERT_EQ(statusText(*agg), "good");
  // No members means that no chain was built, which is why the samples below must match exactly
  // and not within a tolerance.
  EXPECT_EQ(agg->memberCount(), 0u);
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(agg.get()));
  ASSERT_EQ(out->getDataOrg()->getDataType().code(), ImaDataType::UnsignedShort);
  // The expected value is computed afresh from the position: at x 10, y 5, band 2 it is 370 + 505
  // + 106 = 981.
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 11; ++x)
      for (std::int32_t b = 0; b < 3; ++b) ASSERT_EQ(sample<unsigned short>(*out, x, y, b), pattern(x, y, b, 65535));
}

TEST(ImaICCCombineAgg, NumberedSetsFollowMaxICCProfiles) {
  const DroskSmartPtr<Agg> agg = aggregateOn(DroskSmartPtr<ImaTransform>());
  const auto has = [&](const std::string &attribute) { return !agg->findAttribute(attribute).isNull(); };
  // Sets count from 0, so a maximum of N declares 0 to N - 1. Set 3 is there at the start, 2 and 3
  // go when the maximum is 2, and with 6 the last one is 5.
  EXPECT_TRUE(has("profileName3") && has("transType3") && has("transRender3"));
  // Set 1 lies below the smaller maximum, so its name has to survive both the shrinking and the
  // growing.
  name(*agg, 1, "kept.icc");
  agg->maxICCProfiles->setValue(2);
  EXPECT_FALSE(has("profileName2") || has("transType2") || has("transRender2") || has("profileName3"));
  agg->maxICCProfiles->setValue(6);
  // Sets 2 and 3 were removed and 4 and 5 are new, yet all four must show the same defaults: a
  // removed set does not come back with old values.
  for (std::int32_t i = 2; i < 6; ++i) {
    const std::string at = std::to_string(i);
    EXPECT_TRUE(findSimpleAttribute<std::u16string>(agg.get(), ("profileName" + at).c_str())->getValue().empty());
    EXPECT_EQ(findSimpleAttribute<std::int32_t>(agg.get(), ("transType" + at).c_str())->getValue(), 1);
    EXPECT_EQ(findSimpleAttribute<std::int32_t>(agg.get(), ("transRender" + at).c_str())->getValue(), 0);
  }
  EXPECT_EQ(findSimpleAttribute<std::u16string>(agg.get(), "profileName1")->getValue(), u"kept.icc");
  EXPECT_FALSE(has("profileName6"));
  // A clone must declare as many sets as its original, not the number a new aggregate starts with.
  const DroskSmartPtr<ImaTransform> copy = agg->clone();
  EXPECT_EQ(dynamic_cast<Agg &>(*copy).declaredSets, 6);
}

// Sets 1 and 3 named: two "ICC Xform" joined in that order, applied by one
// effect that takes the aggregate's colour space and precision; the result
// is sRGB to linear to sRGB.
TEST(ImaICCCombineAgg, BuildsTheChainOfTheNamedSets) {
  const DroskSmartPtr<ImaTransform> source = tiledSource<unsigned char>(10, 9, 3, 255, 4);
  const DroskSmartPtr<Agg> agg = aggregateOn(source);
  // Sets 0 and 2 stay unnamed and must add nothing to the chain, hence the two combine inputs
  // expected below.
  name(*agg, 1, deRender());
  name(*agg, 3, reRender());
  agg->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)));
  ASSERT_EQ(statusText(*agg), "good");
  ImaICCEffectOperation *effect = effectOf(*agg);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->colorSpace->getValue()->getClassName(), "ImaRGBColorSpace");
  // Error is what the effect receives while the aggregate's precision is unset; the explicit
  // choice near the end of the test must replace it.
  EXPECT_EQ(effect->outPrecision->getValue(), ImaDataType::Error);
  auto *combine = dynamic_cast<ImaXformCombineTransform *>(effect->xformInput->getConnectedOutput(false)->owner);
  ASSERT_NE(combine, nullptr);
  ASSERT_EQ(combine->inputCount(), 2u);
  // The number of inputs says nothing about their order, so input 0 is followed back to its
  // transform and compared with the path of set 1.
  const auto first = findSimpleAttribute<ConstDroskSmartPtr<ImaICCXForm>>(
      combine->getInputCP(0)->getConnectedOutput(false)->owner, "xform");
  EXPECT_EQ(first->getValue()->profileName, std::u16string(deRender().begin(), deRender().end()));

  // Two threads share the one transform over tiles of 4. The second profile undoes the first, so
  // each sample must return to its source value, with one 8-bit step allowed for rounding.
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(agg.get()), 2);
  for (std::int32_t y = 0; y < 9; ++y)
    for (std::int32_t x = 0; x < 10; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        ASSERT_NEAR(sample<unsigned char>(*out, x, y, b), pattern(x, y, b, 255), 1.0) << x << "," << y;

  agg->outputPrecision->setValue(ImaDataType::UnsignedShort);
  ASSERT_EQ(statusText(*agg), "good");
  // The effect is looked up again, because the pointer taken before the attribute changed need not
  // be the current member.
  EXPECT_EQ(effectOf(*agg)->outPrecision->getValue(), ImaDataType::UnsignedShort);
  EXPECT_EQ(agg->getPrimaryImageOutput()->getDefaultDataOrg()->getDataType().code(), ImaDataType::UnsignedShort);
}

TEST(ImaICCCombineAgg, SetupFailuresBecomeItsStatus) {
  const DroskSmartPtr<Agg> unconnected = aggregateOn(DroskSmartPtr<ImaTransform>());
  // Searching backwards from position 0 makes this a test of the prefix: the input's own message
  // follows it and is not pinned down here.
  EXPECT_EQ(statusText(*unconnected).rfind("ImaICCCombineAgg input connection point has bad status:\n", 0), 0u)
      << statusText(*unconnected);

  const DroskSmartPtr<Agg> unknownType = aggregateOn(tiledSource<unsigned char>(4, 4, 3, 255));
  // The profile is one that other tests render with, so the type of 0 is the only thing left to
  // refuse.
  name(*unknownType, 0, deRender(), 0);
  EXPECT_EQ(statusText(*unknownType),
            "\ntransType attribute should not be set to JxTransTypeUnknown when generating a transform from an ICC "
            "Profile.");

  const DroskSmartPtr<Agg> missing = aggregateOn(tiledSource<unsigned char>(4, 4, 3, 255));
  name(*missing, 2, "/no/such/profile.icc");
  // The text grows as the failure travels from transform to combine to effect, three messages run
  // together. Set 2 appears as input 0 because the unnamed sets before it take no input.
  EXPECT_EQ(statusText(*missing),
            "ICC XForm provided to ImaXformTransform is not okInput 0 to ImaXformCombineTransform is not ok: "
            "\nImaICCEffectOperation xform input has bad status");
}

// With the cache the transforms made for one render serve the next; without
// it each render builds them again from their profiles.
TEST(ImaICCCombineAgg, CacheProfilesKeepsTheTransformsBetweenRenders) {
  for (const bool cache : {true, false}) {
    SCOPED_TRACE(cache);
    const DroskSmartPtr<Agg> agg = aggregateOn(tiledSource<unsigned char>(6, 6, 3, 255));
    name(*agg, 0, deRender());
    agg->cacheProfiles->setValue(cache);
    ASSERT_EQ(statusText(*agg), "good");
    rendered(DroskSmartPtr<ImaTransform>(agg.get()));
    ImaICCEffectOperation *effect = effectOf(*agg);
    // Holding a reference keeps the first transform alive. Otherwise one built later could land at
    // the same address and pass for the cached one.
    const ConstDroskSmartPtr<ImaICCXForm> before = effect->xformInput->getValue(nullptr);
    rendered(DroskSmartPtr<ImaTransform>(agg.get()));
    agg->postRender();
    const ConstDroskSmartPtr<ImaICCXForm> after = effect->xformInput->getValue(nullptr);
    // Checked in both directions: the same object with the cache, a different one without it.
    EXPECT_EQ(before.get() == after.get(), cache);
  }
}

}  // namespace ima_icc_combine_agg_test
