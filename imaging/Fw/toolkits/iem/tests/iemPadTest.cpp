// Padding: the four rules with their periods and corners, centring and
// placement, constant storing, the pass-through codes and argument errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IemErrorText.h"
#include "IemPlaneValues.h"
#include "iemPad.h"

namespace iem_pad_test {

using iem_testing::planeOf;
using iem_testing::userTextOf;
using iem_testing::valuesOf;

// Pads small planes whose elements are all distinct or easily told apart, then compares whole
// columns or the full list of elements with expected ones. In the calls, code 0 pads with a
// constant, 1 repeats the edge, 2 mirrors and 3 wraps round; other codes do no padding. The entry
// points differ in how the place of the input is given: equal pads, one pad for each side, a
// centred output size, or an output size with a destination corner. Error cases run through a
// helper that returns the user text for comparison.
std::vector<double> column(const IemPlane &plane, std::int32_t c) {
  std::vector<double> values;
  for (std::int32_t r = 0; r < plane.getRows(); ++r) values.push_back(plane.getValue(r, c));
  return values;
}

TEST(iemPad, RulesMapRowsAndCornersAlike) {
  // Rows a = (1, 2), b = (3, 4), c = (5, 6), padded by 2 on every side.
  const IemPlane in = planeOf<short>(3, 2, {1, 2, 3, 4, 5, 6});
  struct Case {
    std::int32_t rule;
    std::vector<double> firstInteriorColumn, firstColumn, topRow;
  };
  // Rule 2 mirrors without repeating the edge row, so going up from a come b, then c, and the top
  // row is c. Rule 3 continues with the far end, so above a come c, then b, and the top row is b.
  // The columns follow the same rule: with two columns, column -2 maps to column 0 under each
  // rule, which is why the first column equals the first interior one.
  const std::vector<Case> cases = {
      {1, {1, 1, 1, 3, 5, 5, 5}, {1, 1, 1, 3, 5, 5, 5}, {1, 1, 1, 2, 2, 2}},
      {2, {5, 3, 1, 3, 5, 3, 1}, {5, 3, 1, 3, 5, 3, 1}, {5, 6, 5, 6, 5, 6}},
      {3, {3, 5, 1, 3, 5, 1, 3}, {3, 5, 1, 3, 5, 1, 3}, {3, 4, 3, 4, 3, 4}},
  };
  for (const Case &c : cases) {
    const IemPlane out = iemPadSides(in, 2, 2, 2, 2, c.rule, 0.0);
    ASSERT_EQ(out.getRows(), 7);
    ASSERT_EQ(out.getCols(), 6);
    // With a left pad of 2 the interior starts at column 2.
    EXPECT_EQ(column(out, 2), c.firstInteriorColumn) << "rule " << c.rule;
    EXPECT_EQ(column(out, 0), c.firstColumn) << "rule " << c.rule;
    const std::vector<double> all = valuesOf(out);
    EXPECT_EQ(std::vector<double>(all.begin(), all.begin() + 6), c.topRow) << "rule " << c.rule;
  }
}

TEST(iemPad, PadsWiderThanTheInteriorRepeatThePeriod) {
  const IemPlane row = planeOf<float>(1, 4, {0, 1, 2, 3});
  // Mirroring n elements repeats every 2(n - 1), here 6: 0 1 2 3 2 1. Output column 0 stands for
  // position -5, which is 1 within the period, and the last column for position 8, which is 2.
  EXPECT_EQ(valuesOf(iemPadSides(row, 0, 5, 5, 0, 2, 0.0)),
            (std::vector<double>{1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2}));
  // Wrapping repeats every 4 elements, so the first output column, position -3, takes element 1.
  EXPECT_EQ(valuesOf(iemPad(row, 0, 3, 3, 0.0)), (std::vector<double>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
  EXPECT_EQ(valuesOf(iemPad(row, 0, 3, 1, 0.0)), (std::vector<double>{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}));
  // A one-column interior mirrors to its edge value.
  EXPECT_EQ(valuesOf(iemPad(planeOf<unsigned char>(1, 1, {9}), 1, 2, 2, 0.0)), std::vector<double>(15, 9));
}

// A pad constant is not clipped: its fraction is dropped and the low bits are kept, so 300 stores
// 44 in a byte and -70000 stores -70000 + 65536 = -4464 in a short.
TEST(iemPad, ConstantsFollowTheStoringRule) {
  struct Case {
    const IemType *type;
    double padvalue, stored;
  };
  const std::vector<Case> cases = {{&IemByte, 7.9, 7},         {&IemByte, -1.0, 255},
                                   {&IemByte, 300.0, 44},      {&IemShort, -70000.0, -4464},
                                   {&IemFloat, 7.9, static_cast<float>(7.9)}};
  for (const Case &c : cases) {
    const IemPlane out = iemPad(IemPlane(*c.type, 1, 1), 1, 1, 0, c.padvalue);
    EXPECT_EQ(out.getValue(0, 0), c.stored) << c.type->getName() << " " << c.padvalue;
    EXPECT_EQ(out.getValue(2, 2), c.stored);
  }
}

TEST(iemPad, CentresPlacesAndCuts) {
  const IemPlane in = planeOf<unsigned char>(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  // Three rows and three columns are left over. The odd one goes to the bottom and the right, so
  // the input starts at row 1, column 1, and its last element lands at row 3, column 4.
  const IemPlane centred = iemPadToSize(in, 6, 7, 0, 0.0);
  EXPECT_EQ(column(centred, 1), (std::vector<double>{0, 1, 5, 9, 0, 0}));
  EXPECT_EQ(column(centred, 0), std::vector<double>(6, 0));
  EXPECT_EQ(column(centred, 5), std::vector<double>(6, 0));
  EXPECT_EQ(centred.getValue(3, 4), 12.0);
  // Placed at the far edge, no input row fits: all rows are pad rows.
  EXPECT_EQ(valuesOf(iemPadAt(in, 5, 4, 5, 0, 0, 3.0)), std::vector<double>(20, 3));
  // An input that does not fit is cut at the bottom and right.
  EXPECT_EQ(valuesOf(iemPadAt(in, 3, 4, 1, 2, 1, 0.0)), (std::vector<double>{1, 1, 1, 2, 1, 1, 1, 2, 5, 5, 5, 6}));
  // Pads of 0 copy the input.
  EXPECT_EQ(valuesOf(iemPad(in, 0, 0, 2, 0.0)), valuesOf(in));
}

TEST(iemPad, OtherOperationCodesReturnTheInputItself) {
  IemPlane in = planeOf<short>(2, 2, {1, 2, 3, 4});
  for (const std::int32_t code : {4, -1, 99}) {
    IemPlane out = iemPadSides(in, 1, 1, 1, 1, code, 0.0);
    // No copy is made for these codes, and the pads and sizes passed are ignored.
    EXPECT_EQ(out.getBody(), in.getBody()) << code;
    EXPECT_EQ(iemPadToSize(in, 9, 9, code, 0.0).getBody(), in.getBody());
  }
  IemPlane out = iemPad(in, 3, 3, 4, 0.0);
  // The result is the input's own storage, so a caller who writes to it changes the input; clone
  // it first if that matters.
  out.setValue(0, 0, 42);
  EXPECT_EQ(in.getValue(0, 0), 42.0);
}

TEST(iemPad, BadArgumentsGiveTheirTexts) {
  const IemPlane in = planeOf<float>(3, 4, std::vector<double>(12, 1.0));
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // A destination may equal the output size but not exceed it, so row 5 of 4 fails. INT32_MAX more
  // columns would carry the column count past 32 bits and must be caught before anything is
  // allocated. An empty interior, accepted with the constant rule, fails for rules 1 and 3 because
  // they have no element to take values from.
  const std::vector<Case> cases = {
      {[&] { iemPadToSize(in, 2, 9, 0, 0.0); }, "Output rows/cols must be equal to or greater than input rows/cols"},
      {[&] { iemPadAt(in, 3, 3, 0, 0, 0, 0.0); }, "Output rows/cols must be equal to or greater than input rows/cols"},
      {[&] { iemPadAt(in, 4, 4, 5, 0, 0, 0.0); },
       "Output row/cols destination must be between 0 and output rows/cols"},
      {[&] { iemPadAt(in, 4, 4, 0, -1, 0, 0.0); },
       "Output row/cols destination must be between 0 and output rows/cols"},
      {[&] { iemPad(in, -1, 0, 0, 0.0); }, "Output pad values must be positive"},
      {[&] { iemPadSides(in, 0, 0, 0, -2, 1, 0.0); }, "Output pad values must be positive"},
      {[&] { iemPadSides(in, 0, 0, INT32_MAX, 0, 1, 0.0); }, "Output pad values too large for a plane"},
      // The rules other than the constant one need an interior.
      {[&] { iemPadAt(in, 5, 4, 5, 0, 1, 0.0); },
       "Padding rule 1 needs an interior of at least one row and column (0x4)"},
      {[&] { iemPadAt(in, 3, 6, 0, 6, 3, 0.0); },
       "Padding rule 3 needs an interior of at least one row and column (3x0)"},
  };
  for (const Case &c : cases) EXPECT_EQ(userTextOf(c.call, IemErrBadArgument), c.text);
  // Invalid planes are reported with a different error type and with no user text.
  EXPECT_EQ(userTextOf([] { iemPad(IemPlane(), 1, 1, 0, 0.0); }, IemErrInvalidObject), "");
  EXPECT_EQ(userTextOf([] { iemPad(IemPlane(IemShort, 0, 3), 1, 1, 0, 0.0); }, IemErrInvalidObject), "");
}

}  // namespace iem_pad_test
