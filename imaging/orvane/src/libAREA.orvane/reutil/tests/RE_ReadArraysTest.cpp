/*
 * Reads vectors and matrices from text that states its own index ranges before the values.
 * Accepted input is then addressed by those indexes, negative ones included, and refused input
 * leaves the target without storage.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "RE_ReadMatrix.h"
#include "RE_ReadVector.h"

namespace RE_ReadArraysTest_file {

TEST(RE_ReadVectorTest, ElementsLandAtTheFilesOwnIndexes) {
  // Bounds -2..1 call for 1 - (-2) + 1 = 4 values; the word after them does not make the read
  // fail.
  std::istringstream in("-2 1 10 20 30 40 rest");
  RE_Vector v;
  ASSERT_TRUE(RE_ReadVector(in, v));
  EXPECT_EQ(v.lower, -2);
  EXPECT_EQ(v.upper, 1);
  EXPECT_EQ(v.count, 4);
  EXPECT_EQ(v.owned, 1);
  EXPECT_EQ(v[-2], 10.0);
  EXPECT_EQ(v[1], 40.0);
  EXPECT_FALSE(v.Contains(2));
}

TEST(RE_ReadVectorTest, MalformedVectorsLeaveItEmpty) {
  const char *const cases[] = {"3 2", "1 3 1 2", "1 2 1 x", "-2147483648 2147483647 0", "", "1"};
  for (const char *text : cases) {
    std::istringstream in(text);
    // The vector starts with elements, so the null pointer checked below shows that a failed read
    // also drops earlier contents.
    RE_Vector v(1, 3);
    EXPECT_FALSE(RE_ReadVector(in, v)) << text;
    EXPECT_EQ(v.data, nullptr) << text;
  }
}

TEST(RE_ReadMatrixTest, ValuesRunRowByRowOverTheFilesRanges) {
  // Columns 0..2, rows -1..0.
  std::istringstream in("0 2 -1 0 1 2 3 4 5 6");
  RE_Matrix<double> m;
  ASSERT_TRUE(RE_ReadMatrix(in, m));
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.colCount, 3);
  EXPECT_EQ(m.rowCount, 2);
  // At() takes the row first although the text gives the column range first; 4 is the first value
  // of the second row, at (0, 0).
  EXPECT_EQ(m.At(-1, 0), 1.0);
  EXPECT_EQ(m.At(-1, 2), 3.0);
  EXPECT_EQ(m.At(0, 0), 4.0);
  EXPECT_EQ(m.At(0, 2), 6.0);
}

TEST(RE_ReadMatrixTest, MalformedMatricesLeaveItEmpty) {
  const char *const cases[] = {"1 2 1 2 1 0 0",   "2 1 1 1 0",       "1 40000 1 1 0",
                               "-32768 32767 1 1", "1 2 1 2 1 0 0 y", ""};
  for (const char *text : cases) {
    std::istringstream in(text);
    RE_Matrix<double> m(1, 2, 1, 2);
    EXPECT_FALSE(RE_ReadMatrix(in, m)) << text;
    EXPECT_EQ(m.cells, nullptr) << text;
  }
}

}  // namespace RE_ReadArraysTest_file
