// Integer tables on planes: low-bit narrowing, truncated float samples and
// samples outside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "IemError.h"
#include "applyIntegerLut.h"

namespace apply_integer_lut_test {

// Checks table lookup on byte, short and float planes by running small 32-bit tables whose results
// can be worked out by hand. A sample is first turned into an index, then brought into the table's
// range, and the entry found there is stored in the plane's element type. The early tests use the
// in-place form on planes built on the spot; the last one uses the form with a separate output
// plane. Refused calls are expected to throw IemError.
TEST(applyIntegerLut, IdentityTablesKeepSamplesAndFloatsTruncate) {
  std::vector<std::int32_t> identity(300);
  std::iota(identity.begin(), identity.end(), 0);
  IemTPlane<unsigned char> bytes(1, 3);
  bytes.getData()[0] = 0, bytes.getData()[1] = 17, bytes.getData()[2] = 255;
  applyLutInPlace(bytes, identity.data(), 300);
  EXPECT_EQ(std::vector<int>(bytes.getData(), bytes.getData() + 3), (std::vector<int>{0, 17, 255}));
  IemTPlane<float> floats(1, 3);
  floats.getData()[0] = 2.9f, floats.getData()[1] = 0.4f, floats.getData()[2] = 299.99f;
  applyLutInPlace(floats, identity.data(), 300);
  EXPECT_EQ(std::vector<float>(floats.getData(), floats.getData() + 3), (std::vector<float>{2, 0, 299}));
}

// Entries too wide for the element type lose their high bits and are not clipped. For bytes 300 =
// 256 + 44 stores 44 and 70000 = 273 * 256 + 112 stores 112; for shorts 70000 - 65536 stores 4464
// and 65535 becomes -1.
TEST(applyIntegerLut, EntriesKeepTheirLowBits) {
  const std::int32_t table[] = {300, -1, 70000, 65535};
  IemTPlane<unsigned char> bytes(2, 2);
  std::iota(bytes.getData(), bytes.getData() + 4, 0);
  applyLutInPlace(bytes, table, 4);
  EXPECT_EQ(std::vector<int>(bytes.getData(), bytes.getData() + 4), (std::vector<int>{44, 255, 112, 255}));
  IemTPlane<short> shorts(2, 2);
  std::iota(shorts.getData(), shorts.getData() + 4, 0);
  applyLutInPlace(shorts, table, 4);
  EXPECT_EQ(std::vector<int>(shorts.getData(), shorts.getData() + 4), (std::vector<int>{300, -1, 4464, -1}));
}

TEST(applyIntegerLut, SamplesOutsideTheTableTakeItsEnds) {
  const std::int32_t table[] = {5, 6, 7};
  IemTPlane<short> shorts(1, 4);
  const short samples[] = {-1, -32768, 3, 32767};
  std::copy(samples, samples + 4, shorts.getData());
  applyLutInPlace(shorts, table, 3);
  EXPECT_EQ(std::vector<int>(shorts.getData(), shorts.getData() + 4), (std::vector<int>{5, 5, 7, 7}));
  IemTPlane<float> floats(1, 4);
  // NaN has no index of its own and takes the first entry, as the negative values do; positive
  // infinity takes the last.
  const float values[] = {NAN, -0.5f, -1e30f, INFINITY};
  std::copy(values, values + 4, floats.getData());
  applyLutInPlace(floats, table, 3);
  EXPECT_EQ(std::vector<float>(floats.getData(), floats.getData() + 4), (std::vector<float>{5, 5, 5, 7}));
  IemTPlane<unsigned char> bytes(1, 1);
  bytes.getData()[0] = 200;
  applyLutInPlace(bytes, table, 3);
  EXPECT_EQ(bytes.getData()[0], 7);
  // A table of size 0 has no end entry to fall back on, so the call must throw.
  EXPECT_THROW(applyLutInPlace(bytes, table, 0), IemError);
}

TEST(applyIntegerLut, CopyingFormLeavesTheInputAndChecksSizes) {
  const std::int32_t table[] = {10, 20, 30};
  IemTPlane<short> in(2, 2);
  std::iota(in.getData(), in.getData() + 4, 0);
  // The output is larger than the input on purpose: elements beyond the input's 2x2 corner must
  // keep the -7.
  IemTPlane<short> out(3, 3);
  out.getBody()->fill(-7);
  applyLut(out, in, table, 3);
  EXPECT_EQ(std::vector<int>(in.getData(), in.getData() + 4), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(out.getValue(0, 1), 20.0);
  EXPECT_EQ(out.getValue(1, 1), 30.0);
  // Sample 3 lies past the three entries and takes the last one, as in the in-place form.
  EXPECT_EQ(out.getValue(1, 0), 30.0);
  EXPECT_EQ(out.getValue(2, 2), -7.0);
  IemTPlane<short> small(1, 2);
  EXPECT_THROW(applyLut(small, in, table, 3), IemError);
  // Size is no obstacle here, as 2x2 fits in 3x3; the byte input for a short output is what gets
  // refused.
  EXPECT_THROW(applyLut(out, IemPlane(IemByte, 2, 2), table, 3), IemError);
}

}  // namespace apply_integer_lut_test
