// The small value types the builder hands to its aggregates: the matrix of
// doubles keeping or renewing its array on resize, the registered 12-bit
// colour space whose variants leave the prototype alone, and the dump of
// an operand's base part.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaColorSpaceRegistry.h"
#include "ImaMatrix.h"
#include "OrvLut.h"

namespace orv_ima_builder_value_types_test {

TEST(OrvImaBuilderValueTypes, MatrixResizeKeepsTheArrayOnlyForTheSameCount) {
  ImaMatrix<double> same(2, 3, {1, 2, 3, 4, 5, 6});
  const double *before = same.data;
  same.resize(3, 2);
  EXPECT_EQ(same.data, before);
  EXPECT_EQ(same.rows, 3);
  EXPECT_EQ(same.columns, 2);

  ImaMatrix<double> smaller(3, 3);
  smaller.resize(2, 2);
  EXPECT_EQ(smaller.size, 4);
  ASSERT_NE(smaller.data, nullptr);

  const ImaMatrix<double> empty(0, 4);
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(empty.size, 0);
}

TEST(OrvImaBuilderValueTypes, TheRegisteredTwelveBitSpaceStaysAsItIs) {
  ImaColorSpaceRegistration *registration = ImaColorSpaceRegistry::find("PelluxRgbSpace");
  ASSERT_NE(registration, nullptr);
  const ConstDroskSmartPtr<ImaColorSpace> eightBit = registration->prototype->withRange(0, 255);
  EXPECT_NE(eightBit.get(), registration->prototype.get());
  EXPECT_EQ(eightBit->maxValue, 255);
  EXPECT_EQ(eightBit->minValue, 0);
  EXPECT_EQ(registration->prototype->minValue, 0);
  EXPECT_EQ(registration->prototype->maxValue, 4095);
  EXPECT_EQ(registration->prototype->getNumBands(), 3);
}

TEST(OrvImaBuilderValueTypes, AnOperandDumpsItsNameAndType) {
  const short entry = 0;
  OrvLut<short> lut(806, "tone", 1, &entry, 0);
  std::ostringstream text;
  lut.OrvOperand::print(text);
  EXPECT_EQ(text.str(), "Base OrvOperand:\n  name  = tone\n  type  = 806\n");
}

}  // namespace orv_ima_builder_value_types_test
