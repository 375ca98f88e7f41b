// The module's own real functions against the host's: within eight units
// of the last place over the ranges scene balance uses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SbaMath.h"

namespace sba_math_test {

// The reference is a plain function pointer, so an overloaded std function has to be cast to its
// double version in the list below.
struct MathCase {
  const char *name;
  std::function<double(double)> ours;
  double (*reference)(double);
  double from, to;
};

class SbaMathAgainstHost : public ::testing::TestWithParam<MathCase> {};

TEST_P(SbaMathAgainstHost, StaysWithinAFewUlps) {
  const MathCase &c = GetParam();
  // Takes 20001 evenly spaced points, both ends included.
  for (int i = 0; i <= 20000; ++i) {
    const double x = c.from + (c.to - c.from) * i / 20000.0;
    const double want = c.reference(x), got = c.ours(x);
    // One unit is the gap from the expected value to the next double above it, about 2.2e-16 at
    // 1.0, so the allowance there is about 1.8e-15.
    const double ulp = std::fabs(std::nextafter(want, INFINITY) - want);
    // The tiny constant gives some room where the expected value is zero or nearly so, as for exp
    // near -700, about 1e-304.
    EXPECT_LE(std::fabs(got - want), 8 * ulp + 1e-300) << c.name << "(" << x << ")";
  }
}

// The wide log case steps by about 50, so it has a single point below 50. The second log case
// covers 0.5 to 2 in steps of 0.000075.
INSTANTIATE_TEST_SUITE_P(
    Functions, SbaMathAgainstHost,
    ::testing::Values(MathCase{"exp", SbaMath::exp, static_cast<double (*)(double)>(std::exp), -700.0, 700.0},
                      MathCase{"expm1", SbaMath::expm1, static_cast<double (*)(double)>(std::expm1), -30.0, 30.0},
                      MathCase{"tanh", SbaMath::tanh, static_cast<double (*)(double)>(std::tanh), -25.0, 25.0},
                      MathCase{"sin", SbaMath::sin, static_cast<double (*)(double)>(std::sin), -20.0, 20.0},
                      MathCase{"cos", SbaMath::cos, static_cast<double (*)(double)>(std::cos), -20.0, 20.0},
                      MathCase{"acos", SbaMath::acos, static_cast<double (*)(double)>(std::acos), -1.0, 1.0},
                      MathCase{"log", SbaMath::log, static_cast<double (*)(double)>(std::log), 1e-6, 1e6},
                      MathCase{"log near one", SbaMath::log, static_cast<double (*)(double)>(std::log), 0.5, 2.0},
                      MathCase{"sqrt", SbaMath::sqrt, static_cast<double (*)(double)>(std::sqrt), 0.0, 1e6}));

// These points are compared exactly, including saturation, underflow to zero, overflow to infinity
// and arguments outside the domain.
TEST(SbaMath, EdgesOfTheDomains) {
  EXPECT_EQ(SbaMath::tanh(0.0), 0.0);
  EXPECT_EQ(SbaMath::tanh(40.0), 1.0);
  EXPECT_EQ(SbaMath::tanh(-40.0), -1.0);
  EXPECT_EQ(SbaMath::exp(0.0), 1.0);
  EXPECT_EQ(SbaMath::exp(-1000.0), 0.0);
  EXPECT_TRUE(std::isinf(SbaMath::exp(1000.0)));
  EXPECT_TRUE(std::isnan(SbaMath::acos(1.5)));
  EXPECT_EQ(SbaMath::acos(1.0), 0.0);
  EXPECT_EQ(SbaMath::sqrt(144.0), 12.0);
  EXPECT_EQ(SbaMath::log(1.0), 0.0);
  EXPECT_TRUE(std::isinf(SbaMath::log(0.0)));
  EXPECT_TRUE(std::isnan(SbaMath::log(-1.0)));
  // The argument is a subnormal number, and its logarithm is about -735.2.
  EXPECT_NEAR(SbaMath::log(5e-320), std::log(5e-320), 1e-12);
}

}  // namespace sba_math_test
