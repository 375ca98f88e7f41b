// The colour-space family, its registry and its text form.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "ImaColorSpaceFamily.h"
#include "ImaColorSpaceRegistry.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaErrorText.h"

namespace ima_color_space_test {

using Space = ConstDroskSmartPtr<ImaColorSpace>;

std::string printed(const Space &space) {
  std::ostringstream text;
  text << space;
  return text.str();
}

// Hands back whatever the read left in `space`, without looking at the stream's state; tests of
// failing input therefore keep a stream of their own.
Space readFrom(const std::string &text) {
  std::istringstream in(text);
  Space space;
  in >> space;
  return space;
}

TEST(ImaColorSpaceRegistry, HoldsAllFortyNineClasses) {
  const auto registrations = ImaColorSpaceRegistry::registrations();
  EXPECT_EQ(registrations.size(), 49u);
  // A set drops duplicates, so its size of 49 at the end shows that no two registrations share a
  // class name.
  std::set<std::string> classNames;
  for (const ImaColorSpaceRegistration *registration : registrations) {
    classNames.insert(registration->prototype->getClassName());
    EXPECT_EQ(registration->name, registration->prototype->getName());
    const Space made = ImaColorSpaceRegistry::create(registration->prototype->getClassName());
    // A created space is an object of its own, equal to the prototype, and the count of 1 below
    // shows that `made` is its only holder. Changing it therefore cannot alter the registry's
    // prototype.
    EXPECT_NE(made.get(), registration->prototype.get());
    EXPECT_TRUE(made->equals(*registration->prototype));
    EXPECT_EQ(made->refCount(), 1);
    // Every class's text form reads back to an equal space.
    EXPECT_TRUE(readFrom(printed(made))->equals(*made)) << printed(made);
  }
  EXPECT_EQ(classNames.size(), 49u);
  // Repeats the size check as a fatal one, because registrations[35] below would read outside a
  // shorter list.
  ASSERT_EQ(registrations.size(), 49u);
  EXPECT_EQ(registrations.front()->prototype->getClassName(), "PelluxRgbSpace");
  EXPECT_EQ(registrations[35]->prototype->getClassName(), "ImaGenericColorSpace");
  EXPECT_EQ(registrations.back()->prototype->getClassName(), "ImaYCbCrAColorSpace");
}

// Class names come from the family's table, not from the build's type
// information, so that the text form is the same in every build; they
// still name the classes as the type information does here.
TEST(ImaColorSpaceRegistry, ClassNamesAreTheTablesConstants) {
  for (const ImaColorSpaceRegistration *registration : ImaColorSpaceRegistry::registrations()) {
    const ImaColorSpace &prototype = *registration->prototype;
    // typeid on a reference to a polymorphic object names its actual class, so this compares the
    // table's constant with the derived class and not with ImaColorSpace.
    EXPECT_EQ(prototype.getClassName(), ImaCoreMisc::className(typeid(prototype)));
    EXPECT_EQ(ImaColorSpaceRegistry::findByClassName(prototype.getClassName()), registration)
        << "the first of its class name";
  }
  const Space cmyk = ImaColorSpaceRegistry::createByClassName("ImaCMYKColorSpace");
  std::ostringstream text;
  writeColorSpace(text, cmyk);
  // A null space is written as NULL, and directly behind the first text, which shows that the
  // writer adds no separator.
  writeColorSpace(text, Space());
  EXPECT_EQ(text.str(), "ImaCMYKColorSpace[b=4, min=0, max=255]NULL");
  std::istringstream in("ImaCMYKColorSpace[b=4, min=0, max=255]");
  Space back;
  readColorSpace(in, back);
  EXPECT_TRUE(back->isEqual(*cmyk));
  // Bands and range agree here; the different class alone makes the two unequal.
  EXPECT_FALSE(Space(new ImaFpxRGBColorSpace(0, 255))->isEqual(ImaRGBColorSpace(0, 255)));
  // A space with one band gives its only name even for band 7.
  EXPECT_EQ(ImaLumColorSpace().bandName(7), "luminance");
  EXPECT_EQ(ImaYCbCrColorSpace().withNumBands(4)->getNumBands(), 4);
  EXPECT_STREQ(ImaYCbCrColorSpace().alphaCounterpartName(), "YCbCrA");
}

TEST(ImaColorSpaceRegistry, ClassesFromTheTable) {
  struct Case {
    const char *className, *name;
    std::int32_t bands;
    double max;
    const char *channels;  // joined by blanks
    bool rgbLike, yccLike, alpha;
    const char *twin;
  };
  // Short names are not unique: ImaLumAColorSpace and ImaFpxLumAColorSpace are both "LumA", yet
  // only the second reports alpha and has a twin. That is why the rows are looked up by class
  // name. Channels of "  " stand for three empty names joined by two blanks.
  const Case cases[] = {
      {"ImaRVDYCCColorSpace", "RVDYCC", 3, 255, "Y C1 C2", false, true, false, "RVDYCCA"},
      {"ImaGenericColorSpace", "Generic", 3, 255, "  ", false, false, false, nullptr},
      {"ImaNormalizedColorSpace", "Normalized", 3, 1, "  ", false, false, false, nullptr},
      {"ImaRGBAColorSpace", "RGBA", 4, 255, "red green blue alpha", true, false, true, "RGB"},
      {"ImaFpxRGBColorSpace", "RGB", 3, 255, "R G B", true, false, false, "RGBA"},
      {"PelluxRgbSpace", "PelluxRgbSpace", 3, 4095, "red green blue", true, false, false, nullptr},
      {"ImaYCbCrColorSpace", "YCbCr", 3, 255, "Y Cb Cr", false, true, false, "YCbCrA"},
      {"ImaLumColorSpace", "Lum", 1, 255, "luminance", false, false, false, nullptr},
      {"ImaLumAColorSpace", "LumA", 2, 255, "luminance alpha", false, false, false, nullptr},
      {"ImaFpxLumAColorSpace", "LumA", 2, 255, "Y A", false, false, true, "Lum"},
      {"ImaSRGBColorSpace", "SRGB", 3, 255, "R G B", true, false, false, nullptr},
      {"ImaCMYKColorSpace", "CMYK", 4, 255, "C M Y K", false, false, false, nullptr},
      {"ImaTSpaceColorSpace", "TSpace", 3, 255, "NEU GM ILL", false, false, false, nullptr},
  };
  for (const Case &c : cases) {
    const Space space = ImaColorSpaceRegistry::create(c.className);
    EXPECT_EQ(space->getClassName(), c.className);
    EXPECT_EQ(space->getName(), c.name);
    EXPECT_EQ(space->getNumBands(), c.bands) << c.className;
    EXPECT_EQ(space->minValue, 0);
    EXPECT_EQ(space->maxValue, c.max) << c.className;
    std::string channels;
    for (std::int32_t b = 0; b < c.bands; ++b) channels += (b == 0 ? "" : " ") + space->getChannelName(b);
    EXPECT_EQ(channels, c.channels) << c.className;
    EXPECT_EQ(space->isRGBLike(), c.rgbLike) << c.className;
    EXPECT_EQ(space->isYCCLike(), c.yccLike) << c.className;
    EXPECT_EQ(space->hasAlpha(), c.alpha) << c.className;
    // EXPECT_STREQ takes two null pointers as equal, so a row with nullptr demands that there is
    // no twin.
    EXPECT_STREQ(space->getAlphaTwinName(), c.twin) << c.className;
    EXPECT_FALSE(space->getFlag());
  }
  EXPECT_EQ(ImaCMYKColorSpace().getNumBands(), 4);
  const ImaLumColorSpace lum;
  EXPECT_EQ(lum.maxValue, 255);
  EXPECT_EQ(ImaYCbCrAColorSpace().getNumBands(), 4);
}

TEST(ImaColorSpaceRegistry, RefusesUnknownClasses) {
  // The first two are short names of existing spaces, the third differs from a class name in case
  // only, and the last is empty: the lookup wants the exact class name.
  for (const char *name : {"RVDYCC", "RGB", "imargbcolorspace", ""}) {
    try {
      ImaColorSpaceRegistry::create(name);
      // Reached only when create did not throw. The failure is not fatal, so the remaining names
      // are still tried.
      ADD_FAILURE() << name;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 13u);
      EXPECT_STREQ(error.getFileName(), "ImaColorSpaceRegistry");
      EXPECT_EQ(imaErrorText(error),
                std::string("Class ") + name + " is not registered as an ImaColorSpace.");
    }
  }
  EXPECT_EQ(ImaColorSpaceRegistry::find("ImaNIFColorSpace")->name, "NIF-Linear");
  // find answers an unknown name with null, where create raises an error.
  EXPECT_EQ(ImaColorSpaceRegistry::find("NIF-Linear"), nullptr);
}

TEST(ImaColorSpace, EqualityAndDerivations) {
  // Same bands and range but different classes, so every one of the three comparisons must say no.
  const Space rgb(new ImaRGBColorSpace(0, 255)), fpx(new ImaFpxRGBColorSpace(0, 255));
  EXPECT_FALSE(rgb->equals(*fpx));
  EXPECT_FALSE(rgb->isSameClass(*fpx));
  EXPECT_FALSE(rgb->isSameType(*fpx));
  // The type comparison leaves the value range out: 0 to 255 and 0 to 1 count as the same type.
  EXPECT_TRUE(rgb->isSameType(*Space(new ImaRGBColorSpace(0, 1))));
  const Space cmyk(new ImaCMYKColorSpace(0, 255));
  const Space flagged(cmyk->clone());
  // The smart pointer gives const access only. The clone itself was not created const, so casting
  // the const away to set the flag is defined.
  const_cast<ImaColorSpace &>(*flagged).setFlag(true);
  EXPECT_TRUE(flagged->getFlag());
  // The flag takes no part in equality.
  EXPECT_TRUE(cmyk->equals(*flagged));

  const Space generic(new ImaGenericColorSpace(3, 0, 255));
  // A generic space returns itself when the bands or the range asked for are those it already has.
  EXPECT_EQ(generic->withBands(3).get(), generic.get());
  EXPECT_EQ(generic->withRange(0, 255).get(), generic.get());
  const_cast<ImaColorSpace &>(*generic).setFlag(true);
  const Space genericUnit = generic->withRange(0, 1);
  EXPECT_NE(genericUnit.get(), generic.get());
  // A real change makes a new generic space, and the flag set on the old one is not carried over.
  EXPECT_FALSE(genericUnit->getFlag());
  EXPECT_EQ(genericUnit->maxValue, 1);
  EXPECT_EQ(generic->withBands(5)->getNumBands(), 5);

  const Space same = rgb->withBands(3);
  // Unlike the generic space, an RGB space returns a new, equal object even when nothing changes,
  // and its flag does survive a change of range below. Code that compares pointers to detect a
  // change would be misled here.
  EXPECT_NE(same.get(), rgb.get());
  EXPECT_TRUE(same->equals(*rgb));
  const_cast<ImaColorSpace &>(*rgb).setFlag(true);
  const Space rgb12 = rgb->withRange(0, 4095);
  EXPECT_TRUE(rgb12->getFlag());
  EXPECT_EQ(rgb12->getClassName(), "ImaRGBColorSpace");
  EXPECT_EQ(rgb12->maxValue, 4095);
}

TEST(ImaColorSpace, TextForm) {
  EXPECT_EQ(printed(Space(new ImaRGBColorSpace(0, 255))), "ImaRGBColorSpace[b=3, min=0, max=255]");
  EXPECT_EQ(printed(Space()), "NULL");
  EXPECT_TRUE(readFrom("NULL").isNull());
  const Space normalized = readFrom("ImaNormalizedColorSpace[b=3, min=0, max=1]");
  EXPECT_TRUE(normalized->equals(*ImaColorSpaceRegistry::find("ImaNormalizedColorSpace")->prototype));
  // Neither 4 bands nor 1023 is the class's default, so a reader that only looked up the prototype
  // would fail.
  const std::string wide = "ImaRGBColorSpace[b=4, min=0, max=1023]";
  const Space rgb = readFrom(wide);
  EXPECT_EQ(rgb->getNumBands(), 4);
  EXPECT_EQ(rgb->maxValue, 1023);
  EXPECT_EQ(printed(rgb), wide);
  // A held space is replaced by the one read.
  std::istringstream in("  ImaNIFColorSpace[b=3, min=1, max=2] rest");
  // A held space of another class shows that the reader swaps the object and does not fill in the
  // old one.
  Space held(new ImaCMYColorSpace(0, 255));
  in >> held;
  EXPECT_EQ(held->getClassName(), "ImaNIFColorSpace");
  EXPECT_EQ(held->minValue, 1);
  std::string rest;
  in >> rest;
  // Reading ends right after the closing bracket, so the next word is still in the stream.
  EXPECT_EQ(rest, "rest");
  // A number that does not read keeps the prototype's value.
  std::istringstream bad("ImaCMYColorSpace[b=3, min=x, max=9]");
  Space partial;
  bad >> partial;
  // The stream fails at "min=x", so the valid "max=9" behind it is not taken over either and the
  // maximum stays at 255.
  EXPECT_TRUE(bad.fail());
  EXPECT_EQ(partial->minValue, 0);
  EXPECT_EQ(partial->maxValue, 255);
  std::istringstream unknown("ImaMarsColorSpace[b=3, min=0, max=1]");
  Space none;
  // An unknown class raises an error, whereas a malformed number only sets the stream's fail
  // state.
  EXPECT_THROW(unknown >> none, ImaError);
}

}  // namespace ima_color_space_test
