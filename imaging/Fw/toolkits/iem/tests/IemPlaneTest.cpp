// Planes: shared bodies, the storing rule, typed handles and ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "IemError.h"
#include "IemErrorText.h"
#include "IemPlane.h"
#include "IemTPlane.h"

namespace iem_plane_test {

using iem_testing::userTextOf;

// Copying an IemPlane copies only a handle: both handles then name one reference-counted body, so
// the 9.0 written through copy is read back through plane. clone() makes a new body instead, with
// the same shape and its own pixels.
TEST(IemPlane, CopiesShareTheBodyAndCloneCopiesIt) {
  IemPlane plane(IemShort, 2, 3);
  plane.setValue(1, 2, 7.0);
  IemPlane copy = plane;
  copy.setValue(1, 2, 9.0);
  EXPECT_EQ(plane.getValue(1, 2), 9.0);
  EXPECT_EQ(plane.getBody()->refCount(), 2);

  IemPlane deep = plane.clone();
  deep.setValue(1, 2, 11.0);
  EXPECT_EQ(plane.getValue(1, 2), 9.0);
  EXPECT_EQ(deep.getRows(), 2);
  EXPECT_EQ(deep.getCols(), 3);
  EXPECT_EQ(deep.getNumPixels(), 6);

  // Assignment makes copy let go of the shared body, so its count falls from 2 to 1 and plane is
  // the only holder left.
  copy = IemPlane(IemByte, 1, 1);
  EXPECT_EQ(plane.getBody()->refCount(), 1);
  // The count is 1 here, so releasing the old body before taking the new reference would bring it
  // to 0 and destroy the body that is still needed.
  copy = copy;  // the same body: nothing changes
  EXPECT_EQ(copy.getBody()->refCount(), 1);
}

TEST(IemPlane, StoresValuesByTheLowBitsRule) {
  struct Case {
    const IemType &type;
    double value, stored;
  };
  const Case cases[] = {
      {IemByte, 300.7, 44},     {IemByte, 256.0, 0},       {IemByte, -1.0, 255},  {IemByte, -1.5, 255},
      {IemByte, 2.9, 2},        {IemShort, 32768.0, -32768}, {IemShort, 2.9, 2},  {IemShort, -2.9, -2},
      {IemShort, 70000.0, 4464}, {IemShort, 1e20, 0},      {IemByte, NAN, 0},     {IemFloat, 0.1, double(0.1f)},
      {IemFloat, -3.25, -3.25},
  };
  for (const Case &c : cases) {
    IemPlane plane(c.type, 1, 2);
    plane.setValue(0, 1, c.value);
    EXPECT_EQ(plane.getValue(0, 1), c.stored) << c.type.getName() << " " << c.value;
    // fill() overwrites the whole body, so pixel (0, 0), which setValue() did not touch, shows
    // that both ways of storing follow the same rule.
    plane.getBody()->fill(c.value);
    EXPECT_EQ(plane.getValue(0, 0), c.stored) << c.type.getName() << " fill " << c.value;
  }
}

// A plane without pixels can be built, but checkValid() throws for it. The string given to
// checkValid() does not appear in the user text, which stays empty.
TEST(IemPlane, PlanesWithoutRowsOrColumnsAreInvalid) {
  for (const auto &[rows, cols] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{0, 0}}) {
    const IemPlane plane(IemFloat, rows, cols);
    EXPECT_FALSE(plane.isValid());
    EXPECT_EQ(userTextOf([&] { plane.checkValid("test"); }, IemErrInvalidObject), "");
  }
  EXPECT_FALSE(IemPlane().isValid());
  EXPECT_EQ(userTextOf([] { IemPlane().checkValid(); }, IemErrInvalidObject), "");
  EXPECT_NO_THROW(IemPlane(IemByte, 1, 1).checkValid());
}

TEST(IemPlane, UnsupportedTypesAreRefusedByName) {
  const IemType odd("oddity", 9);
  EXPECT_EQ(userTextOf([&] { IemPlane(odd, 2, 2); }, IemErrUnsupportedPixelType), "oddity");
  EXPECT_EQ(userTextOf([] { IemPlane(IemUnspecified, 2, 2); }, IemErrUnsupportedPixelType), "unspecified");
}

// The body finds its descriptor by code: a nameless type with code 4 ends up as IemFloat itself,
// so dataType() does not refer to the object the caller passed in.
TEST(IemPlane, BodiesCarryTheProcessWideDescriptor) {
  const IemType unnamedFloat("", 4);
  const IemPlane plane(unnamedFloat, 1, 1);
  EXPECT_STREQ(plane.dataType().getName(), "float");
  EXPECT_EQ(&plane.dataType(), &IemFloat);
}

TEST(IemPlane, RowsLieContiguouslyInOneBlock) {
  IemTPlane<short> plane(3, 5);
  // There is no padding between rows: row 2 of this 3 x 5 plane starts at element 10, and its
  // column 4 is element 14, the last one.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(plane.getRow(r), plane.getData() + 5 * r);
  plane.getRow(2)[4] = 123;
  EXPECT_EQ(plane.getValue(2, 4), 123.0);
}

TEST(IemPlane, CallerBlocksAreFreedOnlyWhenOwned) {
  float borrowed[6] = {1, 2, 3, 4, 5, 6};
  {
    // With false the plane works directly on the caller's array and leaves it alone at the end.
    // Row 1, column 0 of a 2 x 3 plane is element 3, hence the 4.0 read here and the 40 found in
    // borrowed[3] later.
    IemTPlane<float> plane(2, 3, borrowed, false);
    EXPECT_EQ(plane.getData(), borrowed);
    EXPECT_EQ(plane.getValue(1, 0), 4.0);
    plane.setValue(1, 0, 40.0);
  }
  EXPECT_EQ(borrowed[3], 40.0f);  // untouched by the body's release
  // An adopted block goes with the body (a leak or double free shows under
  // the sanitizers).
  { IemTPlane<float> plane(2, 3, new float[6], true); }
  SUCCEED();
}

TEST(IemPlane, ReallocateAndFreeDataChangeTheBodyForEveryHandle) {
  IemPlane plane(IemByte, 2, 2);
  IemPlane other = plane;
  plane.getBody()->reallocate(4, 5);
  EXPECT_EQ(other.getRows(), 4);
  EXPECT_EQ(other.getCols(), 5);
  // freeData() empties the body but leaves both handles attached to it, so plane sees 0 rows
  // although the call went through other.
  other.getBody()->freeData();
  EXPECT_EQ(plane.getRows(), 0);
  EXPECT_FALSE(plane.isValid());
  EXPECT_THROW(plane.getBody()->reallocate(-1, 2), std::bad_alloc);
  EXPECT_THROW(IemPlane(IemByte, -2, 2), std::bad_alloc);
}

TEST(IemTPlane, TypedHandlesRefuseOtherTypes) {
  const IemPlane shortPlane(IemShort, 2, 2);
  EXPECT_EQ(userTextOf([&] { IemTPlane<float> typed(shortPlane); }, IemErrTypeMismatch),
            "Can't construct an float IemTPlane from an short IemPlane");
  IemTPlane<short> typed(2, 2);
  typed.setValue(0, 0, 5);
  const IemPlane bytePlane(IemByte, 2, 2);
  // The type is checked before the old body is given up, so a refused assignment leaves the typed
  // handle as it was.
  EXPECT_EQ(userTextOf([&] { typed = bytePlane; }, IemErrTypeMismatch),
            "Can't assign an byte IemPlane to an short IemTPlane");
  EXPECT_EQ(typed.getValue(0, 0), 5.0);  // kept its old body
  // Held through its base (as images hand out planes), it refuses as well.
  IemPlane &base = typed;
  // Assignment through the base reference must reach the typed check too; otherwise a short handle
  // could hold a byte body and read its elements with the wrong size.
  EXPECT_EQ(userTextOf([&] { base = bytePlane; }, IemErrTypeMismatch),
            "Can't assign an byte IemPlane to an short IemTPlane");
  EXPECT_EQ(&typed.dataType(), &IemShort);
  base = shortPlane;
  EXPECT_EQ(typed.getBody(), shortPlane.getBody());
}

TEST(IemTPlane, CloneIsATypedDeepCopy) {
  IemTPlane<unsigned char> plane(2, 2);
  plane.getBody()->fill(9);
  IemTPlane<unsigned char> copy = plane.clone();
  copy.getData()[0] = 1;
  EXPECT_EQ(plane.getData()[0], 9);
  EXPECT_NE(copy.getData(), plane.getData());
}

TEST(IemTPlaneData, PrintListsAtMostThreeRowPointers) {
  for (const auto &[rows, shown] : {std::pair{2, 2}, std::pair{10, 3}}) {
    const IemPlane plane(IemByte, rows, 4);
    testing::internal::CaptureStdout();
    plane.getBody()->print();
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.rfind("scanLines=((byte**)0x", 0), 0u) << text;
    int pointers = 0;
    for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 1)) ++pointers;
    // One address more than the rows shown: the first belongs to the array of row pointers itself.
    // Ten rows therefore give 3 + 1 = 4, and two rows give 2 + 1 = 3.
    EXPECT_EQ(pointers, shown + 1) << text;
    EXPECT_EQ(text.substr(text.size() - 7), "...}\n{\n");
  }
}

}  // namespace iem_plane_test
