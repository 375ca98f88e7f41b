// The transforms that carry ICC transforms through a graph: "ICC Xform",
// "ICC Xform Combine" with its changing number of inputs, the direct
// combination, and folding a table into a transform.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "IccTestKit.h"
#include "ImaError.h"
#include "ImaICCEffectOperation.h"
#include "ImaICCInitializer.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSaveTransformVector.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXformCombineTransform.h"
#include "ImaXformLutCombineTransform.h"
#include "ImaXformTransform.h"
#include "Tsc1DLutT.h"
#include "getAttributeValue.h"
#include "imaFoldLutTables.h"

namespace ima_xform_combine_transform_test {

using namespace icc_test_kit;
using XformValue = ConstDroskSmartPtr<ImaICCXForm>;

// Always gives a transform, even for a path that does not exist: the bad profile shows up later,
// in the status text or in the published value.
DroskSmartPtr<ImaTransform> xformOf(const std::string &path) {
  return DroskSmartPtr<ImaTransform>(new ImaXformTransform(XformValue(new ImaICCXForm(path, 0, 1))));
}

// The value a transform publishes on its output, through the transform
// input of an effect operation connected to it.
XformValue valueOf(const DroskSmartPtr<ImaTransform> &transform) {
  // The effect gets no image input, only the transform, as nothing but its xformInput is read. It
  // dies on return, while the value is held by its own counted pointer.
  const DroskSmartPtr<ImaICCEffectOperation> effect(
      new ImaICCEffectOperation(DroskSmartPtr<ImaTransform>(), transform));
  return effect->xformInput->getValue(nullptr);
}

// Three pixels through a transform at 12 bits.
std::vector<std::uint16_t> convert(const ImaICCXForm &xform, std::vector<std::uint16_t> pixels) {
  // One row of pixels.size() / 3 pixels, so the 600 values of ramp12 make 200 columns. A size that
  // is no multiple of 3 would leave its last samples unconverted.
  const auto columns = static_cast<std::int32_t>(pixels.size() / 3);
  DroskSmartPtr<ImaRectBuffer> in(new ImaRectBuffer(columns, 1, 3, PixelInterleaved,
                                                    ImaDataType(ImaDataType::UnsignedShort),
                                                    reinterpret_cast<std::uint8_t *>(pixels.data()), false));
  // The output buffer is laid over this vector's memory, so apply writes straight into what is
  // returned. The vector must have its full size before data() is taken, and must not grow
  // afterwards.
  std::vector<std::uint16_t> result(pixels.size());
  DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(columns, 1, 3, PixelInterleaved,
                                                     ImaDataType(ImaDataType::UnsignedShort),
                                                     reinterpret_cast<std::uint8_t *>(result.data()), false));
  EXPECT_TRUE(xform.isValid());
  // 4095 is the largest sample value on both sides, which makes this a 12-bit conversion although
  // the samples are stored in 16 bits.
  xform.apply(*in, *out, 4095, 4095);
  return result;
}

std::vector<std::uint16_t> ramp12() {
  std::vector<std::uint16_t> values(3 * 200);
  // Steps of 677 wrapped at 4096 give 0, 677, 1354, 2031, 2708, 3385, 4062, 643 and so on. As 677
  // is odd, no value repeats within the 600, and the channels of a pixel differ, so swapped
  // channels would show.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i * 677 % 4096);
  return values;
}

TEST(ImaXformTransform, PublishesItsOwnCopy) {
  const XformValue given(new ImaICCXForm(deRender(), 0, 1));
  const DroskSmartPtr<ImaTransform> xform(new ImaXformTransform(given));
  ASSERT_EQ(statusText(*xform), "good");
  const XformValue published = valueOf(xform);
  ASSERT_FALSE(published.isNull());
  // A different object from the one handed in, yet valid: the copy loads its own transform from
  // the profile name.
  EXPECT_NE(published.get(), given.get());
  EXPECT_TRUE(published->isValid());

  // Having no transform at all and having one that cannot load are told apart by their status
  // texts.
  const DroskSmartPtr<ImaTransform> empty(new ImaXformTransform());
  EXPECT_EQ(statusText(*empty), "Null ICC Xform in ImaXformTransform");
  EXPECT_EQ(statusText(*xformOf("/no/such/profile.icc")), "ICC XForm provided to ImaXformTransform is not ok");
}

// None gives an empty value; one live input passes its object through; two
// give a new transform equal to the chain within a few codes.
TEST(ImaXformCombineTransform, JoinsWhatArrives) {
  const DroskSmartPtr<ImaXformCombineTransform> none(new ImaXformCombineTransform());
  ASSERT_EQ(statusText(*none), "good");
  EXPECT_TRUE(valueOf(DroskSmartPtr<ImaTransform>(none.get())).isNull());

  const DroskSmartPtr<ImaTransform> there = xformOf(deRender());
  // Input 0 stays empty and only input 1 is live, so the single transform has to be found past a
  // gap.
  const DroskSmartPtr<ImaXformCombineTransform> one(new ImaXformCombineTransform(DroskSmartPtr<ImaTransform>(), there));
  // A second counted pointer made from get() is sound here because the count lives in the object
  // itself; with a count kept beside the pointer, the object would be deleted twice.
  const XformValue single = valueOf(DroskSmartPtr<ImaTransform>(one.get()));
  EXPECT_EQ(single.get(), valueOf(there).get()) << "the same object";

  const DroskSmartPtr<ImaTransform> back = xformOf(reRender());
  const DroskSmartPtr<ImaXformCombineTransform> two(new ImaXformCombineTransform(there, back));
  const XformValue joined = valueOf(DroskSmartPtr<ImaTransform>(two.get()));
  ASSERT_FALSE(joined.isNull());
  EXPECT_NE(joined.get(), valueOf(there).get());
  const std::vector<std::uint16_t> pixels = ramp12();
  // The first conversion is rounded to whole 12-bit codes before the second one reads it, an error
  // of at most half a code. Multiplied by 12.92 that is 6.46, which the limit of 7.0 below covers.
  const std::vector<std::uint16_t> chained = convert(*valueOf(back), convert(*valueOf(there), pixels));
  const std::vector<std::uint16_t> combined = convert(*joined, pixels);
  // The chain rounds the linear values to 12 bits, which the sRGB encoding
  // multiplies by up to 12.92 near black.
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_NEAR(combined[i], chained[i], 7.0) << i;

  // The null arguments are skipped, not treated as errors. The same two transforms in the same
  // order must give exactly the pixels of the graph version, so this comparison has no tolerance.
  const XformValue direct =
      ImaXformCombineTransform::combineXforms(XformValue(new ImaICCXForm(deRender(), 0, 1)), XformValue(),
                                              XformValue(new ImaICCXForm(reRender(), 0, 1)), XformValue());
  EXPECT_EQ(convert(*direct, pixels), combined);
  EXPECT_TRUE(ImaXformCombineTransform::combineXforms(XformValue(), XformValue(), XformValue(), XformValue()).isNull());
  // Unlike the graph, which passes a single live input through as the same object, the direct call
  // makes a new transform even from one.
  const XformValue alone = ImaXformCombineTransform::combineXforms(XformValue(new ImaICCXForm(deRender(), 0, 1)),
                                                                   XformValue(), XformValue(), XformValue());
  EXPECT_TRUE(alone->isValid()) << "even one transform is joined anew";
}

TEST(ImaXformCombineTransform, InputsFollowMaxICCProfiles) {
  const DroskSmartPtr<ImaXformCombineTransform> combine(new ImaXformCombineTransform());
  // Reads the inputs anew on each call, so one lambda shows the list after every change of the
  // count.
  const auto names = [&] {
    std::string all;
    for (std::size_t i = 0; i < combine->inputCount(); ++i)
      all += combine->getInputCP(static_cast<std::int32_t>(i))->name + " ";
    return all;
  };
  EXPECT_EQ(names(), "in0 in1 in2 in3 ");
  // Input 3 is connected first, so that shrinking to 2 has a live connection to drop. Growing back
  // to 4 must not bring that connection back.
  combine->connect(3, xformOf(deRender()), 0);
  combine->maxICCProfiles->setValue(2);
  EXPECT_EQ(names(), "in0 in1 ");
  combine->maxICCProfiles->setValue(4);
  EXPECT_EQ(names(), "in0 in1 in2 in3 ");
  EXPECT_EQ(combine->getInputCP(3)->getConnectedOutput(false), nullptr) << "a new, unconnected input";
  // A negative count acts as zero: no inputs are left, and the published value is null as with
  // nothing connected.
  combine->maxICCProfiles->setValue(-1);
  EXPECT_EQ(names(), "");
  EXPECT_TRUE(valueOf(DroskSmartPtr<ImaTransform>(combine.get())).isNull());
}

// Graph text is outside input: a profile count past what one transform can
// join is refused as the attribute is read, in the combine and in the
// aggregate; set directly, it leaves the inputs and numbered sets as they
// were.
TEST(ImaXformCombineTransform, ProfileCountsFromTextAreBounded) {
  // Each reader wraps the refusal in its own error: the plain block's 13,
  // the aggregate's 3.
  for (const auto &[name, code] : {std::pair<const char *, std::uint32_t>{"ICC Xform Combine", 13},
                                   std::pair<const char *, std::uint32_t>{"ICCCombineAgg", 3}}) {
    const DroskSmartPtr<ImaTransform> made = findTransformByShortName(name)->create();
    // The header is written with id "0", matching the "0: Transform " prefix that readWith skips
    // again.
    ImaSaveTransformVector list{{made.get(), "0"}};
    std::ostringstream out;
    ASSERT_TRUE(made->writeHeader(list, out, "0: Transform ", 0));
    const std::string text = out.str();
    // The space after the 4 is part of the search, so a longer number starting with 4 would not
    // match. The replacement covers 18 characters, 14 for the name, 3 for " = " and 1 for the
    // digit, and leaves that space in place.
    const std::size_t at = text.find("MaxICCProfiles = 4 ");
    ASSERT_NE(at, std::string::npos) << text;
    const auto readWith = [&](const std::string &count) {
      std::istringstream in(std::string(text).replace(at, 18, "MaxICCProfiles = " + count));
      // Takes "0:" and "Transform" off the stream, since readTransform expects to start after
      // them.
      std::string id, word;
      in >> id >> word;
      ImaSaveTransformVector readList;
      return ImaTransform::readTransform(readList, in);
    };
    // The largest 32-bit value, and 256 as the first count over the limit; 255 is read
    // successfully further down, which pins the limit from both sides.
    for (const char *count : {"2147483647", "256"}) {
      try {
        readWith(count);
        ADD_FAILURE() << name << " took " << count;
      } catch (const DroskError &error) {
        EXPECT_EQ(error.getCode(), code) << name;
        EXPECT_NE(std::string(error.getMessage())
                      .find(std::string("MaxICCProfiles of ") + count + " is more than the 255 profiles one transform can join"),
                  std::string::npos)
            << error.getMessage();
      }
    }
    const DroskSmartPtr<ImaTransform> most = readWith("255");
    EXPECT_EQ(findSimpleAttribute<std::int32_t>(most.get(), "MaxICCProfiles")->getValue(), 255) << name;
    // Back to the object the text was written from, which still has its default of 4. The refused
    // value must leave both the attribute and the inputs unchanged.
    auto *count = findSimpleAttribute<std::int32_t>(made.get(), "MaxICCProfiles");
    EXPECT_THROW(count->setValue(1000), ImaError) << name;
    EXPECT_EQ(count->getValue(), 4) << name;
  }
  const DroskSmartPtr<ImaXformCombineTransform> combine(new ImaXformCombineTransform());
  EXPECT_THROW(combine->maxICCProfiles->setValue(1000), ImaError);
  EXPECT_EQ(combine->inputCount(), 4u);
}

TEST(ImaXformCombineTransform, ABadInputNamesItself) {
  // The status of the failing input comes first and the combine's own sentence follows with no
  // separator, so the expected text runs "ok" and "Input 1" together.
  const DroskSmartPtr<ImaXformCombineTransform> combine(
      new ImaXformCombineTransform(xformOf(deRender()), xformOf("/no/such/profile.icc")));
  EXPECT_EQ(statusText(*combine),
            "ICC XForm provided to ImaXformTransform is not okInput 1 to ImaXformCombineTransform is not ok: ");
}

TEST(ImaXformCombineTransform, RegistryEntriesAndClones) {
  for (const char *name : {"ICC Xform", "ICC Xform Combine", "ICC Xform Lut Combine", "ICCCombineAgg"}) {
    ImaTransformRegistryEntry *entry = findTransformByShortName(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->roleCode(), 2) << name;
    EXPECT_EQ(entry->categoryCode(), 9) << name;
    EXPECT_STREQ(entry->create()->className(), entry->className()) << name;
  }
  // The original differs from a default one in three ways: a connection on input 0, a label and a
  // count of 2. Only the label reaches the clone.
  const DroskSmartPtr<ImaXformCombineTransform> combine(new ImaXformCombineTransform(xformOf(deRender())));
  combine->setLabel("chain");
  combine->maxICCProfiles->setValue(2);
  const DroskSmartPtr<ImaTransform> copy = combine->clone();
  EXPECT_EQ(copy->label, "chain");
  EXPECT_EQ(copy->inputCount(), 4u) << "a new one with its defaults";
  EXPECT_EQ(copy->getInputCP(0)->getConnectedOutput(false), nullptr);
}

// Identity tables leave a record's tables as they were, in either
// direction: exactly for 8-bit records, within rounding for 16-bit ones.
TEST(ImaFoldLutTables, IdentityTablesChangeNothing) {
  std::vector<std::uint8_t> in8(2 * 256), grid8(8 * 2), out8(2 * 256);
  // Multiplying by 7 and wrapping at 256 gives tables that are not a ramp, so a fold that sorted
  // or rebuilt them would be noticed.
  for (std::size_t i = 0; i < in8.size(); ++i) in8[i] = out8[i] = static_cast<std::uint8_t>((i * 7) % 256);
  JxLut eight{};
  eight.kind = JxLutKind8;
  eight.inputChannels = 2;
  eight.outputChannels = 2;
  eight.gridPoints = 2;
  // The record only points at the vectors, so folding edits them in place and the checks can
  // compare the vectors directly.
  eight.mft1.inputTables = in8.data();
  eight.mft1.grid = grid8.data();
  eight.mft1.outputTables = out8.data();
  // A single curve serves both channels of the record.
  ImaLutCurves identity8(1, std::vector<std::int32_t>(256));
  for (std::int32_t x = 0; x < 256; ++x) identity8[0][x] = x;
  const std::vector<std::uint8_t> before = in8;
  // The last argument picks the side: true folds into the input tables, false into the output
  // tables.
  imaFoldLutTables(eight, identity8, 255, true);
  imaFoldLutTables(eight, identity8, 255, false);
  EXPECT_EQ(in8, before);
  EXPECT_EQ(out8, before);

  // Three tables of 1024 entries on each side. Two grid points on each of 3 inputs make 8 nodes,
  // with 3 output values at each.
  std::vector<std::uint16_t> in16(3 * 1024), grid16(8 * 3), out16(3 * 1024);
  // Each table is a ramp from 0 to 1023 * 64 = 65472. One 12-bit code spans about 16 steps of the
  // 16-bit scale (65535 / 4095), so the tolerance of 16 below allows one code of rounding.
  for (std::size_t i = 0; i < in16.size(); ++i) in16[i] = out16[i] = static_cast<std::uint16_t>((i % 1024) * 64);
  JxLut sixteen{};
  sixteen.kind = JxLutKind16;
  sixteen.inputChannels = 3;
  sixteen.outputChannels = 3;
  sixteen.gridPoints = 2;
  sixteen.mft2.inputEntries = 1024;
  sixteen.mft2.outputEntries = 1024;
  sixteen.mft2.inputTables = in16.data();
  sixteen.mft2.grid = grid16.data();
  sixteen.mft2.outputTables = out16.data();
  ImaLutCurves identity12(1, std::vector<std::int32_t>(4096));
  for (std::int32_t x = 0; x < 4096; ++x) identity12[0][x] = x;
  const std::vector<std::uint16_t> was = in16;
  imaFoldLutTables(sixteen, identity12, 4095, false);
  for (std::size_t i = 0; i < out16.size(); ++i) ASSERT_NEAR(out16[i], was[i], 16.0) << i;
  imaFoldLutTables(sixteen, identity12, 4095, true);
  for (std::size_t i = 0; i < in16.size(); ++i) ASSERT_NEAR(in16[i], was[i], 16.0) << i;

  // Same tables, with a kind that is neither of the two used above: the fold has to refuse it.
  JxLut other = sixteen;
  other.kind = 0x6d667433;
  try {
    imaFoldLutTables(other, identity12, 4095, true);
    ADD_FAILURE();
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_NE(std::string(error.getMessage()).find("Tamsor lut is neither 8 nor 12 bits"), std::string::npos);
  }
}

// A 12-bit inverting table folded before or after the decoding: applied
// first, the result is the decoding of the inverted value; applied last,
// the inverted decoding.
TEST(ImaXformLutCombineTransform, FoldsTheTableOnEitherSide) {
  std::vector<short> entries(4096);
  // The table turns 0 into 4095 and 677 into 3418. All its values fit a signed 16-bit entry.
  for (std::int32_t x = 0; x < 4096; ++x) entries[x] = static_cast<short>(4095 - x);
  const ConstDroskSmartPtr<Tsc1DLut> invert(new Tsc1DLutT<short>(entries.data(), 1, 4096, Tsc1DLutT<short>::copy));
  const ImaICCXForm decode(deRender(), 0, 1);
  ASSERT_TRUE(decode.isValid());
  const std::vector<std::uint16_t> pixels = ramp12();
  std::vector<std::uint16_t> inverted(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) inverted[i] = static_cast<std::uint16_t>(4095 - pixels[i]);
  const std::vector<std::uint16_t> decoded = convert(decode, pixels);

  // With true the table comes before the decoding, so an input of 677 must give what decode alone
  // gives for 3418.
  const XformValue first = ImaXformLutCombineTransform::fold(decode, *invert, true);
  const std::vector<std::uint16_t> decodedInverted = convert(decode, inverted);
  const std::vector<std::uint16_t> gotFirst = convert(*first, pixels);
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_NEAR(gotFirst[i], decodedInverted[i], 3.0) << i;

  // With false the table works on the decoded value instead, so the expectation is 4095 minus the
  // plain result.
  const XformValue last = ImaXformLutCombineTransform::fold(decode, *invert, false);
  const std::vector<std::uint16_t> gotLast = convert(*last, pixels);
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_NEAR(gotLast[i], 4095 - decoded[i], 3.0) << i;

  // A signed 16-bit table works on the 12-bit scale: 256 entries do not
  // cover it.
  const ConstDroskSmartPtr<Tsc1DLut> small(new Tsc1DLutT<short>(entries.data(), 1, 256, Tsc1DLutT<short>::copy));
  EXPECT_THROW(ImaXformLutCombineTransform::fold(decode, *small, true), DroskError);
}

TEST(ImaXformLutCombineTransform, InTheGraph) {
  const DroskSmartPtr<ImaXformLutCombineTransform> fold(new ImaXformLutCombineTransform());
  // The transform input reports its problem under the name ImaXformCombineTransform, which is the
  // text to look for here.
  EXPECT_NE(statusText(*fold).find("Input 0 to ImaXformCombineTransform is not ok: "), std::string::npos)
      << "the transform input is required";
  fold->connect(0, xformOf(deRender()), 0);
  EXPECT_EQ(statusText(*fold), "good") << "the table input is optional at set-up";
  // The table is missed only when the value is asked for, so a graph with a good status can still
  // throw at this point.
  EXPECT_THROW(valueOf(DroskSmartPtr<ImaTransform>(fold.get())), DroskError) << "no table to fold";
}

}  // namespace ima_xform_combine_transform_test
