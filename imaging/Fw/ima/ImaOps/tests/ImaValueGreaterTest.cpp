// Comparing values for "greater": the first value's unit and tolerance
// decide.
#include <gtest/gtest.h>

#include <limits>

#include "ImaUnits.h"
#include "ImaValueGreater.h"

namespace ima_value_greater_test {

TEST(ImaValueGreater, ComparesInTheFirstValuesUnitWithItsTolerance) {
  struct Case {
    ImaValue first, second;
    bool greater;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {ImaValue(10, IMA_UNIT_PIXEL), ImaValue(9.9999995, IMA_UNIT_PIXEL), false},
      {ImaValue(10.00001, IMA_UNIT_PIXEL), ImaValue(10, IMA_UNIT_PIXEL), true},
      {ImaValue(10, IMA_UNIT_PIXEL), ImaValue(10, IMA_UNIT_PIXEL), false},
      {ImaValue(2.6, IMA_UNIT_CENTIMETER), ImaValue(1, IMA_UNIT_INCH), true},
      {ImaValue(2.5, IMA_UNIT_CENTIMETER), ImaValue(1, IMA_UNIT_INCH), false},
      {ImaValue(3, IMA_UNIT_ARBITRARY), ImaValue(2, IMA_UNIT_INCH), true},
      {ImaValue(2, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_ARBITRARY), false},
      {ImaValue(nan, IMA_UNIT_PIXEL), ImaValue(1, IMA_UNIT_PIXEL), true},
      {ImaValue(1, IMA_UNIT_PIXEL), ImaValue(nan, IMA_UNIT_PIXEL), true},
  };
  for (const Case &c : cases) EXPECT_EQ(c.first > c.second, c.greater) << c.first << " > " << c.second;
  EXPECT_THROW((void)(ImaValue(1, IMA_UNIT_PIXEL) > ImaValue(1, IMA_UNIT_INCH)), DroskError);
}

}  // namespace ima_value_greater_test
