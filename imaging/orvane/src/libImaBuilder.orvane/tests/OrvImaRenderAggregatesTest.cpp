// The profile aggregate: the rendering intent its letter picks, the output
// precision and colour space, one profile or two joined, and its refusals.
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

#include "ImaGenericColorSpace.h"
#include "ImaICCEffectOperation.h"
#include "ImaXformCombineTransform.h"
#include "OrvDeRender.h"
#include "OrvDeRenderOperand.h"
#include "OrvImaDeRenderAggregate.h"
#include "OrvImaProfileAggregate.h"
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
  // The process number in the folder's name keeps test processes that run at the same time from
  // writing over each other's profile.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_ima_render_aggregates_test_" + std::to_string(::getpid()));
  // An existing folder is no error, so several tests of one process can call this and write the
  // same file again.
  std::filesystem::create_directories(folder);
  // The two escapes are the UTF-8 bytes of one character. A hexadecimal escape takes in every hex
  // digit after it, and it ends correctly here because "n" is not one.
  const std::string path = (folder / "l\xC3\xAFnk.icc").string();
  // Each channel gets a different gamma, so exchanged channels or a skipped transform would change
  // the rendered pixels.
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 0.45), cmsBuildGamma(nullptr, 1.8), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  // The link profile holds its own copy of the curves, so they can be freed before it is saved.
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
  // Drops the process-wide object, so that the next use has to make it from the profile named
  // then.
  std::function<void()> release;
};

template <class Shared>
DroskSmartPtr<ImaICCXForm> sharedXform(const std::string &profile) {
  // A failed expectation does not stop a function that returns a value, so a null object is still
  // possible below and is passed on as an empty transform.
  DroskSmartPtr<Shared> shared;
  EXPECT_TRUE(Shared::instance(shared, profile) == orvNoError);
  return shared ? shared->getXform() : DroskSmartPtr<ImaICCXForm>();
}

// The order counts: the refusal test matches these rows by index with its own lists of class
// names.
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
    // An object left by an earlier test could come from another profile, so it is dropped before
    // the aggregate asks for one.
    kind.release();
    OperandPtr operand = kind.operand(profile.c_str());
    const AggregatePtr aggregate = kind.make(operand);
    ASSERT_EQ(aggregate->memberCount(), 1u);
    const ImaTransform &member = memberOf(aggregate, kind.label);
    EXPECT_STREQ(member.className(), "ImaICCEffectOperation");
    // The folder is plain ASCII; the name's "\xC3\xAF" is one character.
    const std::u16string folder(profile.begin(), profile.end() - std::string("l\xC3\xAFnk.icc").size());
    // The name is 9 bytes in UTF-8 but 8 units in UTF-16, so widening byte by byte would give a
    // wrong string. The folder part may be widened that way only because it is plain ASCII.
    EXPECT_EQ(getAttributeValue<std::u16string>(&member, "unicodeName"), folder + u"l\u00EFnk.icc");
    EXPECT_EQ(getAttributeValue<std::int32_t>(&member, "transType"), 1);
    EXPECT_EQ(getAttributeValue<std::int32_t>(&member, "transRender"), 1);
    EXPECT_EQ(getAttributeValue<ImaDataType::ImaType>(&member, "out precision"), ImaDataType::Short);

    // The object already exists by now, made when the aggregate was constructed. This call
    // therefore fetches the same one, and the pointer comparison below proves that the member uses
    // it.
    const DroskSmartPtr<ImaICCXForm> xform = kind.sharedXform(profile);
    EXPECT_EQ(getAttributeValue<ImaICCEffectOperation::XformValue>(&member, "xform").get(), xform.get());
    const DroskSmartPtr<ImaTransform> direct(
        new ImaICCEffectOperation(DroskSmartPtr<ImaTransform>(), ImaICCEffectOperation::XformValue(xform.get())));
    // The aggregate sets this precision itself, so the effect made by hand needs it too before the
    // renders can be compared.
    setAttributeValue<ImaDataType::ImaType>(direct.get(), "out precision", ImaDataType::Short);
    // Drops the test's hold on the operand, so neither the original nor its copies can count on it
    // while rendering.
    operand.release();
    expectRendersAs(aggregate, direct, builder_test_images::noisyImage(12, 8), true, rgbSource);
    // Leaves no shared object behind for the next kind or the next test.
    kind.release();
  }
}

TEST(OrvImaRenderAggregates, Refusals) {
  const std::string missing = (std::filesystem::temp_directory_path() / "orv_ima_render_no_such.icc").string();
  const std::string classes[] = {"OrvImaReRenderAggregate", "OrvImaDeRenderAggregate"};
  const std::string kinds[] = {"ReRender", "DeRender"};
  // The index ties each kind to its expected names, re-render first and de-render second.
  for (std::size_t i = 0; i < 2; ++i) {
    const Kind &kind = kKinds[i];
    SCOPED_TRACE(kind.name);
    // With a shared object still in place the missing profile might never be opened, and the load
    // failure checked below would not occur.
    kind.release();
    // An operand of another class, named by the aggregate's class alone.
    expectRefused(*kind.make(OperandPtr(new OrvProfileOperand())), 102, classes[i],
                  "Can't get " + kinds[i] + " operand pointer");
    // The shared object's own refusal of a profile it cannot load.
    const AggregatePtr unloadable = kind.make(kind.operand(missing.c_str()));
    // Code 401 is passed through from the shared object, unlike the aggregate's own 102 for a
    // wrong class. No member is left in the aggregate after it.
    const auto [status, message] = builder_test_images::statusOf(*unloadable);
    EXPECT_EQ(status, 401u) << message;
    EXPECT_EQ(unloadable->memberCount(), 0u);
  }
}

// ---- profiles named by the operand

using XformValue = ImaICCEffectOperation::XformValue;

// Some callers pass a temporary, so the operand must not rely on the address of the settings after
// its constructor returns.
OperandPtr profileOperand(const OrvProfileSettings &settings) { return OperandPtr(new OrvProfileOperand(&settings)); }

// An empty second path means a single profile.
OrvProfileSettings linkSettings(const std::string &first, const std::string &second = std::string()) {
  OrvProfileSettings settings;
  settings.profile1Path = first;
  settings.profile2Path = second;
  return settings;
}

TEST(OrvImaProfileAggregate, TheIntentsFirstLetterPicksTheRenderingIntent) {
  const std::string link = linkProfile();
  // The styles follow the ICC numbering: 0 perceptual, 1 relative colorimetric, 2 saturation, 3
  // absolute colorimetric. Upper and lower case count alike, and an empty or unknown intent falls
  // back to 0. So does " S", because the leading space is its first character.
  const struct {
    const char *intent;
    std::int32_t style;
  } cases[] = {{"A", 3}, {"absolute", 3}, {"C", 1}, {"colorimetric", 1}, {"S", 2}, {"s", 2},
               {"P", 0}, {"", 0},         {"x", 0}, {" S", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.intent);
    OrvProfileSettings settings = linkSettings(link);
    settings.renderIntent = c.intent;
    XformValue xform;
    // The transform is made straight from the settings, without an operand or an aggregate. The
    // assertion keeps a null result from being dereferenced below.
    ASSERT_TRUE(OrvImaProfileAggregate::getXform(settings, xform) == orvNoError);
    EXPECT_TRUE(xform->isValid());
    EXPECT_EQ(xform->style, c.style);
    // The type stays 1 whatever the intent, so the letter affects only the style.
    EXPECT_EQ(xform->type, 1);
  }
}

TEST(OrvImaProfileAggregate, OutputPrecisionAndColourSpaceFollowTheOperand) {
  const std::string link = linkProfile();
  // Only the exact text "U8" selects 8 bits: lower case, a trailing space, an empty text and "U16"
  // all give Short. The band count is varied along with it, with 0 and -1 both standing for no
  // colour space.
  const struct {
    const char *dataType;
    std::int32_t bands;
    ImaDataType::ImaType precision;
  } cases[] = {{"U8", 3, ImaDataType::UnsignedChar}, {"u8", 0, ImaDataType::Short},
               {"U16", -1, ImaDataType::Short},      {"", 3, ImaDataType::Short},
               {"U8 ", 3, ImaDataType::Short}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dataType);
    OrvProfileSettings settings = linkSettings(link);
    settings.dataType = c.dataType;
    settings.colorSpaceBands = c.bands;
    const AggregatePtr aggregate(new OrvImaProfileAggregate(profileOperand(settings)));
    ASSERT_EQ(aggregate->memberCount(), 1u);
    const ImaTransform &member = memberOf(aggregate, "profile");
    EXPECT_EQ(getAttributeValue<ImaDataType::ImaType>(&member, "out precision"), c.precision);
    const ConstDroskSmartPtr<ImaColorSpace> colors =
        getAttributeValue<ConstDroskSmartPtr<ImaColorSpace>>(&member, "colorSpace");
    // Without a positive band count the attribute must be null. With 3 bands it must equal a
    // three-channel space from 0 to 4095.
    if (c.bands <= 0) {
      EXPECT_TRUE(colors.isNull());
    } else {
      ASSERT_FALSE(colors.isNull());
      EXPECT_TRUE(colors->equals(ImaGenericColorSpace(3, 0.0, 4095.0)));
    }
  }
}

TEST(OrvImaProfileAggregate, RendersAsTheEffectOverItsProfilesAndCopiesOutliveTheOperand) {
  const std::string link = linkProfile();
  for (const std::string &second : {std::string(), link}) {
    SCOPED_TRACE(second.empty() ? "one profile" : "two profiles");
    OperandPtr operand = profileOperand(linkSettings(link, second));
    const AggregatePtr aggregate(new OrvImaProfileAggregate(operand));
    // The operand is let go before the first render, so the aggregate has to work from what it
    // took at construction.
    operand.release();
    // Style 0 is what the default intent gives. The first profile is opened with type 1 and the
    // second with type 2.
    const XformValue first(new ImaICCXForm(link, 0, 1));
    // A single profile is used as it is; combining happens only when there are two. The two empty
    // transforms fill the remaining places of the call.
    const XformValue xform =
        second.empty() ? first
                       : ImaXformCombineTransform::combineXforms(first, XformValue(new ImaICCXForm(second, 0, 2)),
                                                                 XformValue(), XformValue());
    const DroskSmartPtr<ImaTransform> direct(new ImaICCEffectOperation(DroskSmartPtr<ImaTransform>(), xform));
    setAttributeValue<ImaDataType::ImaType>(direct.get(), "out precision", ImaDataType::Short);
    // Precision and colour space are set to what the aggregate is expected to choose for settings
    // that name only profiles.
    setAttributeValue<ConstDroskSmartPtr<ImaColorSpace>>(
        direct.get(), "colorSpace", ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(3, 0, 4095)));
    expectRendersAs(aggregate, direct, builder_test_images::noisyImage(12, 8), true, rgbSource);
  }
}

TEST(OrvImaProfileAggregate, Refusals) {
  const std::string link = linkProfile();
  const std::string missing = (std::filesystem::temp_directory_path() / "orv_ima_profile_no_such.icc").string();
  // Each row that names a missing file expects that file's path in the text, so the two rows also
  // show which of the two profiles was blamed. With no profile at all the message ends in an empty
  // name.
  const struct {
    const char *name;
    OperandPtr operand;
    std::uint32_t code;
    std::string function;
    std::string text;
  } cases[] = {
      {"another class", OperandPtr(new OrvReRenderOperand(link.c_str())), 102, "OrvImaProfileAggregate()",
       "Can't get Profile operand pointer"},
      {"first missing", profileOperand(linkSettings(missing, link)), 1, "OrvImaProfileAggregate::getXform",
       "Unable to create ImaXformTransform for " + missing},
      {"second missing", profileOperand(linkSettings(link, missing)), 1, "OrvImaProfileAggregate::getXform",
       "Unable to create ImaXformTransform for " + missing},
      {"no profile", profileOperand(OrvProfileSettings()), 1, "OrvImaProfileAggregate::getXform",
       "Unable to create ImaXformTransform for "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The aggregate is held by a temporary that lasts until the call has finished, which is long
    // enough for its status to be read.
    expectRefused(*AggregatePtr(new OrvImaProfileAggregate(c.operand)), c.code, c.function, c.text);
  }
}

}  // namespace orv_ima_render_aggregates_test
