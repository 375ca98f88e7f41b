// Kernel planes and convolution: mirrored borders, no kernel flip, the
// normalising sum and the storing rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IemError.h"
#include "IemErrorText.h"
#include "IemKernelPlane.h"

namespace iem_kernel_plane_test {

template <class T>
IemTPlane<T> planeOf(std::int32_t rows, std::int32_t cols, const std::vector<double> &values) {
  IemTPlane<T> plane(rows, cols);
  for (std::int32_t i = 0; i < rows * cols; ++i) plane.setValue(i / cols, i % cols, values[i]);
  return plane;
}

std::vector<double> valuesOf(const IemPlane &plane) {
  std::vector<double> values;
  for (std::int32_t r = 0; r < plane.getRows(); ++r)
    for (std::int32_t c = 0; c < plane.getCols(); ++c) values.push_back(plane.getValue(r, c));
  return values;
}

std::string userTextOf(const std::function<void()> &action) {
  return iem_testing::userTextOf(action, IemErrDimensionMismatch);
}

TEST(IemKernelPlane, BoxKernelSeesTheCentreThroughMirroredBorders) {
  const std::vector<double> ones(9, 1.0);
  const IemKernelPlane box(3, 3, ones.data());
  EXPECT_EQ(box.getSum(), 9.0f);
  const IemPlane out = convolve(planeOf<unsigned char>(3, 3, {0, 0, 0, 0, 9, 0, 0, 0, 0}), box);
  EXPECT_EQ(valuesOf(out), (std::vector<double>{4, 2, 4, 2, 1, 2, 4, 2, 4}));
}

TEST(IemKernelPlane, KernelIsNotFlipped) {
  const double weights[] = {1, 0, 0};
  const IemKernelPlane left(1, 3, weights);
  EXPECT_EQ(valuesOf(left.convolve(planeOf<unsigned char>(1, 4, {10, 20, 30, 40}))),
            (std::vector<double>{20, 10, 20, 30}));
  // The same vertically, with the last row mirrored as well.
  const IemKernelPlane down(3, 1, std::vector<double>{0, 0, 1}.data());
  EXPECT_EQ(valuesOf(convolve(planeOf<short>(4, 1, {-10, 20, -30, 40}), down)),
            (std::vector<double>{20, -30, 40, -30}));
}

TEST(IemKernelPlane, SingleWeightsAreDividedOutAndNonPositiveSumsAreOne) {
  const IemPlane floats = planeOf<float>(2, 3, {0.5, -1.25, 3e38, 7, 8, 9});
  EXPECT_EQ(valuesOf(convolve(floats, IemKernelPlane(1, 1, std::vector<double>{3.0}.data()))), valuesOf(floats));

  IemKernelPlane gradient(3, 3);
  const double rows[3][3] = {{1, 0, -1}, {2, 0, -2}, {1, 0, -1}};
  for (int l = 0; l < 3; ++l)
    for (int m = 0; m < 3; ++m) gradient.setValue(l, m, rows[l][m]);
  EXPECT_EQ(gradient.getSum(), 1.0f);
  const IemPlane ramp = planeOf<short>(3, 4, {0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30});
  // left minus right neighbour, weights 1 + 2 + 1; at the edges the mirror
  // makes both neighbours equal.
  EXPECT_EQ(valuesOf(convolve(ramp, gradient)), (std::vector<double>{0, -80, -80, 0, 0, -80, -80, 0, 0, -80, -80, 0}));
  const IemPlane bytes = convolve(IemPlane(planeOf<unsigned char>(3, 4, valuesOf(ramp))), gradient);
  EXPECT_EQ(valuesOf(bytes), std::vector<double>(12, 0.0));  // negative responses become 0

  const IemKernelPlane negative(3, 3, std::vector<double>(9, -1.0).data());
  EXPECT_EQ(negative.getSum(), 1.0f);
  EXPECT_EQ(valuesOf(convolve(planeOf<unsigned char>(3, 3, std::vector<double>(9, 5)), negative)),
            std::vector<double>(9, 0.0));
}

TEST(IemKernelPlane, ResultsAreRoundedToSingleBeforeTheyAreStored) {
  // 1/3 of 3 x 100.99999 rounds to single 101.0 before truncation into a
  // short; a float result keeps the single nearest the double.
  const IemKernelPlane thirds(1, 3, std::vector<double>{1, 1, 1}.data());
  const IemPlane floats = planeOf<float>(1, 3, {100.99999, 100.99999, 100.99999});
  const IemPlane averaged = convolve(floats, thirds);
  EXPECT_EQ(averaged.getValue(0, 1), double(float((3.0 * double(100.99999f)) * (1.0 / 3.0))));
  IemTPlane<short> out(1, 3);
  convolve(IemTPlane<short>(planeOf<short>(1, 3, {7, 8, 9})), out, thirds);
  EXPECT_EQ(valuesOf(out), (std::vector<double>{7, 8, 8}));
}

TEST(IemKernelPlane, SizesAreChecked) {
  EXPECT_EQ(userTextOf([] { IemKernelPlane(2, 3, nullptr); }),
            "attempt to construct an IemKernelPlane with an even dimension 2x3");
  EXPECT_EQ(userTextOf([] { IemKernelPlane(0, 1); }), "attempt to construct an IemKernelPlane with an even dimension 0x1");
  const IemKernelPlane five(5, 5, std::vector<double>(25, 1.0).data());
  EXPECT_EQ(userTextOf([&] { convolve(IemPlane(IemByte, 4, 10), five); }),
            "Convolution kernel is too large (5x5) for plane (4x10)");
  EXPECT_NO_THROW(convolve(IemPlane(IemFloat, 3, 3), IemKernelPlane(3, 3, std::vector<double>(9, 1.0).data())));
  IemTPlane<float> small(2, 3);
  EXPECT_EQ(userTextOf([&] { convolve(IemTPlane<float>(3, 3), small, IemKernelPlane(1, 1)); }),
            "in: (3x3), out: (2x3)");
  try {
    convolve(IemPlane(IemShort, 0, 4), five);
    ADD_FAILURE() << "no error";
  } catch (const IemError &error) {
    EXPECT_EQ(&error.getErrorType(), &IemErrInvalidObject);
  }
}

}  // namespace iem_kernel_plane_test
