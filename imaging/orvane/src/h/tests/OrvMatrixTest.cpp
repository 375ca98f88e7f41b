// Matrices and kernels: data, dumps and their tagged form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "OrvKernel.h"
#include "OrvMatrix.h"
#include "orvNoError.h"

namespace orv_matrix_test {

std::string printed(OrvOperand &operand) {
  std::ostringstream stream;
  operand.print(stream);
  return stream.str();
}

const std::string kIndent39(39, ' ');
const std::string kClose = std::string(37, ' ') + "]\n" + std::string(9, ' ') + "]\n";

TEST(OrvMatrix, DumpOneLinePerColumn) {
  const std::int32_t values[] = {1, 2, 3, 4};
  OrvMatrix<std::int32_t> matrix(802, "m", 2, 2, values);
  EXPECT_EQ(printed(matrix), "OrvMatrix[ Name ( m ), Type ( ORV_MATRIX_OPERAND ), \n" + std::string(12, ' ') +
                                 "Dimensions ( 2:2 ), Data [ \n" + kIndent39 + "1, 3, \n" + kIndent39 + "2, 4, \n" +
                                 kClose);
  matrix.setType(803);
  EXPECT_NE(printed(matrix).find("Type ( ORV_UNKNOWN_MATRIX_OPERAND ), "), std::string::npos);
  matrix.setType(1);
  EXPECT_NE(printed(matrix).find("Type ( ** PROBLEM WITH MATRIX ** ), "), std::string::npos);
}

TEST(OrvMatrix, EightBitElementsPrintAsCharacters) {
  const std::uint8_t values[] = {'a', 'b', 'c'};
  OrvMatrix<std::uint8_t> matrix(802, "c", 1, 3, values);
  EXPECT_NE(printed(matrix).find(kIndent39 + "a, \n" + kIndent39 + "b, \n" + kIndent39 + "c, \n"), std::string::npos);
}

TEST(OrvMatrix, WithoutDataIsAnError) {
  OrvMatrix<double> matrix(802, "m", 3, 3, nullptr);
  ASSERT_FALSE(matrix.getError().isNull());
  EXPECT_EQ(matrix.getError()->getCode(), 105u);
  const std::string text = matrix.getError()->what();
  EXPECT_EQ(text.substr(text.find('\n') + 1), "Function: OrvMatrix::OrvMatrix: matrix data empty (NULL)");
  EXPECT_EQ(text.find("src/h/OrvMatrix line "), std::string("DroskError - OrvError:105, ").size());
}

TEST(OrvKernel, SizedByResizeAndRoundTrips) {
  OrvKernel<float> kernel;
  EXPECT_EQ(kernel.getName(), "ORV_UNKNOWN_KERNEL_OPERAND");
  EXPECT_EQ(kernel.getType(), 805);
  ASSERT_TRUE(kernel.resize(2, 3) == orvNoError);
  for (int i = 0; i < 6; ++i) kernel.data[i] = 0.25F * static_cast<float>(i);
  kernel.setType(804);
  kernel.setName("blur");
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(kernel.packToBytes(size, block), 0);
  std::int32_t groupCode = 0;
  std::memcpy(&groupCode, block, 4);
  EXPECT_EQ(groupCode, 911 + 6);
  OrvKernel<float> back;
  ASSERT_EQ(back.unpackFromBytes(block, size), 0);
  delete[] block;
  EXPECT_EQ(back.getName(), "blur");
  EXPECT_EQ(back.getType(), 804);
  EXPECT_EQ(back.rows, 2);
  EXPECT_EQ(back.columns, 3);
  ASSERT_EQ(back.count, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.data[i], kernel.data[i]);
  EXPECT_NE(printed(back).find("OrvKernel[ Name ( blur ), Type ( ORV_KERNEL_OPERAND ), "), std::string::npos);
}

TEST(OrvKernel, DuplicateOwnsItsArray) {
  OrvKernel<std::int16_t> kernel;
  ASSERT_TRUE(kernel.resize(1, 2) == orvNoError);
  kernel.data[0] = -1;
  kernel.data[1] = 5;
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(kernel.dup(copy) == orvNoError);
  const DroskSmartPtr<OrvKernel<std::int16_t>> held(static_cast<OrvKernel<std::int16_t> *>(copy));
  EXPECT_NE(held->data.get(), kernel.data.get());
  EXPECT_EQ(held->data[0], -1);
  EXPECT_EQ(held->data[1], 5);
  EXPECT_TRUE(held->getError() == orvNoError);
}

}  // namespace orv_matrix_test
