// One-dimensional tables: ramps, biased look-ups with the range's ends,
// conversion to the table's type with rebinding, inversion and its failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "IemErrorText.h"
#include "IemLUT.h"
#include "IemPlaneValues.h"
#include "IemTImage.h"
#include "applyLutInPlace.h"

namespace iem_lut_test {

using iem_testing::planeOf;
using iem_testing::userTextOf;
using iem_testing::valuesOf;

std::vector<double> entriesOf(const IemTLUTDataBase &table) {
  std::vector<double> values;
  for (std::int32_t x = table.getOffset(); x < table.getOffset() + table.getSize(); ++x)
    values.push_back(table.getValue(x));
  return values;
}

TEST(IemLUT, RampsOfEveryEntryType) {
  // Byte and short ramps add in their own type and wrap; float accumulates
  // in double and rounds each entry.
  EXPECT_EQ(entriesOf(IemTLUTData<unsigned char>(4, 0, 254.9, 1.0)), (std::vector<double>{254, 255, 0, 1}));
  EXPECT_EQ(entriesOf(IemTLUTData<short>(3, -5, 32766, 1.0)), (std::vector<double>{32766, 32767, -32768}));
  EXPECT_EQ(entriesOf(IemTLUTData<float>(3, 7, 0.0, 0.1)),
            (std::vector<double>{0.0, static_cast<float>(0.1), static_cast<float>(0.1 + 0.1)}));
  const IemLUT identity(IemShort, 10, 100, 100.0, 1.0);
  EXPECT_EQ(identity.getSize(), 10);
  EXPECT_EQ(identity.getOffset(), 100);
  EXPECT_EQ(identity.getType(), IemShort);
  EXPECT_EQ(identity.getTable()->getValue(104), 104.0);
  IemTLUTData<unsigned char> bytes(3, 0, 0.0, 0.0);
  bytes.setValue(1, 300.5f);
  EXPECT_EQ(bytes.getValue(1), 44.0);
  bytes.fill(-1.0f);
  EXPECT_EQ(entriesOf(bytes), (std::vector<double>{255, 255, 255}));
  IemLinearArrayData array(3, 0.0);
  array.values = {1.5, 70000, -2};
  IemTLUTData<short> shorts(3, 0, 0.0, 0.0);
  shorts.setFromArray(array);
  EXPECT_EQ(entriesOf(shorts), (std::vector<double>{1, 4464, -2}));
  // A duplicate has its own entries at the same offset.
  std::unique_ptr<IemTLUTData<short>> copy(shorts.duplicate());
  shorts.setValue(0, 9.0f);
  EXPECT_EQ(entriesOf(*copy), (std::vector<double>{1, 4464, -2}));
  EXPECT_EQ(copy->getOffset(), 0);
}

struct LookUpCase {
  const IemType *tableType;
  std::int32_t size, offset;
  double start, step;
  const IemType *planeType;
  std::vector<double> in, out;
};

TEST(IemLUT, LookUpsClampToTheTableRange) {
  const std::vector<LookUpCase> cases = {
      {&IemByte, 256, 0, 255, -1, &IemByte, {0, 200, 255}, {255, 55, 0}},
      {&IemShort, 10, 100, 1000, 1, &IemShort, {50, 105, 4000, -32768}, {1000, 1005, 1009, 1000}},
      {&IemFloat, 100, 0, 0, 2, &IemFloat, {7.9, -3.2, 150.0, NAN}, {14, 0, 198, 0}},
      {&IemFloat, 4096, -2048, -2048, 1, &IemFloat, {-3.7, -9000, 2047.5}, {-3, -2048, 2047}},
      {&IemByte, 5, 250, 0, 1, &IemByte, {0, 252, 255}, {0, 2, 4}},
  };
  for (const LookUpCase &c : cases) {
    const IemLUT table(*c.tableType, c.size, c.offset, c.start, c.step);
    IemPlane plane(*c.planeType, 1, static_cast<std::int32_t>(c.in.size()));
    for (std::size_t i = 0; i < c.in.size(); ++i) plane.setValue(0, static_cast<std::int32_t>(i), c.in[i]);
    const IemPlaneData *body = plane.getBody();
    applyLutInPlace(plane, table);
    EXPECT_EQ(plane.getBody(), body) << "same type: in place";
    EXPECT_EQ(valuesOf(plane), c.out) << c.tableType->getName() << " offset " << c.offset;
  }
}

TEST(IemLUT, AnotherTypeRebindsOnlyTheCallersHandle) {
  const IemLUT halves(IemFloat, 256, 0, 0.0, 0.5);
  IemPlane plane = planeOf<unsigned char>(1, 3, {0, 3, 255});
  const IemPlane other = plane;
  applyLutInPlace(plane, halves);
  EXPECT_EQ(plane.dataType(), IemFloat);
  EXPECT_EQ(valuesOf(plane), (std::vector<double>{0, 1.5, 127.5}));
  EXPECT_EQ(valuesOf(other), (std::vector<double>{0, 3, 255}));
  // Converted by clipping when narrowing: short 300 becomes byte 255.
  const IemLUT bytes(IemByte, 256, 0, 0.0, 1.0);
  IemPlane shorts = planeOf<short>(1, 2, {300, -4});
  applyLutInPlace(shorts, bytes);
  EXPECT_EQ(shorts.dataType(), IemByte);
  EXPECT_EQ(valuesOf(shorts), (std::vector<double>{255, 0}));
  // Images: in place for the table's type, converted and rebound otherwise.
  IemImage image(IemShort, 2, 1, 2);
  image.getPlane(0) = planeOf<short>(1, 2, {0, 3});
  image.getPlane(1) = planeOf<short>(1, 2, {200, 0});
  const IemImage before = image;
  applyLutInPlace(image, halves);
  EXPECT_EQ(image.getType(), IemFloat);
  EXPECT_EQ(valuesOf(image.getPlane(0)), (std::vector<double>{0, 1.5}));
  EXPECT_EQ(valuesOf(image.getPlane(1)), (std::vector<double>{100, 0}));
  EXPECT_EQ(valuesOf(before.getPlane(1)), (std::vector<double>{200, 0}));
  IemImage same = image;
  applyLutInPlace(image, IemLUT(IemFloat, 300, 0, 1.0, 1.0));
  EXPECT_EQ(image.getBody(), same.getBody());
  EXPECT_EQ(valuesOf(same.getPlane(1)), (std::vector<double>{101, 1}));
}

TEST(IemLUT, FailuresNameTheTableAndLeaveTheHandle) {
  IemPlane plane = planeOf<short>(1, 1, {5});
  const IemPlaneData *body = plane.getBody();
  EXPECT_EQ(userTextOf([&] { applyLutInPlace(plane, IemLUT()); }, IemErrEmptyObject),
            "IemLUT Validity check failure. applyLutInPlace(inT, lutT)");
  EXPECT_EQ(userTextOf([&] { applyLutInPlace(plane, IemLUT(IemShort, 0, 0, 0.0, 1.0)); }, IemErrEmptyObject),
            "IemLUT Validity check failure. applyLutInPlace(inT, lutT)");
  EXPECT_EQ(userTextOf([&] { applyLutInPlace(plane, IemLUT(IemFloat, 0, 0, 0.0, 1.0)); }, IemErrEmptyObject),
            "IemLUT Validity check failure. applyLutInPlace(tempT, lutT)");
  EXPECT_EQ(userTextOf([&] { applyLutInPlace(plane, IemLUT(IemType("rgb", 9), 4, 0, 0.0, 1.0)); },
                       IemErrUnsupportedPixelType),
            "rgb");
  EXPECT_EQ(plane.getBody(), body);
  IemPlane empty;
  EXPECT_EQ(userTextOf([&] { applyLutInPlace(empty, IemLUT(IemShort, 4, 0, 0.0, 1.0)); }, IemErrInvalidObject), "");
  // A typed handle cannot take a plane of the table's other type.
  IemTPlane<unsigned char> typed = planeOf<unsigned char>(1, 1, {2});
  EXPECT_THROW(applyLutInPlace(typed, IemLUT(IemFloat, 4, 0, 0.0, 1.0)), IemError);
  EXPECT_EQ(typed.getValue(0, 0), 2.0);
}

struct InversionCase {
  std::vector<double> entries, inverse;
};

template <class T>
std::vector<double> inverted(const std::vector<double> &entries) {
  IemTLUTData<T> table(static_cast<std::int32_t>(entries.size()), 0, 0.0, 0.0);
  for (std::size_t i = 0; i < entries.size(); ++i) table.setValue(static_cast<std::int32_t>(i), static_cast<float>(entries[i]));
  table.invert();
  return entriesOf(table);
}

TEST(IemLUT, InversionAveragesEqualRunsAndTakesThePositionBefore) {
  EXPECT_EQ(inverted<float>({0, 0, 1, 3}), (std::vector<double>{0.5, 2, 2, 3}));
  EXPECT_EQ(inverted<short>({0, 0, 1, 3}), (std::vector<double>{0, 2, 2, 3}));
  EXPECT_EQ(inverted<unsigned char>({0, 1, 2, 3, 4}), (std::vector<double>{0, 1, 2, 3, 4}));
  // Entries above every position: each position lies before entry 0.
  EXPECT_EQ(inverted<short>({5, 6, 7}), (std::vector<double>{0, 0, 0}));
  // Entries below every position: nothing greater, the last position.
  EXPECT_EQ(inverted<float>({-3, -2, -1}), (std::vector<double>{2, 2, 2}));
  // Through the handle, for every handle on the table; the offset plays no
  // part.
  IemLUT table(IemFloat, 4, 100, 0.0, 2.0);
  const IemLUT other = table;
  table.invert();
  EXPECT_EQ(entriesOf(*other.getTable()), (std::vector<double>{0, 0, 1, 1}));
}

TEST(IemLUT, DecreasingTablesWriteTheirLineAndStayUnchanged) {
  IemTLUTData<short> table(4, 0, 0.0, 0.0);
  const float entries[] = {1, 7, 3, 9};
  for (std::int32_t i = 0; i < 4; ++i) table.setValue(i, entries[i]);
  testing::internal::CaptureStderr();
  EXPECT_EQ(userTextOf([&] { table.invert(); }, IemErrUnspecified), "Attempting to invert an non-monotonic LUT");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "i: 2 BasePtr[i-1]: 7 BasePtr[i]: 3\n");
  EXPECT_EQ(entriesOf(table), (std::vector<double>{1, 7, 3, 9}));
}

#ifndef NDEBUG
TEST(IemLUTDeathTest, EntriesOutsideTheRangeAssertInDebugBuilds) {
  const IemLUT table(IemShort, 10, 100, 0.0, 1.0);
  EXPECT_DEATH(table.getTable()->getValue(99), "x >= offset");
  EXPECT_DEATH(table.getTable()->setValue(110, 1.0f), "x - offset < size");
}
#endif

}  // namespace iem_lut_test
