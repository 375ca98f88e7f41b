// The re-render and de-render aggregates: an "ICC Effect" over the
// process-wide transform with its fixed settings and the profile's name in
// UTF-16, renders equal to the effect made directly over that transform,
// copies that outlive the original and its operand, and refusals.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "ImaICCEffectOperation.h"
#include "OrvDeRender.h"
#include "OrvDeRenderOperand.h"
#include "OrvImaDeRenderAggregate.h"
#include "OrvImaReRenderAggregate.h"
#include "OrvProfileOperand.h"
#include "OrvReRender.h"
#include "OrvReRenderOperand.h"
#include "aggregateTestChecks.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"

namespace orv_ima_render_aggregates_test {

using aggregate_test_checks::expectRefused;
using aggregate_test_checks::expectRendersAs;
using aggregate_test_checks::memberOf;
using aggregate_test_checks::rgbSource;
using AggregatePtr = DroskSmartPtr<ImaTransformAggregate>;
using OperandPtr = DroskSmartPtr<OrvOperand>;

// An RGB device link with uneven curves per channel, under a name with a
// character outside ASCII.
std::string linkProfile() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_ima_render_aggregates_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "l\xC3\xAFnk.icc").string();
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 0.45), cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurveTriple(curves);
  EXPECT_TRUE(cmsSaveProfileToFile(link, path.c_str()));
  cmsCloseProfile(link);
  return path;
}

// One kind: its aggregate, operand, label and shared object.
struct Kind {
  const char *name;
  std::function<AggregatePtr(const OperandPtr &)> make;
  std::function<OperandPtr(const char *)> operand;
  const char *label;
  std::function<DroskSmartPtr<ImaICCXForm>(const std::string &)> sharedXform;  // made from the profile if none
  std::function<void()> release;
};

template <class Shared>
DroskSmartPtr<ImaICCXForm> sharedXform(const std::string &profile) {
  DroskSmartPtr<Shared> shared;
  EXPECT_TRUE(Shared::instance(shared, profile) == orvNoError);
  return shared ? shared->getXform() : DroskSmartPtr<ImaICCXForm>();
}

const Kind kKinds[] = {
    {"re-render", [](const OperandPtr &o) { return AggregatePtr(new OrvImaReRenderAggregate(o)); },
     [](const char *path) { return OperandPtr(new OrvReRenderOperand(path)); }, "reRender", sharedXform<OrvReRender>,
     [] { OrvReRender::releaseInstance(); }},
    {"de-render", [](const OperandPtr &o) { return AggregatePtr(new OrvImaDeRenderAggregate(o)); },
     [](const char *path) { return OperandPtr(new OrvDeRenderOperand(path)); }, "deRender", sharedXform<OrvDeRender>,
     [] { OrvDeRender::releaseInstance(); }},
};

TEST(OrvImaRenderAggregates, RenderAsTheEffectOverTheSharedTransformAndCopiesOutliveTheOperand) {
  const std::string profile = linkProfile();
  for (const Kind &kind : kKinds) {
    SCOPED_TRACE(kind.name);
    kind.release();
    OperandPtr operand = kind.operand(profile.c_str());
    const AggregatePtr aggregate = kind.make(operand);
    ASSERT_EQ(aggregate->memberCount(), 1u);
    const ImaTransform &member = memberOf(aggregate, kind.label);
    EXPECT_STREQ(member.className(), "ImaICCEffectOperation");
    // The folder is plain ASCII; the name's "\xC3\xAF" is one character.
    const std::u16string folder(profile.begin(), profile.end() - std::string("l\xC3\xAFnk.icc").size());
    EXPECT_EQ(getAttributeValue<std::u16string>(&member, "unicodeName"), folder + u"l\u00EFnk.icc");
    EXPECT_EQ(getAttributeValue<std::int32_t>(&member, "transType"), 1);
    EXPECT_EQ(getAttributeValue<std::int32_t>(&member, "transRender"), 1);
    EXPECT_EQ(getAttributeValue<ImaDataType::ImaType>(&member, "out precision"), ImaDataType::Short);

    const DroskSmartPtr<ImaICCXForm> xform = kind.sharedXform(profile);
    EXPECT_EQ(getAttributeValue<ImaICCEffectOperation::XformValue>(&member, "xform").get(), xform.get());
    const DroskSmartPtr<ImaTransform> direct(
        new ImaICCEffectOperation(DroskSmartPtr<ImaTransform>(), ImaICCEffectOperation::XformValue(xform.get())));
    setAttributeValue<ImaDataType::ImaType>(direct.get(), "out precision", ImaDataType::Short);
    operand.release();
    expectRendersAs(aggregate, direct, builder_test_images::noisyImage(12, 8), true, rgbSource);
    kind.release();
  }
}

TEST(OrvImaRenderAggregates, Refusals) {
  const std::string missing = (std::filesystem::temp_directory_path() / "orv_ima_render_no_such.icc").string();
  const std::string classes[] = {"OrvImaReRenderAggregate", "OrvImaDeRenderAggregate"};
  const std::string kinds[] = {"ReRender", "DeRender"};
  for (std::size_t i = 0; i < 2; ++i) {
    const Kind &kind = kKinds[i];
    SCOPED_TRACE(kind.name);
    kind.release();
    // An operand of another class, named by the aggregate's class alone.
    expectRefused(*kind.make(OperandPtr(new OrvProfileOperand())), 102, classes[i],
                  "Can't get " + kinds[i] + " operand pointer");
    // The shared object's own refusal of a profile it cannot load.
    const AggregatePtr unloadable = kind.make(kind.operand(missing.c_str()));
    const auto [status, message] = builder_test_images::statusOf(*unloadable);
    EXPECT_EQ(status, 401u) << message;
    EXPECT_EQ(unloadable->memberCount(), 0u);
  }
}

}  // namespace orv_ima_render_aggregates_test
