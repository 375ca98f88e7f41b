// Reorientation by the seven codes and raster copies: conversions, bounds
// texts and their order, overlapping copies, image forms and crops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IemErrorText.h"
#include "IemPlaneValues.h"
#include "iemReorient.h"
#include "iemRopCopy.h"
#include "iemRopCrop.h"

namespace iem_reorient_test {

using iem_testing::planeOf;
using iem_testing::userTextOf;
using iem_testing::valuesOf;

// Turns, flips and copies small planes whose elements are numbered, so that each expected list
// shows where every element went. Reorientation returns a new plane for codes 1 to 7 and the input
// itself for others. The raster copy writes a rectangle into an existing output, converting
// between element types on the way, and the crop builds a new image from one rectangle of each
// plane. The tests also fix which of several broken bounds is reported, and what is already
// written when an image copy fails partway.
TEST(iemReorient, TheSevenCodesOnATwoByThreePlane) {
  const IemPlane in = planeOf<short>(2, 3, {1, 2, 3, 4, 5, 6});
  struct Case {
    std::int32_t code, rows;
    std::vector<double> values;
  };
  // On rows 1 2 3 and 4 5 6, code 1 is a quarter turn clockwise, 2 one counterclockwise and 3 a
  // half turn. Code 4 swaps top and bottom, 5 left and right. Code 7 transposes, and 6 transposes
  // about the other diagonal. Codes 1, 2, 6 and 7 exchange the row and column counts.
  const std::vector<Case> cases = {
      {1, 3, {4, 1, 5, 2, 6, 3}}, {2, 3, {3, 6, 2, 5, 1, 4}}, {3, 2, {6, 5, 4, 3, 2, 1}}, {4, 2, {4, 5, 6, 1, 2, 3}},
      {5, 2, {3, 2, 1, 6, 5, 4}}, {6, 3, {6, 3, 5, 2, 4, 1}}, {7, 3, {1, 4, 2, 5, 3, 6}},
  };
  for (const Case &c : cases) {
    const IemPlane out = iemReorient(in, c.code);
    EXPECT_EQ(out.getRows(), c.rows) << c.code;
    EXPECT_EQ(valuesOf(out), c.values) << c.code;
    EXPECT_NE(out.getBody(), in.getBody());
  }
  IemPlane turned = in;
  // Four quarter turns come back to the start only if each one also swaps rows and columns
  // correctly.
  for (int i = 0; i < 4; ++i) turned = iemReorient(turned, 1);
  EXPECT_EQ(valuesOf(turned), valuesOf(in));
  EXPECT_EQ(valuesOf(iemReorient(iemReorient(in, 3), 3)), valuesOf(in));
  for (const std::int32_t code : {0, 8, -3}) {
    IemPlane same = iemReorient(in, code);
    // A code outside 1 to 7 gives back the same storage, so writes to the result would reach the
    // input.
    EXPECT_EQ(same.getBody(), in.getBody()) << code;
  }
  EXPECT_EQ(userTextOf([] { iemReorient(IemPlane(), 1); }, IemErrInvalidObject), "");
}

TEST(iemReorient, ImagesTurnEveryPlane) {
  IemImage image(IemFloat, 2, 2, 3);
  image.getPlane(0) = planeOf<float>(2, 3, {1, 2, 3, 4, 5, 6});
  image.getPlane(1) = planeOf<float>(2, 3, {7, 8, 9, 10, 11, 12});
  const IemImage out = iemReorient(image, 7);
  EXPECT_EQ(out.getRows(), 3);
  EXPECT_EQ(out.getCols(), 2);
  EXPECT_EQ(valuesOf(out.getPlane(1)), (std::vector<double>{7, 10, 8, 11, 9, 12}));
  const IemImage none(IemFloat, 0, 2, 3);
  // With no planes there is nothing to turn, and the image itself comes back even for a valid
  // code.
  EXPECT_EQ(iemReorient(none, 1).getBody(), none.getBody());
}

TEST(iemRopCopy, ConvertsByTheClippingRule) {
  struct Case {
    const IemType *from, *to;
    std::vector<double> in, out;
  };
  // Fractions are dropped toward zero after clipping is allowed for, so -1.5 gives 0 in a byte and
  // -1 in a short. Even float to float is not a plain copy: infinities become the largest finite
  // values, unlike iemConvert for equal types.
  const std::vector<Case> cases = {
      {&IemFloat, &IemByte, {-1.5, 300.7, 2.9}, {0, 255, 2}},
      {&IemFloat, &IemShort, {-1.5, 300.7, 2.9}, {-1, 300, 2}},
      {&IemShort, &IemByte, {-5, 1000, 7}, {0, 255, 7}},
      {&IemByte, &IemShort, {200, 0, 255}, {200, 0, 255}},
      {&IemByte, &IemFloat, {200, 0, 255}, {200, 0, 255}},
      {&IemFloat, &IemFloat, {INFINITY, -INFINITY, 1.5}, {3.4028234663852886e38, -3.4028234663852886e38, 1.5}},
  };
  for (const Case &c : cases) {
    IemPlane in(*c.from, 1, 3), out(*c.to, 2, 4);
    out.getBody()->fill(9);
    for (std::int32_t j = 0; j < 3; ++j) in.setValue(0, j, c.in[static_cast<std::size_t>(j)]);
    // The arguments are the source corner, the destination corner and the extent. One row of three
    // elements goes to row 1, column 1 of a 2x4 plane, which is elements 5 to 7; the first five
    // must keep their 9.
    iemRopCopy(in, out, 0, 0, 1, 1, 1, 3);
    const std::vector<double> all = valuesOf(out);
    EXPECT_EQ(std::vector<double>(all.begin() + 5, all.end()), c.out) << c.from->getName() << " to " << c.to->getName();
    EXPECT_EQ(std::vector<double>(all.begin(), all.begin() + 5), std::vector<double>(5, 9));
  }
}

TEST(iemRopCopy, BoundsAreCheckedInOrderBeforeWriting) {
  const IemPlane in = planeOf<short>(2, 2, {1, 2, 3, 4});
  IemPlane out(IemShort, 5, 5);
  out.getBody()->fill(0);
  // Without an extent the whole input is copied, so a 2x2 plane at (3, 3) just fits the 5x5
  // output.
  iemRopCopy(in, out, 3, 3);
  EXPECT_EQ(out.getValue(4, 4), 4.0);
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Several calls break more than one rule, so their texts fix the order of the checks. Negative
  // source corners come before negative destinations, and the input's bounds before the output's:
  // in the third call the source rows 1 + 2 exceed 2 and destination row 9 is also outside. At (4,
  // 4) the 2x2 input would need 6 rows and columns.
  const std::vector<Case> cases = {
      {[&] { iemRopCopy(in, out, -1, 0, -1, 0, 9, 9); }, "From rows/cols must be equal to or greater than 0"},
      {[&] { iemRopCopy(in, out, 0, 0, 0, -1, 9, 9); }, "To rows/cols must be equal to or greater than 0"},
      {[&] { iemRopCopy(in, out, 1, 0, 9, 0, 2, 1); }, "Input row/col source must be less than image rows/cols"},
      {[&] { iemRopCopy(in, out, 4, 4); }, "Output row/col destination must be less than image rows/cols"},
      {[&] { iemRopCopy(in, out, 0, 0, 0, 0, 1, INT32_MAX); },
       "Input row/col source must be less than image rows/cols"},
  };
  // A clone is needed here; a plain copy shares storage with out and would compare equal whatever
  // had been written.
  IemPlane before = out.clone();
  for (const Case &c : cases) EXPECT_EQ(userTextOf(c.call, IemErrBadArgument), c.text);
  EXPECT_EQ(valuesOf(out), valuesOf(before));
  // Nothing to copy, but the corners are still checked.
  iemRopCopy(in, out, 0, 0, 0, 0, 0, -4);
  EXPECT_EQ(valuesOf(out), valuesOf(before));
  EXPECT_EQ(userTextOf([&] { iemRopCopy(IemPlane(), out, 0, 0); }, IemErrInvalidObject), "");
}

TEST(iemRopCopy, OverlappingCopiesFollowRowAndElementOrder) {
  IemPlane plane = planeOf<unsigned char>(1, 5, {1, 2, 3, 4, 5});
  // Elements are copied from left to right with no buffer. Shifting right by one reads each
  // element just after it was overwritten, so the first 1 spreads along the row; a copy that
  // protects overlaps would give 1 1 2 3 4.
  iemRopCopy(plane, plane, 0, 0, 0, 1, 1, 4);
  EXPECT_EQ(valuesOf(plane), (std::vector<double>{1, 1, 1, 1, 1}));
  IemPlane back = planeOf<unsigned char>(1, 5, {1, 2, 3, 4, 5});
  // Shifting left reads each element before it is overwritten, so the shift comes out right and
  // the last 5 stays.
  iemRopCopy(back, back, 0, 1, 0, 0, 1, 4);
  EXPECT_EQ(valuesOf(back), (std::vector<double>{2, 3, 4, 5, 5}));
}

TEST(iemRopCrop, CutsEveryPlaneAndImageCopiesStopAtMissingPlanes) {
  IemImage image(IemShort, 3, 3, 3);
  for (std::int32_t p = 0; p < 3; ++p)
    image.getPlane(p) = planeOf<short>(3, 3, {p + 1.0, 2, 3, 4, 5, 6, 7, 8, p * 10.0});
  // The rectangle starts at row 1, column 1 of each plane. The corner element p * 10 differs
  // between planes, so a crop that reused one plane for all would show.
  const IemImage crop = iemRopCrop(image, 1, 1, 2, 2);
  EXPECT_EQ(crop.getNumPlanes(), 3);
  EXPECT_EQ(valuesOf(crop.getPlane(2)), (std::vector<double>{5, 6, 8, 20}));
  EXPECT_EQ(valuesOf(crop.getPlane(0)), (std::vector<double>{5, 6, 8, 0}));
  IemImage two(IemShort, 2, 2, 2);
  two.getPlane(0).getBody()->fill(0);
  // The input has three planes and the output two. The copy fails at the missing third plane, but
  // planes before it have already been written, so a caller cannot count on an untouched output
  // after this error.
  EXPECT_THROW(iemRopCopy(image, two, 0, 0, 0, 0, 2, 2), IemError);
  EXPECT_EQ(valuesOf(two.getPlane(0)), (std::vector<double>{1, 2, 4, 5}));
  // Rows 2 and 3 are asked for, but the planes have only three rows, numbered from 0.
  EXPECT_EQ(userTextOf([&] { iemRopCrop(image, 2, 0, 2, 2); }, IemErrBadArgument),
            "Input row/col source must be less than image rows/cols");
}

}  // namespace iem_reorient_test
