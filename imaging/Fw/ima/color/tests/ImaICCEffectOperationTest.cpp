// "ICC Effect" in graphs: where the transform comes from, the set-up
// failures with their texts, the output's shape, tiles against single
// pixels, the registry entry and the text form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "IccTestKit.h"
#include "ImaColorSpaceFamily.h"
#include "ImaICCEffectOperation.h"
#include "ImaICCInitializer.h"
#include "ImaImageOutputCP.h"
#include "ImaSaveTransformVector.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXformCombineTransform.h"
#include "ImaXformTransform.h"
#include "droskResourceFolder.h"

namespace ima_icc_effect_operation_test {

using namespace icc_test_kit;
using ima_kernel_test_kit::sample;

using Effect = ImaICCEffectOperation;
using XformValue = ConstDroskSmartPtr<ImaICCXForm>;

// Builds a fresh effect whose other attributes keep their defaults, so assigning a second result
// to the same pointer drops all earlier settings.
DroskSmartPtr<Effect> effectOn(const DroskSmartPtr<ImaTransform> &source) {
  return DroskSmartPtr<Effect>(new Effect(source));
}

TEST(ImaICCEffectOperation, SetupFailuresGiveTheirTexts) {
  const DroskSmartPtr<ImaTransform> source = tiledSource<unsigned char>(8, 8, 3, 255);
  DroskSmartPtr<Effect> effect = effectOn(source);
  EXPECT_EQ(statusText(*effect), "\nNull Profile name");

  effect->name->setValue("/no/such/profile.icc");
  EXPECT_EQ(statusText(*effect), "\nNull ICC Transform");
  EXPECT_EQ(effect->unicodeName->getValue(), u"/no/such/profile.icc") << "the name is widened into unicodeName";

  effect = effectOn(source);
  // From here the profile is given by unicodeName alone. The string is widened char by char, which
  // is right for ASCII paths. begin and end come from two calls, so deRender() has to return a
  // reference to one and the same string.
  effect->unicodeName->setValue(std::u16string(deRender().begin(), deRender().end()));
  // 0 is refused by a check of its own. 7 passes that check and fails later, when no transform
  // comes of it, hence the more general text. 1 then clears the failure on the same effect: the
  // status follows the attributes and does not stick.
  effect->transType->setValue(0);
  EXPECT_EQ(statusText(*effect),
            "\ntransType attribute should not be set to JxTransTypeUnknown when generating a transform from an ICC "
            "Profile.");
  effect->transType->setValue(7);
  EXPECT_EQ(statusText(*effect), "\nNull ICC Transform") << "a profile that opens but gives no transform";
  effect->transType->setValue(1);
  EXPECT_EQ(statusText(*effect), "good");

  const DroskSmartPtr<Effect> floats = effectOn(tiledSource<float>(8, 8, 3, 255));
  floats->name->setValue(deRender());
  EXPECT_EQ(statusText(*floats), "Input data to ICC Effect Operation is not bytes or shorts");

  const DroskSmartPtr<Effect> gray = effectOn(tiledSource<unsigned char>(8, 8, 1, 255));
  gray->name->setValue(deRender());
  EXPECT_EQ(statusText(*gray), "ICC Transform requires wrong number of input bands");
}

// The attribute is tried with a transform that works, then with one that cannot load. No name is
// set on this effect, which is why the fallback ends in the text for a missing name and not in the
// one for a missing transform.
TEST(ImaICCEffectOperation, AnInvalidTransformAttributeIsRefused) {
  const DroskSmartPtr<Effect> effect = effectOn(tiledSource<unsigned char>(8, 8, 3, 255));
  // Adopted handles cannot be rebuilt: a copy of one holds no transform.
  ImaICCInitializer::acquire();
  // The Jx calls below work on a started library and a registered thread: acquire gives the
  // context, initializeThread registers the caller, and terminateThread ends that once the handle
  // exists.
  ImaICCInitializer::initializeThread();
  JxHandle profile = 0, handle = 0;
  ASSERT_EQ(JxProfileLoadProfile(ImaICCInitializer::context(), deRender().c_str(), 0, &profile), 0);
  ASSERT_EQ(JxXformGet(profile, 0, 1, &handle), 0);
  // The profile goes before the transform is used: the handle stands on its own, as the good
  // status below shows.
  JxProfileFree(&profile);
  ImaICCInitializer::terminateThread();
  const XformValue adopted(new ImaICCXForm(handle));
  effect->xform->setValue(adopted);
  EXPECT_EQ(statusText(*effect), "good");
  const XformValue unusable(new ImaICCXForm(std::string("/no/such/profile.icc"), 0, 1));
  effect->xform->setValue(unusable);
  EXPECT_EQ(statusText(*effect), "\nNull Profile name") << "an unloadable transform falls back to the names";
  ImaICCInitializer::release();
}

// Three bands into four need a four-band colour space; then the output has
// four bands of the input's type. A generic three-colour output becomes
// YCbCr.
TEST(ImaICCEffectOperation, TheOutputTakesTheTransformsShape) {
  const std::string toFour = link("rgb_to_cmyk.icc", cmsSigCmykData);
  const DroskSmartPtr<Effect> effect = effectOn(tiledSource<unsigned char>(9, 5, 3, 255, 4));
  effect->name->setValue(toFour);
  EXPECT_EQ(statusText(*effect),
            "The number of bands in the color space of ImaICCEffectOperation does not match the ICC xform");
  // Only the colour space changes here, so the mismatch was between its band count and the four
  // outputs of the transform.
  effect->colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaCMYKColorSpace()));
  ASSERT_EQ(statusText(*effect), "good");
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(effect.get()));
  ASSERT_EQ(out->getDataOrg()->numBands, 4);
  EXPECT_EQ(out->getDataOrg()->getDataType().code(), ImaDataType::UnsignedChar);
  for (std::int32_t y = 0; y < 5; ++y)
    for (std::int32_t x = 0; x < 9; ++x) {
      // An input of 200 has to come out as 55, give or take one code; the fourth band gets no
      // tolerance.
      for (std::int32_t b = 0; b < 3; ++b)
        ASSERT_NEAR(sample<unsigned char>(*out, x, y, b), 255 - pattern(x, y, b, 255), 1.0) << x << "," << y;
      ASSERT_EQ(sample<unsigned char>(*out, x, y, 3), 0);
    }

  const DroskSmartPtr<Effect> generic = effectOn(tiledSource<unsigned char>(4, 4, 3, 255));
  generic->name->setValue(link("rgb_to_3clr.icc", cmsSig3colorData));
  ASSERT_EQ(statusText(*generic), "good");
  EXPECT_EQ(generic->getPrimaryImageOutput()->getColorSpace()->getClassName(), "ImaYCbCrColorSpace");
}

// "out precision" 5 on bytes gives 16-bit samples; with an output colour
// space ending at 255 they travel as 12-bit data, so white is 4095.
TEST(ImaICCEffectOperation, OutPrecisionWidensTheSamples) {
  const DroskSmartPtr<ImaRectBuffer> white = ima_kernel_test_kit::makeBuffer<unsigned char>(
      ImaRect(0, 0, 3, 2), 3, [](std::int32_t, std::int32_t, std::int32_t) { return 255; });
  const DroskSmartPtr<Effect> effect =
      effectOn(spacedSource(white, ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255))));
  effect->name->setValue(srgb());
  // Bytes go in and 16-bit samples come out. Full scale is 255 on the input and 4095 on the
  // output, so 255 becomes 4095 and not 65535.
  effect->outPrecision->setValue(ImaDataType::UnsignedShort);
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(effect.get()));
  ASSERT_EQ(out->getDataOrg()->getDataType().code(), ImaDataType::UnsignedShort);
  for (std::int32_t b = 0; b < 3; ++b) EXPECT_NEAR(sample<unsigned short>(*out, 2, 1, b), 4095, 1.0);
}

// A multi-threaded render equals the pixel-by-pixel conversion, for 8-bit,
// 12-bit and 16-bit samples.
TEST(ImaICCEffectOperation, TilesEqualSinglePixels) {
  // One sample format: the element type and the largest value a sample takes. The maximum tells
  // 12-bit from 16-bit data, since both are held in two bytes.
  struct Case {
    ImaDataType::ImaType type;
    double most;
  };
  for (const Case &one : {Case{ImaDataType::UnsignedChar, 255}, Case{ImaDataType::Short, 4095},
                          Case{ImaDataType::UnsignedShort, 65535}}) {
    SCOPED_TRACE(one.most);
    // Short samples are read and written as unsigned short below. The two have the same size, and
    // values up to 4095 look alike in both.
    const bool bytes = one.type == ImaDataType::UnsignedChar;
    // 21 x 13 is no multiple of the 8 x 5 tile, so the last column of tiles is 5 wide and the last
    // row 3 high. Of the pixels compared below, {7, 4} ends the first tile, {8, 0} starts its
    // right neighbour, and {16, 10} and {20, 12} are opposite corners of the last tile.
    DroskSmartPtr<ImaRectBuffer> image(
        new ImaRectBuffer(ImaRect(0, 0, 21, 13), 3, PixelInterleaved, ImaDataType(one.type)));
    image->allocate();
    for (std::int32_t y = 0; y < 13; ++y)
      for (std::int32_t x = 0; x < 21; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          const double v = pattern(x * 97, y * 89, b, one.most);
          if (bytes)
            sample<unsigned char>(*image, x, y, b) = static_cast<unsigned char>(v);
          else
            sample<unsigned short>(*image, x, y, b) = static_cast<unsigned short>(v);
        }
    // 12-bit data needs a colour space to say so (one tile over memory);
    // 8-bit and 16-bit data come in tiles of 8 x 5 without one.
    const DroskSmartPtr<ImaTransform> source =
        one.most == 4095 ? spacedSource(image, ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, one.most)))
                         : DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, 8, 5));
    const DroskSmartPtr<Effect> effect = effectOn(source);
    effect->name->setValue(deRender());
    const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(effect.get()), 3);
    ASSERT_FALSE(out.isNull());
    // Each conversion of a pixel builds its transform again: a few pixels
    // from different tiles, their corners and insides.
    for (const auto &[x, y] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {7, 4}, {8, 0}, {13, 9}, {16, 10}, {20, 12}}) {
      std::uint16_t in[3], pixel[3];
      for (std::int32_t b = 0; b < 3; ++b)
        in[b] = bytes ? sample<unsigned char>(*image, x, y, b) : sample<unsigned short>(*image, x, y, b);
      // applyToPixel takes untyped pointers along with a type code, so bytes cannot be passed in
      // the 16-bit array, whose elements are two bytes apart. The values are at most 255, so the
      // narrowing loses nothing.
      std::uint8_t in8[3] = {static_cast<std::uint8_t>(in[0]), static_cast<std::uint8_t>(in[1]),
                             static_cast<std::uint8_t>(in[2])};
      std::uint8_t pixel8[3];
      effect->applyToPixel(bytes ? static_cast<void *>(in8) : in, one.type, bytes ? static_cast<void *>(pixel8) : pixel,
                           one.type, one.most, one.most);
      for (std::int32_t b = 0; b < 3; ++b) {
        const double tiled = bytes ? sample<unsigned char>(*out, x, y, b) : sample<unsigned short>(*out, x, y, b);
        // Only the array that fits the case has been written, so the other must not be read. The
        // match is exact, with no tolerance for rounding.
        ASSERT_EQ(tiled, bytes ? pixel8[b] : pixel[b]) << x << "," << y << "," << b;
      }
    }
  }
}

// A transform delivered through the "xform" input is fetched while
// rendering; a bad status there becomes the effect's, with its note.
TEST(ImaICCEffectOperation, TransformFromTheXformInput) {
  const DroskSmartPtr<ImaTransform> source = tiledSource<unsigned char>(12, 7, 3, 255, 5);
  // The second transform undoes the first, so the chain has to give the input again, within the
  // one code allowed below.
  const DroskSmartPtr<ImaTransform> there(new ImaXformTransform(XformValue(new ImaICCXForm(deRender(), 0, 1))));
  const DroskSmartPtr<ImaTransform> back(new ImaXformTransform(XformValue(new ImaICCXForm(reRender(), 0, 1))));
  const DroskSmartPtr<ImaTransform> chain(new ImaXformCombineTransform(there, back));
  const DroskSmartPtr<Effect> effect(new Effect(source, chain));
  ASSERT_EQ(statusText(*effect), "good");
  // A good status does not mean that the transform is at hand: currentXform is still null after
  // the set-up.
  EXPECT_TRUE(effect->currentXform.isNull()) << "fetched while rendering";
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(effect.get()), 2);
  for (std::int32_t y = 0; y < 7; ++y)
    for (std::int32_t x = 0; x < 12; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        ASSERT_NEAR(sample<unsigned char>(*out, x, y, b), pattern(x, y, b, 255), 1.0) << x << "," << y;

  const DroskSmartPtr<ImaTransform> missing(
      new ImaXformTransform(XformValue(new ImaICCXForm(std::string("/no/such/profile.icc"), 0, 1))));
  const DroskSmartPtr<Effect> broken(new Effect(source, missing));
  // The input's own message comes first and the effect's note follows after a line break, so the
  // cause stays readable.
  EXPECT_EQ(statusText(*broken),
            "ICC XForm provided to ImaXformTransform is not ok\nImaICCEffectOperation xform input has bad status");
  EXPECT_THROW(rendered(DroskSmartPtr<ImaTransform>(broken.get())), DroskError);
}

TEST(ImaICCEffectOperation, RegisteredAndWrittenAsText) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("ICC Effect");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaICCEffectOperation");
  EXPECT_EQ(entry->roleCode(), 2);
  EXPECT_EQ(entry->categoryCode(), 9);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  auto &effect = dynamic_cast<Effect &>(*made);
  // A text names profiles of the installation only.
  const std::string saved = droskResourceFolder();
  droskResourceFolder() = (fs::path(KORVEL_ASSETS_DIR) / "oem").string();
  // The blank in the file name checks that the text keeps a path together: a reader that stopped
  // at white space would get only the part before it.
  const std::string blank = (fs::path(KORVEL_ASSETS_DIR) / "oem" / "a b.icc").string();
  effect.unicodeName->setValue(std::u16string(blank.begin(), blank.end()));
  // Style 3 and type 2 differ from each other, so swapped fields would show up after reading.
  effect.xform->setValue(XformValue(new ImaICCXForm(deRender(), 3, 2)));
  effect.outPrecision->setValue(ImaDataType::UnsignedShort);
  effect.transRender->setValue(2);
  effect.colorSpace->setValue(ConstDroskSmartPtr<ImaColorSpace>(new ImaCMYKColorSpace()));
  ImaSaveTransformVector list{{made.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(made->writeHeader(list, text, "0: Transform ", 0));
  // The two words taken off here are the "0:" and "Transform" of the prefix given to writeHeader;
  // readTransform starts at what follows them.
  std::istringstream in(text.str());
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  auto &read = dynamic_cast<Effect &>(*back);
  // The folder is put back as soon as the reading is done, before the fatal check below can leave
  // the test.
  droskResourceFolder() = saved;
  EXPECT_EQ(read.unicodeName->getValue(), std::u16string(blank.begin(), blank.end()));
  ASSERT_FALSE(read.xform->getValue().isNull()) << text.str();
  EXPECT_EQ(read.xform->getValue()->style, 3);
  EXPECT_EQ(read.xform->getValue()->type, 2);
  EXPECT_EQ(read.outPrecision->getValue(), ImaDataType::UnsignedShort);
  EXPECT_EQ(read.transRender->getValue(), 2);
  EXPECT_EQ(read.colorSpace->getValue()->getClassName(), "ImaCMYKColorSpace");
}

}  // namespace ima_icc_effect_operation_test
