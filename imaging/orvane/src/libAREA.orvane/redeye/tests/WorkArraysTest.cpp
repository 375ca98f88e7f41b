/*
 * Checks the index arithmetic, ownership and copying of the work arrays, which map index ranges
 * with a free lower end onto one flat block. Writing through an index and reading the block
 * directly, or comparing addresses, fixes the memory layout. Reversed ranges are refused: a
 * constructor reports status -1, and Create returns null. Copies must hold cells of their own,
 * while a vector given outside data borrows it.
 */
#include "RE_Array3D.h"
#include "RE_Matrix.h"
#include "RE_RowTable.h"
#include "RE_Vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(RE_VectorTest, IndexRangeStartsAtLower) {
  // Both ends are included, so there are 3 - (-2) + 1 = 6 doubles, or 48 bytes, and index i lies
  // at data[i + 2].
  RE_Vector v(-2, 3);
  ASSERT_NE(v.data, nullptr);
  EXPECT_EQ(v.count, 6);
  EXPECT_EQ(v.size, 6);
  EXPECT_EQ(v.bytes, 48u);
  EXPECT_EQ(v.owned, 1);
  v[-2] = 1.5;
  v[3] = 2.5;
  EXPECT_EQ(v.data[0], 1.5);
  EXPECT_EQ(v.data[5], 2.5);
  EXPECT_TRUE(v.Contains(-2));
  EXPECT_FALSE(v.Contains(4));
}

TEST(RE_VectorTest, PresetDataIsBorrowed) {
  std::vector<double> outside(3, 4.0);
  {
    RE_Vector v;
    // data has to be set before Allocate, which then adopts the block and leaves owned at 0. The
    // inner scope destroys the vector before outside is read again, so a destructor that freed
    // borrowed data would show up here.
    v.data = outside.data();
    v.lower = 1;
    v.upper = 3;
    EXPECT_EQ(v.Allocate(), 0);
    EXPECT_EQ(v.owned, 0);
    v[3] = 9.0;
  }
  EXPECT_EQ(outside[2], 9.0);
}

TEST(RE_VectorTest, CopiesHaveTheirOwnElements) {
  RE_Vector v(1, 3);
  v[1] = 1, v[2] = 2, v[3] = 3;
  RE_Vector copy(v);
  RE_Vector assigned;
  assigned = v;
  // Changing the source after both copies were made would reveal shared elements.
  v[2] = 20;
  EXPECT_EQ(copy[2], 2);
  EXPECT_EQ(assigned[2], 2);
  EXPECT_EQ(assigned.lower, 1);
  EXPECT_EQ(assigned.owned, 1);
}

TEST(RE_VectorTest, SmoothKeepsEndsAndWorksFromACopy) {
  RE_Vector v(0, 4);
  const double values[] = {4, 0, 8, 0, 4};
  for (int i = 0; i < 5; ++i) v[i] = values[i];
  v.Smooth();
  // The inner values fit weights 1, 2, 1 over 4: index 1 gives (4 + 0 + 8) / 4 = 3. Index 2 shows
  // why the old values must be kept: (0 + 16 + 0) / 4 = 4, whereas the new 3 on its left would
  // make it 4.75.
  const double expected[] = {4, 3, 4, 3, 4};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << i;
  RE_Vector shortVector(1, 2);
  shortVector[1] = 5, shortVector[2] = 1;
  shortVector.Smooth();
  EXPECT_EQ(shortVector[1], 5);
  EXPECT_EQ(shortVector[2], 1);
}

TEST(RE_RowTableTest, RowsFromOneColumnsFromLower) {
  // The constructor and Create take the column range first and then the row count, but At takes
  // the row first. Cell (3, 2) is therefore at (3 - 1) * 4 + (2 + 1) = 11.
  std::unique_ptr<RE_RowTable<std::int32_t>> table(RE_RowTable<std::int32_t>::Create(-1, 2, 3));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->columns, 4);
  EXPECT_EQ(table->bytes, 48u);
  table->At(1, -1) = 11;
  table->At(3, 2) = 32;
  EXPECT_EQ(table->cells[0], 11);
  EXPECT_EQ(table->cells[11], 32);
  RE_RowTable<std::int16_t> small(0, 9, 2);
  EXPECT_EQ(small.status, 0);
  EXPECT_EQ(small.bytes, 40u);
  EXPECT_EQ(RE_RowTable<std::int32_t>::Create(3, 1, 1), nullptr);
}

TEST(RE_RowTableTest, SortByRowMovesWholeColumnsAndSwapsEqualOnesIndirectly) {
  RE_RowTable<std::int32_t> table(1, 3, 2);
  const std::int32_t values[] = {5, 5, 7};
  for (int c = 1; c <= 3; ++c) {
    table.At(1, c) = values[c - 1];
    table.At(2, c) = c;  // which column it came from
  }
  // Sorts in decreasing order. Exchanging the 7 with the first 5 puts that 5 behind the second
  // one, so the sort is not stable and equal keys may change places.
  table.Sort_By_Row(1);
  EXPECT_EQ(table.At(1, 1), 7);
  EXPECT_EQ(table.At(1, 2), 5);
  EXPECT_EQ(table.At(1, 3), 5);
  EXPECT_EQ(table.At(2, 1), 3);
  EXPECT_EQ(table.At(2, 2), 2);  // the two fives in reversed order
  EXPECT_EQ(table.At(2, 3), 1);
}

TEST(RE_RowTableTest, AssignResizeAndDelete) {
  RE_RowTable<std::int32_t> table(0, 1, 1);
  table.At(1, 1) = 77;
  RE_RowTable<std::int32_t> copy;
  copy = table;
  EXPECT_EQ(copy.At(1, 1), 77);
  EXPECT_NE(copy.cells, table.cells);
  EXPECT_EQ(copy.Resize(5, 6, 2), 0);
  EXPECT_EQ(copy.columns, 2);
  // After a resize the old value 77 is gone and the cells read 0.
  EXPECT_EQ(copy.At(2, 6), 0);
  auto *made = RE_RowTable<std::int32_t>::Create(0, 0, 1);
  RE_RowTable<std::int32_t>::Delete(made, true);
}

TEST(RE_RowTableTest, WriteTextLayout) {
  RE_RowTable<std::int32_t> table(2, 3, 2);
  table.At(1, 2) = 10, table.At(2, 2) = -1;
  table.At(1, 3) = 7, table.At(2, 3) = 123456;
  const std::string path = ::testing::TempDir() + "redeye_rowtable.lut";
  ASSERT_EQ(table.Write_Text(path.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The header gives the lower and upper column and the row count, 10 characters each. Each table
  // column then becomes one line: its index in 11 characters and its values in 15 each. No newline
  // ends the file, and the binary read keeps line ends as they were written.
  const std::string expected = std::string("         2         3         2") +
                               "\n          2             10             -1" +
                               "\n          3              7         123456";
  EXPECT_EQ(text.str(), expected);
  std::remove(path.c_str());
  EXPECT_EQ(table.Write_Text((::testing::TempDir() + "no/such/folder/x.lut").c_str()), -1);
}

TEST(RE_MatrixTest, RangesAndCells) {
  // Columns -1 to 1 by rows 2 to 3; as in the row table, At takes the row first.
  RE_Matrix<double> m(-1, 1, 2, 3);
  ASSERT_EQ(m.status, 0);
  EXPECT_EQ(m.colCount, 3);
  EXPECT_EQ(m.rowCount, 2);
  EXPECT_EQ(m.cellCount, 6);
  EXPECT_EQ(m.bytes, 48u);
  m.At(2, -1) = 1.0;
  m.At(3, 1) = 2.0;
  EXPECT_EQ(m.firstCell, m.cells);
  EXPECT_EQ(*m.firstCell, 1.0);
  EXPECT_EQ(*m.lastCell, 2.0);
  RE_Matrix<std::int32_t> ints(0, 0, 0, 0);
  EXPECT_EQ(ints.bytes, 4u);
  RE_Matrix<std::int32_t> reversed(2, 1, 0, 0);
  EXPECT_EQ(reversed.status, -1);
}

TEST(RE_Array3DTest, FirstIndexVariesFastest) {
  std::unique_ptr<RE_Array3D> array(RE_Array3D::Create(-2, 1, 0, 2, 5, 6));
  ASSERT_TRUE(array);
  EXPECT_EQ(array->countL, 4);
  EXPECT_EQ(array->countS, 3);
  EXPECT_EQ(array->countT, 2);
  EXPECT_EQ(array->planeCells, 12);
  EXPECT_EQ(array->cellCount, 24);
  EXPECT_EQ(array->bytes, 96u);
  EXPECT_EQ(array->At(-2, 0, 5), array->cells);
  EXPECT_EQ(array->At(-1, 0, 5), array->cells + 1);
  EXPECT_EQ(array->At(-2, 1, 5), array->cells + 4);
  EXPECT_EQ(array->At(-2, 0, 6), array->cells + 12);
  // The offset is (1 + 2) + 4 * 2 + 12 * (6 - 5) = 23, the last of the 24 cells. At returns the
  // address of a cell, not its value.
  EXPECT_EQ(array->At(1, 2, 6), array->cells + 23);
  EXPECT_EQ(RE_Array3D::Create(0, -1, 0, 0, 0, 0), nullptr);
}

TEST(RE_Array3DTest, AssignCopiesCells) {
  RE_RealArray3D a;
  ASSERT_EQ(a.Init(0, 1, 0, 1, 0, 1), 0);
  *a.At(1, 1, 1) = 0.5;
  RE_RealArray3D b;
  b = a;
  EXPECT_EQ(*b.At(1, 1, 1), 0.5);
  EXPECT_NE(b.cells, a.cells);
  b.Zero();
  EXPECT_EQ(*b.At(1, 1, 1), 0.0);
}

}  // namespace
