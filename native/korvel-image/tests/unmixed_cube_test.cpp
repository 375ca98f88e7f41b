#include "unmixed_cube.h"

#include <gtest/gtest.h>

#include "cube_test_support.h"

namespace korvel {
namespace {

// A scanner matrix of the kind a folder of raws is given, rows summing to
// about a quarter: each channel takes some of the others' densities.
ColourPolynomial mixing_polynomial() {
  ColourPolynomial p;
  p.rows[0] = {0.279705f, -0.025325f, -0.0029025f, 0, 0, 0, 0, 0, 0, 164};
  p.rows[1] = {-0.05024f, 0.275205f, 0.029245f, 0, 0, 0, 0, 0, 0, 435};
  p.rows[2] = {-0.0291425f, 0.012085f, 0.270685f, 0, 0, 0, 0, 0, 0, 645};
  return p;
}

// The working values a channel's own densities give, and what the matrix
// makes of them, about one grey: the cube that reads them unmixed prints
// the first from the second. A grey stays where it is.
TEST(UnmixedCube, ColoursPrintWithTheirChannelsOwnDepartures) {
  const ColourPolynomial p = mixing_polynomial();
  const ColourCube identity = testing::identity_cube(33);
  const ColourCube cube = unmixed_cube(identity, polynomial_unmixing(p));
  struct Case {
    const char *name;
    std::array<double, 3> grey_and_departure;  // grey, then two departures (the third keeps their sum 0)
  } cases[] = {{"grey", {0.45, 0.0, 0.0}},      {"red", {0.45, 0.12, -0.05}}, {"green", {0.5, -0.06, 0.10}},
               {"skin", {0.55, 0.05, -0.01}},   {"yellow", {0.5, 0.07, 0.06}}, {"blue", {0.4, -0.08, -0.03}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const double grey = c.grey_and_departure[0];
    const std::array<double, 3> own{c.grey_and_departure[1], c.grey_and_departure[2],
                                    -c.grey_and_departure[1] - c.grey_and_departure[2]};
    // The mixed departures, each row scaled to its sum as a grey is.
    std::array<float, 3> mixed{};
    for (std::size_t r = 0; r < 3; ++r) {
      const double sum = double(p.rows[r][0]) + p.rows[r][1] + p.rows[r][2];
      double v = 0;
      for (std::size_t k = 0; k < 3; ++k) v += p.rows[r][k] / sum * own[k];
      mixed[r] = static_cast<float>(grey + v);
    }
    const std::array<float, 3> out = cube_lookup(cube, mixed[0], mixed[1], mixed[2]);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(out[k], grey + own[k], 1e-4) << k;
  }
}

// A polynomial whose channels read only their own densities mixes nothing:
// the cube is the cube it was.
TEST(UnmixedCube, NothingMixedLeavesTheCube) {
  ColourPolynomial p;
  p.rows[0][0] = 0.25f;
  p.rows[1][1] = 0.26f;
  p.rows[2][2] = 0.24f;
  const ColourCube identity = testing::identity_cube(9);
  const ColourCube cube = unmixed_cube(identity, polynomial_unmixing(p));
  ASSERT_EQ(cube.values.size(), identity.values.size());
  for (std::size_t i = 0; i < cube.values.size(); ++i) EXPECT_NEAR(cube.values[i], identity.values[i], 1e-6) << i;
}

}  // namespace
}  // namespace korvel
