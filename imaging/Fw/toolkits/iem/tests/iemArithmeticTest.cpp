// Element-wise arithmetic: result types, saturation, the rounding points of
// each rule, division by one reciprocal, masks and size failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "IemError.h"
#include "IemTPlane.h"
#include "addOpsGen.h"
#include "divOpsGen.h"
#include "neOpsGen.h"
#include "subOpsGen.h"
#include "timesOpsGen.h"

namespace iem_arithmetic_test {

// Runs the element-wise operators on uniformly filled planes and compares one element of the
// result, its type and sometimes its storage with expected values. Two tables of cases drive the
// plane-with-plane and the plane-with-number operators through callables, so one loop serves many
// operators. The remaining tests look at what a single case cannot show: which handles see an
// in-place change, how a comparison yields a byte mask, and what an error says and leaves
// untouched when shapes differ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fills every element with the same value, so a test may look at any one element of a result; the
// default is a single element.
IemPlane planeOf(const IemType &type, double value, std::int32_t rows = 1, std::int32_t cols = 1) {
  IemPlane plane(type, rows, cols);
  plane.getBody()->fill(value);
  return plane;
}

struct PairCase {
  const char *what;
  std::function<IemPlane(const IemPlane &, const IemPlane &)> op;
  // The types are held by reference so that the loop can compare addresses: a result must refer to
  // the very type object named in the case.
  const IemType &leftType;
  double left;
  const IemType &rightType;
  double right;
  const IemType &resultType;
  double expected;
};

// The result type is the wider operand's for the binary operators and the target's own for the
// in-place product. Byte 255 plus short -300 therefore gives -45 as a short, while byte 7 times
// short -2, stored back into a byte, gives 0.
TEST(iemArithmetic, TwoPlaneOperatorsSaturateInTheWiderType) {
  const auto plus = [](const IemPlane &a, const IemPlane &b) { return a + b; };
  const auto minus = [](const IemPlane &a, const IemPlane &b) { return a - b; };
  const auto product = [](const IemPlane &a, const IemPlane &b) { return a * b; };
  const auto inPlace = [](const IemPlane &a, const IemPlane &b) {
    // Copying a plane copies only the handle, so the product is written into the left operand's
    // storage. That is harmless here because the loop builds a fresh left plane for each case.
    IemPlane target = a;
    return target *= b;
  };
  // Fractions are dropped after the product is formed: 2 * 127.6 = 255.2 stores 255 and 3 * 0.5 =
  // 1.5 stores 1. A NaN becomes 0 in a byte but stays NaN in a float, and a float sum past the
  // range stops at the largest finite value. For short times float, 0.1 is narrowed to float
  // first, multiplied as a double and narrowed once more.
  const PairCase cases[] = {
      {"byte + byte", plus, IemByte, 200, IemByte, 100, IemByte, 255},
      {"byte - byte", minus, IemByte, 10, IemByte, 20, IemByte, 0},
      {"short + short", plus, IemShort, 30000, IemShort, 10000, IemShort, 32767},
      {"short - short", minus, IemShort, -30000, IemShort, 10000, IemShort, -32768},
      {"byte + short", plus, IemByte, 255, IemShort, -300, IemShort, -45},
      {"byte * short", product, IemByte, 200, IemShort, -300, IemShort, -32768},
      {"byte * byte", product, IemByte, 20, IemByte, 20, IemByte, 255},
      {"float + float", plus, IemFloat, 3e38, IemFloat, 3e38, IemFloat, std::numeric_limits<float>::max()},
      {"short * float", product, IemShort, 3, IemFloat, 0.1, IemFloat, double(float(3 * double(0.1f)))},
      {"float - short", minus, IemFloat, kNaN, IemShort, 1, IemFloat, kNaN},
      {"byte *= float", inPlace, IemByte, 2, IemFloat, 127.6, IemByte, 255},
      {"byte *= float half", inPlace, IemByte, 3, IemFloat, 0.5, IemByte, 1},
      {"byte *= float NaN", inPlace, IemByte, 7, IemFloat, kNaN, IemByte, 0},
      {"byte *= short", inPlace, IemByte, 7, IemShort, -2, IemByte, 0},
      {"short *= float", inPlace, IemShort, -100, IemFloat, 400.5, IemShort, -32768},
      {"float *= byte", inPlace, IemFloat, 0.5, IemByte, 3, IemFloat, 1.5},
  };
  for (const PairCase &c : cases) {
    // The 2x3 planes are read at their last element, so a loop that stops early would show.
    const IemPlane result = c.op(planeOf(c.leftType, c.left, 2, 3), planeOf(c.rightType, c.right, 2, 3));
    EXPECT_EQ(&result.dataType(), &c.resultType) << c.what;
    EXPECT_EQ(result.getRows(), 2);
    // NaN compares unequal to itself, so EXPECT_EQ could not pass for it.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(result.getValue(1, 2))) << c.what;
    } else {
      EXPECT_EQ(result.getValue(1, 2), c.expected) << c.what;
    }
  }
}

struct ScalarCase {
  const char *what;
  std::function<IemPlane(const IemPlane &)> op;
  const IemType &type;
  double value, expected;
};

// The plane's type decides the result type even for a double factor, so 100 * 0.0299 = 2.99 in a
// byte plane stores 2, and 5 * -0.5 = -2.5 in a short plane stores -2, toward zero.
TEST(iemArithmetic, ScalarProductsAndDivisionKeepThePlaneType) {
  const auto byInt = [](std::int32_t x) { return [x](const IemPlane &a) { return a * x; }; };
  const auto byDouble = [](double x) { return [x](const IemPlane &a) { return a * x; }; };
  const auto inPlace = [](double x) {
    return [x](const IemPlane &a) {
      IemPlane target = a;
      return target *= x;
    };
  };
  // The divisor is a double whatever the case passes, so over(49) does not test an integer
  // division.
  const auto over = [](double x) { return [x](const IemPlane &a) { return a / x; }; };
  const double inf = std::numeric_limits<double>::infinity();
  // Division multiplies by one reciprocal, which shows in byte 49 / 49: 49 * (1.0 / 49) falls just
  // below 1 and truncates to 0. Replacing it by a true division would give 1 and change stored
  // results. A zero divisor gives an infinite reciprocal, so 3 / 0 clips to 255 and -3 / 0 to
  // -32768, while 0 / 0 is NaN, which a byte stores as 0. The sign of a zero divisor carries
  // through to the float result.
  const ScalarCase cases[] = {
      {"byte * 3", byInt(3), IemByte, 100, 255},
      {"short * -400", byInt(-400), IemShort, 100, -32768},
      {"float * 255", byInt(255), IemFloat, 0.5, 127.5},
      {"byte * 2.559", byDouble(2.559), IemByte, 100, 255},
      {"byte * 0.0299", byDouble(0.0299), IemByte, 100, 2},
      {"short * -0.5", byDouble(-0.5), IemShort, 5, -2},
      {"float *= 255", inPlace(255.0), IemFloat, 0.25, 63.75},
      {"byte 49 / 49", over(49), IemByte, 49, 0},
      {"byte 49 / 7", over(7), IemByte, 49, 7},
      {"float / 255", over(255), IemFloat, 51, double(float(51 * (1.0 / 255)))},
      {"byte / 0", over(0), IemByte, 3, 255},
      {"byte 0 / 0", over(0), IemByte, 0, 0},
      {"short / 0", over(0), IemShort, -3, -32768},
      {"float / 0", over(0), IemFloat, 2, std::numeric_limits<float>::max()},
      {"float / -0", over(-0.0), IemFloat, 2, -std::numeric_limits<float>::max()},
      {"float 0 / 0", over(0), IemFloat, 0, kNaN},
      {"float * inf", byDouble(inf), IemFloat, -1, -std::numeric_limits<float>::max()},
  };
  for (const ScalarCase &c : cases) {
    const IemPlane result = c.op(planeOf(c.type, c.value, 3, 2));
    EXPECT_EQ(&result.dataType(), &c.type) << c.what;
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(result.getValue(2, 1))) << c.what;
    } else {
      EXPECT_EQ(result.getValue(2, 1), c.expected) << c.what;
    }
  }
}

TEST(iemArithmetic, InPlaceProductsChangeTheSharedTarget) {
  IemPlane target = planeOf(IemShort, 10, 2, 2);
  // This handle shares the target's storage; it is how the test sees that *= writes in place and
  // does not swap in a new body.
  const IemPlane sharer = target;
  target *= planeOf(IemByte, 3, 2, 2);
  EXPECT_EQ(sharer.getValue(1, 1), 30.0);
  target *= 0.5;
  EXPECT_EQ(sharer.getValue(0, 0), 15.0);
  // The binary product must allocate its own body, or it would overwrite the storage both handles
  // share.
  const IemPlane product = sharer * planeOf(IemShort, 2, 2, 2);
  EXPECT_NE(product.getBody(), sharer.getBody());
}

// The mask is a byte plane holding 1 where the element differs and 0 where it is equal. NaN
// differs from every number, so it is marked.
TEST(iemArithmetic, MaskMarksElementsThatDiffer) {
  IemPlane floats(IemFloat, 1, 3);
  floats.setValue(0, 0, 1.0);
  floats.setValue(0, 1, kNaN);
  floats.setValue(0, 2, 5.0);
  const IemMaskPlane mask = floats != 5;
  EXPECT_EQ(&mask.dataType(), &IemByte);
  EXPECT_EQ(mask.getValue(0, 0), 1.0);
  EXPECT_EQ(mask.getValue(0, 1), 1.0);
  EXPECT_EQ(mask.getValue(0, 2), 0.0);
  EXPECT_EQ((planeOf(IemShort, -1) != -1).getValue(0, 0), 0.0);
}

TEST(iemArithmetic, PlanesOfOtherShapeFailAndWriteNothing) {
  // Both planes hold 12 elements, so only a comparison of rows and columns, not of element counts,
  // can tell them apart.
  const IemPlane wide = planeOf(IemByte, 4, 3, 4);
  const IemPlane tall = planeOf(IemShort, 5, 4, 3);
  // The text names the operand types in the order written and the result type last. For the
  // in-place product the last type is the target's, byte, where the binary product of the same
  // operands names short.
  const std::pair<const char *, std::function<void()>> cases[] = {
      {"times(IemTPlane<byte> const &, IemTPlane<short> const &, IemTPlane<short>): Dimension Mismatch",
       [&] { (void)(wide * tall); }},
      {"add(IemTPlane<short> const &, IemTPlane<byte> const &, IemTPlane<short>): Dimension Mismatch",
       [&] { (void)(tall + wide); }},
      {"sub(IemTPlane<byte> const &, IemTPlane<short> const &, IemTPlane<short>): Dimension Mismatch",
       [&] { (void)(wide - tall); }},
      {"times(IemTPlane<byte> const &, IemTPlane<short> const &, IemTPlane<byte>): Dimension Mismatch",
       [&] {
         // The target shares its storage with wide, so a write made before the size check would
         // show up in wide after the loop.
         IemPlane target = wide;
         target *= tall;
       }},
  };
  for (const auto &[text, action] : cases) {
    try {
      action();
      ADD_FAILURE() << "no error for " << text;
    } catch (const IemError &error) {
      EXPECT_EQ(&error.getErrorType(), &IemErrDimensionMismatch);
      // The leading label and the closing newline make the search match the whole user text, not
      // just a part of it.
      EXPECT_NE(std::string(error.getMessage()).find(std::string("  User text: ") + text + "\n"), std::string::npos)
          << error.getMessage();
    }
  }
  EXPECT_EQ(wide.getValue(2, 3), 4.0);  // the failed in-place product wrote nothing
  // A plane without rows and a default-built plane are refused too; neither yields an empty
  // result.
  EXPECT_THROW((void)(IemPlane(IemFloat, 0, 2) * 2.0), IemError);
  EXPECT_THROW((void)(wide + IemPlane()), IemError);
}

}  // namespace iem_arithmetic_test
