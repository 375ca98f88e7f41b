// Units of measure and values that carry them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ImaError.h"
#include "ImaRaised.h"
#include "ImaValue.h"

namespace ima_value_test {

// Pins down the unit table and the values built on it, from lookup through conversion, comparison
// and arithmetic to text output and input. The table comes first because the later expectations
// lean on it: conversions between units of one base follow its factors, equality follows its
// tolerances, and printing and reading use its names. Refused operations are run through
// imaRaisedBy, which hands back the code and text to compare. The tests share no state, so they
// can run in any order.
TEST(ImaUnits, TableHoldsTheFactorsAndTolerances) {
  struct Case {
    std::int32_t id;
    const char *singular, *plural;
    std::int32_t base;
    double factor, tolerance;
  };
  // Units that scale to nothing else (arbitrary, pixel, normalized) are their own base and carry
  // factor 0. For the scaled units the tolerance is mostly 1e-6 of the base expressed in the unit
  // itself: an inch gets 1e-6 / 0.0254 = 3.93701e-5. Micron departs from this, with 0.1 where the
  // quotient would be 1.
  const Case cases[] = {
      {0, "arbitrary unit", "arbitrary units", 0, 0, 1e-6},
      {1, "pixel", "pixels", 1, 0, 1e-6},
      {4, "normalized unit", "normalized units", 4, 0, 1e-6},
      {5, "meter", "meters", 5, 1, 1e-6},
      {10, "degree", "degrees", 7, 0.017453292519944444, 5.72958e-5},
      {13, "arc second", "arc seconds", 7, 4.848136811095679e-6, 0.206265},
      {21, "hour", "hours", 6, 3600, 2.77778e-10},
      {22, "frame", "frames", 6, 1.0 / 24, 2.4e-5},
      {30, "micron", "microns", 5, 1e-6, 0.1},
      {41, "point", "points", 5, 0.0254 / 72, 2.83465e-3},
      {42, "pica", "pica", 5, 0.0254 / 6, 2.36220e-4},
      {43, "inch", "inches", 5, 0.0254, 3.93701e-5},
  };
  for (const Case &c : cases) {
    const ImaUnitInfo &info = unitInfo(c.id);
    EXPECT_EQ(info.singularName, c.singular);
    EXPECT_EQ(info.pluralName, c.plural);
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(info.baseUnit, c.base) << c.singular;
    EXPECT_EQ(info.isBase, c.base == c.id) << c.singular;
    EXPECT_DOUBLE_EQ(info.factor, c.factor) << c.singular;
    // The expected tolerances are written with about six digits, so the allowed error is relative.
    // A fixed bound would be meaningless across values from 2.8e-10 to 0.2.
    EXPECT_NEAR(info.tolerance, c.tolerance, c.tolerance * 1e-5) << c.singular;
  }
  int registered = 0;
  // findUnit answers null for a free identifier where unitInfo raises, so the whole range can be
  // probed. Registering another unit changes the count below.
  for (std::int32_t id = 0; id < 256; ++id) registered += findUnit(id) != nullptr;
  EXPECT_EQ(registered, 24);
}

TEST(ImaUnits, LookupsRefuseUnknownUnits) {
  struct Case {
    std::int32_t id;
    std::uint32_t code;
    const char *text;
  };
  // An identifier outside 0 through 255 gives 300, while one inside the range with no unit behind
  // it gives 301.
  const Case cases[] = {
      {256, 300, "Unit identifier 256 is not in the range 0 through 255"},
      {-1, 300, "Unit identifier -1 is not in the range 0 through 255"},
      {8, 301, "Unit identifier 8 has not been registered"},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy([&] { unitInfo(c.id); });
    EXPECT_EQ(raised.code, c.code) << c.id;
    EXPECT_EQ(raised.text, c.text);
    // The constructor applies the same check, so a value cannot be built with an unregistered
    // unit.
    EXPECT_EQ(imaRaisedBy([&] { ImaValue(1, c.id); }).code, c.code);
  }
  // Lookup by name ignores case and takes singular or plural, unlike the stream reader tested
  // below, which refuses "3 Inch".
  EXPECT_EQ(unitFromName("Inch").id, 43);
  EXPECT_EQ(unitFromName("INCHES").id, 43);
  EXPECT_EQ(unitFromName("Arc Minutes").id, 12);
  const ImaRaised raised = imaRaisedBy([] { unitFromName("furlong"); });
  EXPECT_EQ(raised.code, 300u);
  EXPECT_EQ(raised.text, "The name \"furlong\" is not associated with a registered unit of measure");
  for (std::int32_t id : {2, 3, 4}) EXPECT_TRUE(isRelativeUnit(id));
  for (std::int32_t id : {0, 1, 5, 43}) EXPECT_FALSE(isRelativeUnit(id));
}

TEST(ImaValue, ConvertsBetweenUnitsOfOneBase) {
  struct Case {
    double number;
    std::int32_t from, to;
    double expected;
  };
  // The number goes through the base unit: 2 hours * 3600 / 60 = 120 minutes. Arbitrary units pass
  // the number through unchanged in both directions. Pixel to pixel must also bypass the factor,
  // which is 0 for pixels.
  const Case cases[] = {
      {90, IMA_UNIT_DEGREE, IMA_UNIT_RADIAN, 1.570796326795},  // the table's pi
      {1, IMA_UNIT_INCH, IMA_UNIT_MILLIMETER, 25.4},
      {2, IMA_UNIT_HOUR, IMA_UNIT_MINUTE, 120},
      {48, IMA_UNIT_FRAME, IMA_UNIT_SECOND, 2},
      {7.5, IMA_UNIT_ARBITRARY, IMA_UNIT_INCH, 7.5},
      {7.5, IMA_UNIT_PIXEL, IMA_UNIT_ARBITRARY, 7.5},
      {3, IMA_UNIT_PIXEL, IMA_UNIT_PIXEL, 3},
      {72, IMA_UNIT_POINT, IMA_UNIT_INCH, 1},
  };
  for (const Case &c : cases) {
    // The converting constructor and the in-place convertTo have to agree on each row.
    EXPECT_DOUBLE_EQ(ImaValue(ImaValue(c.number, c.from), c.to).number, c.expected) << c.from << " -> " << c.to;
    ImaValue moved(c.number, c.from);
    moved.convertTo(c.to);
    EXPECT_EQ(moved.unit, c.to);
    EXPECT_DOUBLE_EQ(moved.number, c.expected);
  }
  const ImaRaised raised = imaRaisedBy([] { ImaValue(ImaValue(2, IMA_UNIT_PIXEL), IMA_UNIT_METER); });
  EXPECT_EQ(raised.code, 306u);
  EXPECT_EQ(raised.text, "Cannot convert from unit pixels (id = 1) to unit meters (id = 5)");
  // Width and height relative values have different bases, and a lone value knows no extents to
  // relate them. ImaXyCoordSpace can do it because it holds both.
  EXPECT_EQ(imaRaisedBy([] { ImaValue(1, IMA_UNIT_WIDTH_RELATIVE).convert(ImaValue(1, IMA_UNIT_HEIGHT_RELATIVE)); }).code,
            306u);
}

TEST(ImaValue, ComparesWithinTheReceivingUnitsTolerance) {
  const ImaValue inch(1, IMA_UNIT_INCH), millimeters(25.4, IMA_UNIT_MILLIMETER);
  EXPECT_TRUE(inch == millimeters);
  EXPECT_TRUE(millimeters == inch);
  // Converting hours to arbitrary units keeps the 5, hence the equality.
  EXPECT_TRUE(ImaValue(5, IMA_UNIT_ARBITRARY) == ImaValue(5, IMA_UNIT_HOUR));
  struct Case {
    ImaValue a, b;
    bool equal, less, lessOrEqual;
  };
  // A difference inside the tolerance makes two values equal and therefore not less: 9e-7 meters
  // is within 1e-6, 2e-6 is not. The micron row passes with a difference of 0.09 because that
  // unit's tolerance is 0.1.
  const Case cases[] = {
      {ImaValue(1, IMA_UNIT_METER), ImaValue(1.0000009, IMA_UNIT_METER), true, false, true},
      {ImaValue(1, IMA_UNIT_METER), ImaValue(1.000002, IMA_UNIT_METER), false, true, true},
      {ImaValue(1.000002, IMA_UNIT_METER), ImaValue(1, IMA_UNIT_METER), false, false, false},
      {ImaValue(10, IMA_UNIT_MICRON), ImaValue(10.09, IMA_UNIT_MICRON), true, false, true},
      {ImaValue(1, IMA_UNIT_MINUTE), ImaValue(61, IMA_UNIT_SECOND), false, true, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a << " == " << c.b;
    EXPECT_EQ(c.a < c.b, c.less) << c.a << " < " << c.b;
    EXPECT_EQ(c.a <= c.b, c.lessOrEqual) << c.a << " <= " << c.b;
  }
  // The plain number is taken in the value's own unit. 1.9999995 lies 5e-7 below 2, inside the
  // tolerance; 1.99999 lies 1e-5 below, outside it.
  EXPECT_TRUE(ImaValue(2, IMA_UNIT_METER).lessOrEqual(1.9999995));
  EXPECT_FALSE(ImaValue(2, IMA_UNIT_METER).lessOrEqual(1.99999));
}

TEST(ImaValue, ArithmeticKeepsTheLeftUnit) {
  // The right operand is converted before adding: 25.4 millimeters become 1 inch, giving 2 inches.
  const ImaValue sum = ImaValue(1, IMA_UNIT_INCH) + ImaValue(25.4, IMA_UNIT_MILLIMETER);
  EXPECT_EQ(sum.unit, IMA_UNIT_INCH);
  EXPECT_DOUBLE_EQ(sum.number, 2);
  const ImaValue difference = ImaValue(1, IMA_UNIT_HOUR) - ImaValue(30, IMA_UNIT_MINUTE);
  EXPECT_DOUBLE_EQ(difference.number, 0.5);
  EXPECT_DOUBLE_EQ((ImaValue(3, IMA_UNIT_PIXEL) * 2.5).number, 7.5);
  ImaValue total(1, IMA_UNIT_METER);
  total += ImaValue(50, IMA_UNIT_CENTIMETER);
  EXPECT_DOUBLE_EQ(total.number, 1.5);
  EXPECT_TRUE(ImaValue(1, IMA_UNIT_DEGREE).isCompatible(ImaValue(1, IMA_UNIT_ARC_SECOND)));
  EXPECT_TRUE(ImaValue(1, IMA_UNIT_ARBITRARY).isCompatible(ImaValue(1, IMA_UNIT_PIXEL)));
  EXPECT_FALSE(ImaValue(1, IMA_UNIT_PIXEL).isCompatible(ImaValue(1, IMA_UNIT_METER)));
  EXPECT_EQ(ImaValue(1, IMA_UNIT_GRAD).baseUnit(), IMA_UNIT_RADIAN);
  // A value whose unit field was set to an unregistered unit.
  ImaValue broken(1, IMA_UNIT_METER);
  // The field is public, so this assignment escapes the constructor's check.
  broken.unit = 9;
  const ImaRaised raised = imaRaisedBy([&] { broken.isCompatible(ImaValue(1, IMA_UNIT_INCH)); });
  EXPECT_EQ(raised.code, 10u);
  // Searching backwards from position 0 makes rfind a starts-with test. Code 10 replaces the
  // lookup's own code, and the variable parts of the message are left unpinned.
  EXPECT_EQ(raised.text.rfind("Unexpected exception in ImaValue::isCompatibleSystem error code = ", 0), 0u)
      << raised.text;
  EXPECT_NE(raised.text.find("\nSystem error string = "), std::string::npos);
}

TEST(ImaValue, PrintsTheSingularNameOnlyForOne) {
  struct Case {
    ImaValue value;
    const char *text;
  };
  // The singular is chosen by tolerance, not exact equality: 1.0000001 is within 1e-6 of 1 and
  // prints as "1" at the stream's default six digits, while 1.00001 is outside and gets the
  // plural.
  const Case cases[] = {
      {ImaValue(1, IMA_UNIT_INCH), "1 inch"},
      {ImaValue(2.5, IMA_UNIT_INCH), "2.5 inches"},
      {ImaValue(0, IMA_UNIT_PIXEL), "0 pixels"},
      {ImaValue(1.0000001, IMA_UNIT_METER), "1 meter"},
      {ImaValue(1.00001, IMA_UNIT_METER), "1.00001 meters"},
      {ImaValue(3, IMA_UNIT_PICA), "3 pica"},
  };
  for (const Case &c : cases) {
    std::ostringstream text;
    text << c.value;
    EXPECT_EQ(text.str(), c.text);
  }
}

TEST(ImaValue, ReadsUnitNamesWordByWord) {
  struct Case {
    const char *text;
    double number;
    std::int32_t unit;
    const char *rest;  // what the reader left in the stream
  };
  // Reading stops right after the unit name, so punctuation and even the following space stay in
  // the stream. Runs of blanks between words are accepted.
  const Case good[] = {
      {"2 arbitrary units", 2, IMA_UNIT_ARBITRARY, ""},
      {"2.5 arc seconds;", 2.5, IMA_UNIT_ARC_SECOND, ";"},
      {"1 arc minute x", 1, IMA_UNIT_ARC_MINUTE, " x"},
      {"3 inches, 4", 3, IMA_UNIT_INCH, ", 4"},
      {"  7   video   frames", 7, IMA_UNIT_VIDEO_FRAME, ""},
      {"6 pica", 6, IMA_UNIT_PICA, ""},
  };
  for (const Case &c : good) {
    std::istringstream in(c.text);
    ImaValue value;
    in >> value;
    EXPECT_FALSE(in.fail()) << c.text;
    EXPECT_EQ(value.number, c.number) << c.text;
    EXPECT_EQ(value.unit, c.unit) << c.text;
    std::string rest;
    // Must follow the fail() check, since getline sets failbit itself when nothing is left.
    std::getline(in, rest, '\0');
    EXPECT_EQ(rest, c.rest) << c.text;
  }
  // Refused are wrong case, abbreviations, a missing number, unknown names, and names that are
  // absent or break off early.
  for (const char *text : {"3 Inch", "2 m", "5 sec", "x inches", "4 furlongs", "1 arc", "1 arc degree", "9", "1 mil"}) {
    std::istringstream in(text);
    ImaValue value(8, IMA_UNIT_PIXEL);
    const ImaRaised raised = imaRaisedBy([&] { in >> value; });
    EXPECT_EQ(raised.code, 13u) << text;
    EXPECT_EQ(raised.text, "Bad unit for ImaValue") << text;
    EXPECT_TRUE(in.fail()) << text;
    EXPECT_FALSE(in.bad()) << text;
    // The target still holds its old number after a failed read.
    EXPECT_EQ(value.number, 8) << text;
  }
}

TEST(ImaValue, PrintedValuesReadBack) {
  for (std::int32_t id = 0; id < 256; ++id) {
    if (findUnit(id) == nullptr) continue;
    // 1 exercises the singular name, the others the plural. All three print exactly in six digits,
    // which permits the exact comparison below.
    for (double number : {1.0, 0.25, 42.0}) {
      // "mil" is the beginning of the earlier "millimeter" followed by a
      // letter, which the word-by-word reader refuses.
      if (id == IMA_UNIT_MIL && number == 1.0) continue;
      std::stringstream text;
      text << ImaValue(number, id);
      ImaValue back;
      text >> back;
      EXPECT_EQ(back.unit, id) << text.str();
      EXPECT_EQ(back.number, number) << text.str();
    }
  }
}

}  // namespace ima_value_test
