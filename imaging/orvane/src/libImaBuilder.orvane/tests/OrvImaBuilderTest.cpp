// The render builder: packs walked into one chained group with its
// aliases, the composition of like tables, the exposure variants, matrices
// and kernels of every element type, defect aggregates that end the chain,
// the pass-through group, copies, and the refusals of bad packs.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "AllBandLutAggregate.h"
#include "ImaBufferSource.h"
#include "ImaLutOperation.h"
#include "OrvAseaOperand.h"
#include "OrvBlackPrintingOperand.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvGainOffsetOperand.h"
#include "OrvAreaOperand.h"
#include "OrvImaAreaAggregate.h"
#include "OrvImaBuilder.h"
#include "RE_Parameters.h"
#include "OrvImaNopAggregate.h"
#include "OrvKernel.h"
#include "OrvLut.h"
#include "OrvMatrix.h"
#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNoiseFilteringOperand.h"
#include "OrvParameterPack.h"
#include "OrvTransformGroup.h"
#include "Tsc1DLutT.h"
#include "builderTestImages.h"
#include "orvImaGridAsDoubles.h"
#include "orvImaPassThroughGroup.h"
#include "orvNoError.h"
#include "orvRenderBuilder.h"

namespace orv_ima_builder_test {

using builder_test_images::Buffer;
using builder_test_images::imageOf;
using builder_test_images::Pixel;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThroughAliases;
using GroupPtr = DroskSmartPtr<ImaTransformGroup>;

// Entries per curve in the test tables, for inputs 0 to 4095; clip() keeps results in the same
// range, so each result can index the next table.
constexpr std::int32_t kRows = 4096;

// Drops the first line of the message. Without a line break, find() gives npos, and npos + 1 wraps
// to 0, so the whole text is kept, as with "no error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// A 4096-entry table of `columns` curves, entry i of curve c being f(c, i).
template <class T>
DroskSmartPtr<OrvOperand> lutOperand(const std::function<std::int32_t(std::int32_t, std::int32_t)> &f,
                                     std::int32_t columns = 1, std::int32_t type = 806) {
  // Curves lie one after the other: entry 10 of curve 2 is at 2 * 4096 + 10 = 8202. The cast to T
  // narrows silently, so f has to stay within T's range. The vector ends with this function, so
  // the operand needs its own copy of the entries.
  std::vector<T> entries(static_cast<std::size_t>(kRows) * columns);
  for (std::int32_t c = 0; c < columns; ++c)
    for (std::int32_t i = 0; i < kRows; ++i) entries[c * kRows + i] = static_cast<T>(f(c, i));
  return DroskSmartPtr<OrvOperand>(new OrvLut<T>(type, "lut", kRows, columns, entries.data()));
}

std::int32_t clip(std::int32_t v) { return v < 0 ? 0 : (v > 4095 ? 4095 : v); }

// The entries are clipped already, so plus(-7) gives 0 at entry 3. The type code decides the test:
// 806 lets the builder merge neighbouring tables, 808 keeps this one a member of its own, and
// other codes put a table where another operand class is expected.
DroskSmartPtr<OrvOperand> plus(std::int32_t n, std::int32_t type = 806) {
  return lutOperand<short>([n](std::int32_t, std::int32_t i) { return clip(i + n); }, 1, type);
}
// Saturates from entry 2048 on, where 2 * 2048 = 4096 is already cut to 4095. That loss makes the
// order of doubling and adding visible in the results.
DroskSmartPtr<OrvOperand> twice(std::int32_t type = 806) {
  return lutOperand<short>([](std::int32_t, std::int32_t i) { return clip(2 * i); }, 1, type);
}

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a function
// returning a pack cannot do. An empty list still gives a pack, holding a capability without
// operands.
DroskSmartPtr<OrvParameterPack> packOf(const std::vector<DroskSmartPtr<OrvOperand>> &operands) {
  DroskSmartPtr<OrvParameterPack> pack(new OrvParameterPack());
  OrvCapabilityParameterPackPtr capability(new OrvCapabilityParameterPack("test"));
  for (const auto &operand : operands) EXPECT_TRUE(capability->addOperand(operand) == orvNoError);
  EXPECT_TRUE(pack->addCapParamPack(capability) == orvNoError);
  return pack;
}

// Includes both ends of the table range, 0 and 4095, and values on either side of 2048, where
// doubling starts to clip.
const std::vector<Pixel> kPixels = {{0, 100, 1000}, {2000, 3000, 4000}, {7, 2047, 4095}, {500, 40, 1500}};

Buffer picture() { return imageOf(kPixels, 2); }

// Every sample of the picture through f.
std::vector<Pixel> mapped(const std::function<std::int32_t(std::int32_t band, std::int32_t v)> &f) {
  // Computes the expected picture by arithmetic on the samples, without tables or operations, so a
  // fault in the builder cannot hide in the reference.
  std::vector<Pixel> out = kPixels;
  for (Pixel &p : out)
    for (std::int32_t b = 0; b < 3; ++b) p[b] = f(b, p[b]);
  return out;
}

// The group's output `name`, its "input" fed from the picture.
Buffer rendered(const GroupPtr &group, const std::string &name) {
  // Each call connects a new source to input 0, so one group can be rendered several times, once
  // for each output a test looks at.
  group->connect(0, DroskSmartPtr<ImaTransform>(new ImaBufferSource(picture(), 4, 3)), 0);
  // The cast gives null for an output that carries no image; the throw then names the output
  // instead of passing null to the renderer.
  auto *output = dynamic_cast<ImaImageOutputCP *>(group->getOutputCP(group->findOutputIndex(name)));
  if (output == nullptr) throw ImaError(3, "no image output " + name, "OrvImaBuilderTest", __LINE__);
  Buffer result;
  imaRenderToBuffer(result, output, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  return result;
}

// The member output that feeds the group's output `name`.
ImaOutputConnectionPoint *feeding(const GroupPtr &group, const std::string &name) {
  // Follows the group's alias down to the connection point of the member behind it, so tests can
  // compare pointers. The resolver also reports the owning transform, which is not needed here.
  ImaTransform *owner = nullptr;
  return group->resolveOutputAlias(group->getOutputCP(group->findOutputIndex(name)), false, owner);
}

// The variants clip to the picture's colour space, here the full range of
// its signed 16-bit samples, which no shift below leaves.
std::int32_t shifted(std::int32_t v) { return v; }

// A builder over a table of its own: the shipped one's steps, with doubles
// where the aggregates of other modules would be.
struct Doubles {
  // What the builder handed to the factories below. These are static and outlive each test, so a
  // test that reads them has to reset them first.
  static inline std::vector<ImaMatrix<double>> matrices;
  static inline std::vector<ConstDroskSmartPtr<TscGeneralKernel>> kernels;
  static inline std::int32_t defectRecords = 0;

  // The aggregate of a short look-up-table operand of any type code.
  static OrvErrorPtr lutAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
    // The cast to a reference throws std::bad_cast for an operand that is not a table of shorts.
    // Only the row count is passed on, not the columns, so this suits tables of one curve.
    const auto &lut = dynamic_cast<const OrvLut<short> &>(*operand);
    DroskSmartPtr<AllBandLutAggregate> made(new AllBandLutAggregate());
    made->setLut(ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(lut.data.get(), lut.rows, Tsc1DLutT<short>::copy)));
    aggregate = made;
    return orvNoError;
  }
  // An exposure aggregate whose output adds 10 and then doubles, and whose
  // "preAsea" shows the image after the addition.
  static OrvErrorPtr aseaWithPreAsea(const DroskSmartPtr<OrvOperand> &, DroskSmartPtr<ImaTransform> &aggregate) {
    DroskSmartPtr<ImaTransformAggregate> made(new ImaTransformAggregate());
    const auto table = [](std::function<std::int32_t(std::int32_t)> f) {
      std::vector<short> entries(kRows);
      for (std::int32_t i = 0; i < kRows; ++i) entries[i] = static_cast<short>(clip(f(i)));
      return ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<short>(entries.data(), kRows, Tsc1DLutT<short>::copy));
    };
    // `pre` has no source, which leaves its input open for the alias, while `post` is constructed
    // on top of `pre` and so is connected already. A sample of 100 becomes 110 at "preAsea" and
    // 220 at "output".
    DroskSmartPtr<ImaTransform> pre(new ImaLutOperation(DroskSmartPtr<ImaTransform>(), table([](auto i) { return i + 10; })));
    DroskSmartPtr<ImaTransform> post(new ImaLutOperation(pre, table([](auto i) { return 2 * i; })));
    made->add(pre, false);
    made->add(post, false);
    made->aliasInput(pre->getInputCP(0), "input");
    made->aliasOutput(post->getOutputCP(0), "output");
    made->aliasOutput(pre->getOutputCP(0), "preAsea");
    aggregate = made;
    return orvNoError;
  }
  // The same kind of step without a "preAsea" point, which makes the builder look elsewhere for
  // the image its variants start from. The operand is ignored and a plain +10 table is used.
  static OrvErrorPtr aseaWithout(const DroskSmartPtr<OrvOperand> &, DroskSmartPtr<ImaTransform> &aggregate) {
    return lutAggregate(plus(10), aggregate);
  }
  // Records the matrix and answers with an aggregate that changes nothing, so the chain still
  // builds and the test can look at the converted values alone.
  static OrvErrorPtr matrix(const ImaMatrix<double> &given, DroskSmartPtr<ImaTransform> &aggregate) {
    matrices.push_back(given);
    aggregate = DroskSmartPtr<ImaTransform>(new OrvImaNopAggregate());
    return orvNoError;
  }
  // Stores the smart pointer itself, which keeps the kernel alive after the builder and its group
  // are gone.
  static OrvErrorPtr kernel(const ConstDroskSmartPtr<TscGeneralKernel> &given, DroskSmartPtr<ImaTransform> &aggregate) {
    kernels.push_back(given);
    aggregate = DroskSmartPtr<ImaTransform>(new OrvImaNopAggregate());
    return orvNoError;
  }
  // Two records: +1 then doubled.
  static OrvErrorPtr defects(const DroskSmartPtr<OrvOperand> &, std::vector<DroskSmartPtr<ImaTransform>> &made) {
    // One operand gives several aggregates here. Their order in the vector is the order of the
    // chain: adding 1 and then doubling turns 7 into 16, while the reverse would give 15.
    DroskSmartPtr<ImaTransform> one;
    DroskSmartPtr<ImaTransform> two;
    lutAggregate(plus(1), one);
    lutAggregate(twice(), two);
    made = {one, two};
    defectRecords += 2;
    return orvNoError;
  }
  // Returns an error and leaves the aggregate unset. The code 77 is used by no other double, so a
  // test can tell that the factory's own error came through.
  static OrvErrorPtr failing(const DroskSmartPtr<OrvOperand> &, DroskSmartPtr<ImaTransform> &) {
    return OrvError::create(77, "factory", "refused", "here", 1);
  }
};

// Pairs each type code with the step that the builder takes for it. The codes in the tests below
// mean what this table says: 801 is skipped, 806 is merged with its like, 808 stays single, 809
// fails, and 816 and 817 are exposures with and without "preAsea".
constexpr OrvImaDispatchEntry kTestEntries[] = {
    orvImaPass(801),
    orvImaMatrix(802, Doubles::matrix),
    orvImaKernel(804, Doubles::kernel),
    orvImaLut(806),
    orvImaSingle(808, Doubles::lutAggregate),
    orvImaSingle(809, Doubles::failing),
    orvImaAsea(816, Doubles::aseaWithPreAsea),
    orvImaAsea(817, Doubles::aseaWithout),
    orvImaDefect(824, Doubles::defects),
};
// The count is derived from the array, so a new entry above needs no change here.
const OrvImaDispatchTable kTestTable = {kTestEntries, sizeof(kTestEntries) / sizeof(kTestEntries[0])};

// A failed build is reported but does not stop the caller, since EXPECT lets this function return
// a null group. Tests therefore assert the group before they use it.
GroupPtr built(const std::vector<DroskSmartPtr<OrvOperand>> &operands,
               const OrvImaDispatchTable &table = kTestTable) {
  OrvImaBuilder builder(table);
  GroupPtr group;
  const OrvErrorPtr error = builder.getImaTransformGroup(packOf(operands), group);
  EXPECT_TRUE(error == orvNoError) << messageOf(error);
  return group;
}

// The counterpart of built() for packs that must fail: it hands the error back and checks that no
// partly built chain escapes through the output argument.
OrvErrorPtr refusal(const std::vector<DroskSmartPtr<OrvOperand>> &operands,
                    const OrvImaDispatchTable &table = kTestTable) {
  OrvImaBuilder builder(table);
  GroupPtr group;
  const OrvErrorPtr error = builder.getImaTransformGroup(packOf(operands), group);
  EXPECT_FALSE(group) << "a failed build hands out no group";
  return error;
}

TEST(OrvImaBuilder, NoPackOrAnEmptyPackGivesNoGroup) {
  OrvImaBuilder builder;
  // Starts from a group that exists, so the test shows that the builder clears the caller's
  // pointer and does not merely leave it alone.
  GroupPtr group(new ImaTransformGroup());
  EXPECT_TRUE(builder.getImaTransformGroup(DroskSmartPtr<OrvParameterPack>(), group) == orvNoError);
  EXPECT_FALSE(group);
  group = GroupPtr(new ImaTransformGroup());
  EXPECT_TRUE(builder.getImaTransformGroup(packOf({}), group) == orvNoError);
  EXPECT_FALSE(group);
}

TEST(OrvImaBuilder, APackWithAnErrorGivesThatError) {
  DroskSmartPtr<OrvParameterPack> pack = packOf({plus(1)});
  // The error is set on the pack itself, whose operand is fine. It has to come back with its code
  // 55 and text intact, and with the builder's function name added to the message.
  pack->setStatus(OrvError::create(55, "somewhere", "broken pack", "file", 3));
  OrvImaBuilder builder;
  GroupPtr group;
  const OrvErrorPtr error = builder.getImaTransformGroup(pack, group);
  EXPECT_EQ(error->getCode(), 55u);
  EXPECT_NE(messageOf(error).find("broken pack"), std::string::npos);
  EXPECT_NE(messageOf(error).find("OrvImaBuilder::getImaTransformGroup"), std::string::npos);
  EXPECT_FALSE(group);
}

TEST(OrvImaBuilder, OneOperandIsTheWholeGroupBetweenItsAliases) {
  const GroupPtr group = built({plus(5, 808)});
  ASSERT_TRUE(group);
  EXPECT_STREQ(group->className(), "OrvTransformGroup");
  ASSERT_EQ(group->memberCount(), 1u);
  const DroskSmartPtr<ImaTransform> only = group->getMember(0);
  // One group input may feed several member inputs, hence the list; here it must hold exactly the
  // input of the only member.
  const auto &fed = group->getInputAlias(group->getInputCP(group->findInputIndex("input")));
  ASSERT_EQ(fed.size(), 1u);
  EXPECT_EQ(fed[0], only->getInputCP(0));
  EXPECT_EQ(feeding(group, "output"), only->getOutputCP(0));
  EXPECT_EQ(pixelsOf(rendered(group, "output")), mapped([](auto, auto v) { return clip(v + 5); }));
}

TEST(OrvImaBuilder, OperandsAreChainedInPackOrder) {
  struct Case {
    const char *name;
    std::vector<DroskSmartPtr<OrvOperand>> operands;
    std::size_t members;
    std::function<std::int32_t(std::int32_t, std::int32_t)> expected;
  };
  // For sample 500 the "skipped" case gives 2 * 500 + 9 = 1009: the tables under code 801 neither
  // count as members nor touch the picture. In "three", sample 0 is cut back to 0 after the -7 and
  // ends at 100, so clipping between steps matters.
  const std::vector<Case> cases = {
      {"two", {plus(3, 808), twice(808)}, 2, [](auto, auto v) { return clip(2 * clip(v + 3)); }},
      {"three", {twice(808), plus(-7, 808), plus(100, 808)}, 3,
       [](auto, auto v) { return clip(clip(clip(2 * v) - 7) + 100); }},
      // The kinds that render nothing leave the chain as it was.
      {"skipped", {plus(3, 801), twice(808), plus(1, 801), plus(9, 808)}, 2,
       [](auto, auto v) { return clip(clip(2 * v) + 9); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const GroupPtr group = built(c.operands);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->memberCount(), c.members);
    EXPECT_EQ(pixelsOf(rendered(group, "output")), mapped(c.expected));
  }
}

TEST(OrvImaBuilder, LikeTablesInARowBecomeOneTableAppliedInOrder) {
  // Non-commuting tables: doubling after adding differs from the reverse.
  const GroupPtr group = built({plus(3), twice(), plus(-1), plus(50, 808)});
  ASSERT_TRUE(group);
  // The three tables of type 806 collapse into one member and the 808 table stays apart, which
  // makes two. Sample 2047 goes to 2050, is cut to 4095, drops to 4094 and is cut to 4095 again,
  // so the merged table has to keep the clipping of every step.
  ASSERT_EQ(group->memberCount(), 2u);
  EXPECT_STREQ(group->getMember(0)->className(), "AllBandLutAggregate");
  EXPECT_EQ(pixelsOf(rendered(group, "output")),
            mapped([](auto, auto v) { return clip(clip(clip(clip(v + 3) * 2) - 1) + 50); }));
}

TEST(OrvImaBuilder, TablesOfAnotherTypeOrSizeAreNotComposed) {
  // All three operands carry code 806 and stand side by side, but differ in element type or in
  // number of curves. Being neighbours of one code is therefore not enough to be merged. Sample
  // 100 in band 2 goes to 101, 121 and 123.
  const auto ushortPlus = lutOperand<unsigned short>([](auto, auto i) { return clip(i + 20); });
  const auto threeBands = lutOperand<short>([](auto c, auto i) { return clip(i + c); }, 3);
  const GroupPtr group = built({plus(1), ushortPlus, threeBands});
  ASSERT_TRUE(group);
  EXPECT_EQ(group->memberCount(), 3u);
  EXPECT_EQ(pixelsOf(rendered(group, "output")), mapped([](auto b, auto v) { return clip(clip(v + 21) + b); }));
}

TEST(OrvImaBuilder, EveryTableElementTypeRendersItsCurves) {
  // Per band: v / step + band, within every type's range.
  const auto curves = [](std::int32_t step) {
    // The divisor keeps the results inside the element type: at 4095, 64 gives 63 + 2 = 65 for
    // signed char and 32 gives 127 + 2 = 129 for unsigned char. The wider types use 16, whose 255
    // + 2 = 257 no longer fits in 8 bits.
    return [step](std::int32_t band, std::int32_t v) { return v / step + band; };
  };
  struct Case {
    const char *type;
    DroskSmartPtr<OrvOperand> operand;
    std::int32_t step;
  };
  const std::vector<Case> cases = {
      {"short", lutOperand<short>(curves(16), 3), 16},
      {"unsigned short", lutOperand<unsigned short>(curves(16), 3), 16},
      {"unsigned char", lutOperand<unsigned char>(curves(32), 3), 32},
      {"char", lutOperand<signed char>(curves(64), 3), 64},
      {"long", lutOperand<std::int32_t>(curves(16), 3), 16},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    const GroupPtr group = built({c.operand});
    ASSERT_TRUE(group);
    EXPECT_EQ(pixelsOf(rendered(group, "output")), mapped(curves(c.step)));
  }
}

TEST(OrvImaBuilder, ATableOfNeitherOneNorEveryBandIsRefused) {
  const struct {
    std::int32_t columns;
    const char *message;
  } cases[] = {
      {2, "Function: OrvImaBuilder::handleThisLut: lut has 2 curves for a pack of 3 bands (needs 1 or 3)"},
      {4, "Function: OrvImaBuilder::handleThisLut: lut has 4 curves for a pack of 3 bands (needs 1 or 3)"},
  };
  for (const auto &c : cases) {
    const auto table = lutOperand<short>([](auto, auto i) { return i; }, c.columns);
    // The faulty table stands between two good ones, so the builder has already begun a chain when
    // it refuses; the whole build fails and nothing is kept of the first operand.
    const OrvErrorPtr error = refusal({plus(4, 808), table, twice(808)});
    ASSERT_TRUE(error != orvNoError) << c.columns;
    EXPECT_EQ(error->getCode(), 102u);
    EXPECT_EQ(messageOf(error), c.message);
  }
}

TEST(OrvImaBuilder, ExposureVariantsComeFromTheImageEnteringTheExposure) {
  OrvAseaParams params;
  // The spacing of the exposure variants: exp+n is n * 75 above the neutral image and exp-n the
  // same distance below, which gives the shifts listed further down.
  params.neutralButton = 75.0;
  const std::int16_t table[4] = {0, 1, 2, 3};
  const DroskSmartPtr<OrvOperand> asea(new OrvAseaOperand(4, table, table, table, nullptr, nullptr, &params));
  // The code sends the operand to aseaWithPreAsea, which ignores its contents, so the four-entry
  // tables never meet the picture. The operand must still be of the Asea class, because the
  // builder checks that and reads the neutral button from it.
  asea->setType(816);
  const GroupPtr group = built({plus(1, 808), asea});
  ASSERT_TRUE(group);
  // "preAsea" is the image after the exposure's own +10.
  EXPECT_EQ(pixelsOf(rendered(group, "output")), mapped([](auto, auto v) { return clip(2 * clip(clip(v + 1) + 10)); }));
  const std::vector<std::pair<const char *, std::int32_t>> variants = {
      {"neutral", 0}, {"exp-4", -300}, {"exp-3", -225}, {"exp-2", -150}, {"exp-1", -75},
      {"exp+1", 75},  {"exp+2", 150},  {"exp+3", 225},  {"exp+4", 300}};
  for (const auto &[name, shift] : variants) {
    SCOPED_TRACE(name);
    // Sample 100 arrives as 101 and is 111 at "preAsea"; exp-1 then gives 36 and exp-4 gives -189,
    // which stays negative because the variants are not cut to 0..4095. The lambda copies `shift`
    // under its own name, as C++17 does not let a lambda capture a structured binding directly.
    EXPECT_EQ(pixelsOf(rendered(group, name)),
              mapped([shift = shift](auto, auto v) { return shifted(clip(clip(v + 1) + 10) + shift); }));
  }
}

TEST(OrvImaBuilder, WithoutPreAseaTheVariantsComeFromTheAggregateBefore) {
  // No parameters are passed, so the variants are spaced by the operand's default neutral button,
  // which the +75 expected for exp+1 shows to be 75.
  const DroskSmartPtr<OrvOperand> asea(new OrvAseaOperand(1, std::vector<std::int16_t>{0}.data(),
                                                          std::vector<std::int16_t>{0}.data(),
                                                          std::vector<std::int16_t>{0}.data()));
  asea->setType(817);
  const GroupPtr group = built({twice(808), asea});
  ASSERT_TRUE(group);
  EXPECT_EQ(pixelsOf(rendered(group, "output")), mapped([](auto, auto v) { return clip(clip(2 * v) + 10); }));
  // The variants start from the doubled image, before the exposure's +10: sample 100 gives 200 +
  // 75 = 275 and not 285.
  EXPECT_EQ(pixelsOf(rendered(group, "exp+1")), mapped([](auto, auto v) { return shifted(clip(2 * v) + 75); }));
  EXPECT_EQ(pixelsOf(rendered(group, "neutral")), mapped([](auto, auto v) { return clip(2 * v); }));

  // First in the pack, nothing comes before it: no variants.
  const GroupPtr alone = built({asea});
  // The variants are left out without an error: the group still builds and has its "output", so
  // code that wants a variant has to ask whether it exists.
  ASSERT_TRUE(alone);
  EXPECT_FALSE(alone->hasOutputNamed("neutral"));
  EXPECT_TRUE(alone->hasOutputNamed("output"));
}

TEST(OrvImaBuilder, DefectAggregatesAreChainedOnePerRecord) {
  // The counter is shared by all tests in the program, so it is reset before the build whose
  // records are counted.
  Doubles::defectRecords = 0;
  const GroupPtr group = built({plus(5, 808), plus(0, 824), twice(808)});
  ASSERT_TRUE(group);
  EXPECT_EQ(Doubles::defectRecords, 2);
  // One member for the table before, two for the defect records and one for the table after.
  // Sample 7 goes through them as 12, 13, 26 and 52.
  ASSERT_EQ(group->memberCount(), 4u);
  EXPECT_EQ(feeding(group, "output"), group->getMember(3)->getOutputCP(0));
  EXPECT_EQ(pixelsOf(rendered(group, "output")),
            mapped([](auto, auto v) { return clip(2 * clip(2 * clip(clip(v + 5) + 1))); }));
  // First in the pack, the first record's aggregate is the group's input.
  const GroupPtr first = built({plus(0, 824)});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getInputAlias(first->getInputCP(first->findInputIndex("input")))[0],
            first->getMember(0)->getInputCP(0));
  EXPECT_EQ(pixelsOf(rendered(first, "output")), mapped([](auto, auto v) { return clip(2 * clip(v + 1)); }));
}

template <class T>
DroskSmartPtr<OrvOperand> matrixOf(const std::vector<T> &values, std::int32_t rows, std::int32_t columns) {
  return DroskSmartPtr<OrvOperand>(new OrvMatrix<T>(802, "m", rows, columns, values.data()));
}

// resize() has to come before the writes, because a new kernel holds no values to write to. The
// values are copied in flat order, matching the order in which the test reads them back.
template <class T>
DroskSmartPtr<OrvOperand> kernelOf(const std::vector<T> &values, std::int32_t rows, std::int32_t columns) {
  auto *kernel = new OrvKernel<T>();
  kernel->setType(804);
  kernel->resize(rows, columns);
  for (std::size_t i = 0; i < values.size(); ++i) kernel->data[i] = values[i];
  return DroskSmartPtr<OrvOperand>(kernel);
}

// Each element type's extremes and a plain value, as stored and as the
// doubles they must become.
struct ConversionCase {
  const char *type;
  DroskSmartPtr<OrvOperand> matrix;
  DroskSmartPtr<OrvOperand> kernel;
  std::vector<double> expected;
};

template <class T>
ConversionCase conversionCase(const char *type) {
  // Uses lowest() and not min(), which for floating types is the smallest positive value. Six
  // values fill a grid of 2 by 3, and a double holds each of them exactly, so the test can compare
  // without a tolerance.
  const std::vector<T> values = {std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), static_cast<T>(7),
                                 static_cast<T>(0), static_cast<T>(1), static_cast<T>(2)};
  std::vector<double> expected;
  for (T v : values) expected.push_back(static_cast<double>(v));
  return {type, matrixOf(values, 2, 3), kernelOf(values, 2, 3), expected};
}

TEST(OrvImaBuilder, MatricesAndKernelsOfEveryElementTypeBecomeExactDoubles) {
  const std::vector<ConversionCase> cases = {
      conversionCase<std::uint8_t>("u8"),   conversionCase<std::int8_t>("i8"),   conversionCase<std::uint16_t>("u16"),
      conversionCase<std::int16_t>("i16"),  conversionCase<std::uint32_t>("u32"), conversionCase<std::int32_t>("i32"),
      conversionCase<float>("float"),       conversionCase<double>("double")};
  for (const ConversionCase &c : cases) {
    SCOPED_TRACE(c.type);
    // Clears what earlier cases recorded, so that the size checks below count this case's matrix
    // and kernel alone.
    Doubles::matrices.clear();
    Doubles::kernels.clear();
    const GroupPtr group = built({c.matrix, c.kernel});
    ASSERT_TRUE(group);
    ASSERT_EQ(Doubles::matrices.size(), 1u);
    const ImaMatrix<double> &matrix = Doubles::matrices[0];
    EXPECT_EQ(matrix.rows, 2);
    EXPECT_EQ(matrix.columns, 3);
    ASSERT_EQ(Doubles::kernels.size(), 1u);
    const TscGeneralKernel &kernel = *Doubles::kernels[0];
    // Width is the number of columns and height the number of rows. The grid is not square, so an
    // exchange of the two would show.
    EXPECT_EQ(kernel.getWidth(), 3);
    EXPECT_EQ(kernel.getHeight(), 2);
    for (std::int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(matrix.get(i), c.expected[i]) << i;
      EXPECT_EQ(kernel.getKernel()[i], c.expected[i]) << i;
    }
  }
  // The unsigned 32-bit maximum keeps its value.
  OrvImaGridValues values;
  // Calls the conversion directly on a single value. Read as a signed number the same bits would
  // be -1, so this catches a detour through a signed 32-bit type.
  ASSERT_TRUE(orvImaMatrixAsDoubles(*matrixOf<std::uint32_t>({4294967295u}, 1, 1), values) == orvNoError);
  EXPECT_EQ(values.values[0], 4294967295.0);
}

TEST(OrvImaBuilder, CodesItDoesNotKnowAreRefused) {
  for (std::int32_t code : {823, 800, 0, -5, 834, 3000, 3002}) {
    SCOPED_TRACE(code);
    // The unknown code comes second, after an operand that builds, so this also covers giving up a
    // chain that has been started.
    const OrvErrorPtr error = refusal({plus(1, 808), plus(1, code)});
    EXPECT_EQ(error->getCode(), 102u);
    EXPECT_EQ(messageOf(error), "Function: getTransform: Unrecognized operand");
  }
}

TEST(OrvImaBuilder, CodesWithoutTheirAggregateInATableAreRefused) {
  // A build whose table lacks an aggregate refuses its operands clearly.
  static constexpr OrvImaDispatchEntry kWithout[] = {orvImaSingle(829, nullptr)};
  // The code is in the table but its factory is null. That is reported with the operand type in
  // the message, unlike a code that the table does not list, which is only called unrecognized.
  const OrvImaDispatchTable table{kWithout, 1};
  const OrvErrorPtr error = refusal({plus(1, 829)}, table);
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error),
            "Function: OrvImaBuilder::getImaTransformGroup: No aggregate for operand type 829 is available in this build");
}

TEST(OrvImaBuilder, AnAreaOperandBecomesTheAreaAggregate) {
  RE_Parameters set;
  DroskSmartPtr<OrvAreaOperand> area(new OrvAreaOperand());
  // The operand refers to a local object by pointer, so `set` has to stay alive while the group is
  // built; it is declared first and therefore destroyed last.
  area->reParameters = &set;
  const GroupPtr group = built({DroskSmartPtr<OrvOperand>(area.get())}, orvImaDispatchTable);
  ASSERT_TRUE(group);
  ASSERT_EQ(group->memberCount(), 1u);
  EXPECT_NE(dynamic_cast<OrvImaAreaAggregate *>(group->getMember(0).get()), nullptr);
}

TEST(OrvImaBuilder, TheShippedTableHasAnAggregateForEveryCodeThatRenders) {
  for (std::size_t i = 0; i < orvImaDispatchTable.count; ++i) {
    const OrvImaDispatchEntry &entry = orvImaDispatchTable.entries[i];
    SCOPED_TRACE(entry.code);
    // Only the steps that call a factory are checked, each for the pointer it uses: `make` for
    // single and exposure steps, `makeDefects` for defects. An entry added with a null factory
    // fails here and not first when such an operand is rendered.
    if (entry.step == OrvImaStep::single || entry.step == OrvImaStep::asea) EXPECT_NE(entry.make, nullptr);
    if (entry.step == OrvImaStep::defect) EXPECT_NE(entry.makeDefects, nullptr);
  }
}

TEST(OrvImaBuilder, EnhancementOperandsBecomeTheirAggregatesInPackOrder) {
  // The operands are used as constructed, without setType(), so the test also relies on each class
  // giving itself the code that leads to its entry in the shipped table.
  const GroupPtr group = built({DroskSmartPtr<OrvOperand>(new OrvNoiseFilteringOperand()),
                                DroskSmartPtr<OrvOperand>(new OrvGainOffsetOperand()),
                                DroskSmartPtr<OrvOperand>(new OrvNeutralGammaAdjustOperand()),
                                DroskSmartPtr<OrvOperand>(new OrvBlackPrintingOperand())},
                               orvImaDispatchTable);
  ASSERT_TRUE(group);
  const char *const classes[] = {"OrvImaNoiseFilteringAggregate", "OrvImaGainOffsetAggregate",
                                 "OrvImaNeutralGammaAdjustAggregate", "OrvImaBlackPrintingAggregate"};
  for (std::int32_t i = 0; i < 4; ++i) {
    // typeid on the dereferenced member gives its dynamic type, but the text of name() depends on
    // the compiler and may be mangled, so the class name is searched for and not compared.
    const std::string name = typeid(*group->getMember(i)).name();
    EXPECT_NE(name.find(classes[i]), std::string::npos) << name;
  }
}

TEST(OrvImaBuilder, EnhancementOperandsOfAnotherClassAreRefused) {
  const struct {
    std::int32_t code;
    const char *message;
  } cases[] = {
      {830, "Can't get black printing operand pointer"},
      {831, "Can't get gain offset operand pointer"},
      {832, "Can't get neutral gamma adjust operand pointer"},
      {833, "Can't get noise filtering operand pointer"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    // A table of shorts under an enhancement code: the code alone picks the entry, and the
    // operand's class is checked afterwards, so a mismatch becomes an error and not a bad cast.
    const OrvErrorPtr error = refusal({plus(0, c.code)}, orvImaDispatchTable);
    EXPECT_EQ(error->getCode(), 102u);
    EXPECT_EQ(messageOf(error), std::string("Function: OrvImaBuilder::getImaTransformGroup: ") + c.message);
  }
}

TEST(OrvImaBuilder, BadOperandsAreRefusedWithTheirReason) {
  struct Case {
    const char *name;
    DroskSmartPtr<OrvOperand> operand;
    std::uint32_t code;
    const char *message;
  };
  DroskSmartPtr<OrvOperand> emptyLut(new OrvLut<short>());
  emptyLut->setType(806);
  // Built correctly as 2 by 2 with four values; raising `rows` to 3 makes it claim six. The
  // builder has to compare the size with the data before it reads, or it would run past the end.
  auto *torn = new OrvMatrix<float>(802, "m", 2, 2, std::vector<float>(4, 1.0f).data());
  torn->rows = 3;
  DroskSmartPtr<OrvOperand> emptyKernel(new OrvKernel<short>());
  emptyKernel->setType(804);
  // A code of 0 in a case means that the error's code is not checked, only its text. Each operand
  // is placed after a good one, so every refusal happens with a chain already begun.
  const std::vector<Case> cases = {
      {"float table", lutOperand<float>([](auto, auto i) { return i; }), 102,
       "Function: OrvImaBuilder::handleLutForTransformGroup: unknown lut data type"},
      {"table without entries", emptyLut, 102, "Function: OrvImaBuilder::handleThisLut: lut data does not match its size"},
      {"matrix of no matrix type", plus(0, 802), 102, "Function: getTransform: unknown matrix data type"},
      {"kernel of no kernel type", plus(0, 804), 102, "Function: getTransform: unknown kernel data type"},
      {"matrix bigger than its values", DroskSmartPtr<OrvOperand>(torn), 102,
       "Function: OrvImaBuilder::getImaTransformGroup: matrix data does not match its size"},
      {"kernel of no values", emptyKernel, 0, "DroskError exception in IMA related to convolution build operation"},
      {"exposure of another class", plus(0, 816), 102,
       "Function: OrvImaBuilder::getImaTransformGroup: Can't get ASEA operand pointer"},
      {"factory refusal", plus(0, 809), 77, "Function: factory: refused"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const OrvErrorPtr error = refusal({plus(1, 808), c.operand});
    if (c.code != 0) {
      EXPECT_EQ(error->getCode(), c.code);
    }
    EXPECT_NE(messageOf(error).find(c.message), std::string::npos) << messageOf(error);
  }
}

TEST(OrvImaBuilder, AnAggregateThatFailedToBuildGivesItsOwnReason) {
  // Ast, Citras and adaptive sharpening refuse an operand of another class
  // before any aggregate is made.
  const OrvErrorPtr error = refusal({plus(0, 810)}, orvImaDispatchTable);
  // Code 102 shows that the refusal came from the check on the operand; an aggregate constructor
  // given a wrong operand reports 105 instead.
  EXPECT_EQ(error->getCode(), 102u);
  EXPECT_EQ(messageOf(error), "Function: OrvImaBuilder::getImaTransformGroup: Can't get AST operand pointer");
}

TEST(OrvImaBuilder, CopiesFindTheirMembersAndRenderAlike) {
  const GroupPtr group = built({plus(3), twice(808)});
  ASSERT_TRUE(group);
  // Copies one member out of a finished chain. The copy has to render on its own as v + 3, without
  // the doubling table that follows the original.
  const DroskSmartPtr<ImaTransform> lutCopy = group->getMember(0)->clone();
  EXPECT_STREQ(lutCopy->className(), "AllBandLutAggregate");
  EXPECT_EQ(pixelsOf(renderedThroughAliases(lutCopy, picture())), mapped([](auto, auto v) { return clip(v + 3); }));

  const DroskSmartPtr<ImaTransform> nop(new OrvImaNopAggregate());
  const DroskSmartPtr<ImaTransform> nopCopy = nop->clone();
  // Finding "nop" in the copy shows that the label was copied and that the lookup works on the
  // copy's own member.
  EXPECT_EQ(dynamic_cast<ImaTransformAggregate &>(*nopCopy).getTransform("nop")->label, "nop");
  EXPECT_EQ(pixelsOf(renderedThroughAliases(nopCopy, picture())), kPixels);

  const DroskSmartPtr<ImaTransform> groupCopy = group->clone();
  EXPECT_STREQ(groupCopy->className(), "OrvTransformGroup");
}

TEST(OrvImaBuilder, TheSceneGetsThisBuilderAndItsPassThroughGroup) {
  // Compares the function's address, so the scene's hook must be this very function and not merely
  // one that behaves alike.
  EXPECT_EQ(orvRenderBuilder.makePassThroughGroup, &orvImaPassThroughGroup);
  GroupPtr group;
  orvImaPassThroughGroup(group);
  ASSERT_TRUE(group);
  EXPECT_EQ(pixelsOf(rendered(group, "output")), kPixels);

  GroupPtr shipped;
  // Goes through the shipped table and not the test's, with two tables of type 806 in a row.
  // Sample 100 must come out as 105, and 4095 must stay at 4095.
  ASSERT_TRUE(orvRenderBuilder.getImaTransformGroup(packOf({plus(2), plus(3)}), shipped) == orvNoError);
  ASSERT_TRUE(shipped);
  EXPECT_EQ(pixelsOf(rendered(shipped, "output")), mapped([](auto, auto v) { return clip(v + 5); }));
}

}  // namespace orv_ima_builder_test
