// A frame's minimum densities through the two matrices into six cells.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "SbaEntries.h"

namespace sba_calc_dens_test {

using Matrix = std::array<std::int16_t, 9>;
using Cells = std::array<std::int16_t, 6>;

// Coefficients are in thousandths, so 1000 stands for 1; each group of three is the row that makes
// one cell.
constexpr Matrix kIdentity = {1000, 0, 0, 0, 1000, 0, 0, 0, 1000};

Cells cellsOf(const std::array<std::int16_t, 3> &triple, const Matrix &first, const Matrix &second,
              std::int32_t offset, std::int32_t *code = nullptr) {
  Cells cells;
  cells.fill(-7);
  // The first three cells come from the first matrix and the last three from the second, both
  // applied to the input triple and not chained. In the mixed-rows case the first cell is (500 ×
  // 300 + 500 × 250) / 1000 = 275, while the identity still gives 300 in the fourth.
  const std::int32_t result = SbaCalcDens(&triple[0], &triple[1], &triple[2], 1, nullptr, nullptr, 1, first.data(),
                                          second.data(), offset, &cells[0], &cells[1], &cells[2], &cells[3],
                                          &cells[4], &cells[5]);
  if (code != nullptr) *code = result;
  return cells;
}

TEST(SbaCalcDens, MapsTheTripleThroughBothMatrices) {
  struct Case {
    const char *what;
    std::array<std::int16_t, 3> triple;
    Matrix first, second;
    std::int32_t offset;
    Cells cells;
  } cases[] = {
      {"identity copies", {300, 250, 200}, kIdentity, kIdentity, 0, {300, 250, 200, 300, 250, 200}},
      {"rows mix the channels", {300, 250, 200}, {500, 500, 0, 0, 0, 1000, 333, 333, 334}, kIdentity, 0,
       {275, 200, 250, 300, 250, 200}},
      // 3 × 500 / 1000 = 1.5 rounds to 2, −1.5 to −2.
      {"halves round away from zero", {3, -3, 1}, {500, 0, 0, 0, 500, 0, 0, 0, 1500}, {0, 0, 0, 0, 0, 0, 0, 0, -500},
       0, {2, -2, 2, 0, 0, -1}},
      {"an offset on every cell", {10, 20, 30}, kIdentity, kIdentity, -5, {5, 15, 25, 5, 15, 25}},
      {"held to 16 bits", {30000, -30000, 0}, {2000, 0, 0, 0, 2000, 0, 0, 0, 0}, kIdentity, 0,
       {32767, -32768, 0, 30000, -30000, 0}},
  };
  // Further traces: the third cell of the mixed-rows case is 249.95, so 250; in the rounding case
  // the last cell is 1 × -500 / 1000 = -0.5, so -1; doubling 30000 gives 60000, which is held at
  // 32767.
  for (const Case &c : cases) {
    // Starts at a value other than success, so the 0 must come from the call.
    std::int32_t code = -1;
    EXPECT_EQ(cellsOf(c.triple, c.first, c.second, c.offset, &code), c.cells) << c.what;
    EXPECT_EQ(code, 0) << c.what;
  }
}

TEST(SbaCalcDens, CellsMayBeTheTripleItself) {
  std::array<std::int16_t, 6> block = {100, 200, 300, 0, 0, 0};
  const Matrix reversed = {0, 0, 1000, 0, 1000, 0, 1000, 0, 0};
  ASSERT_EQ(SbaCalcDens(&block[0], &block[1], &block[2], 0, nullptr, nullptr, 0, reversed.data(), kIdentity.data(),
                        0, &block[0], &block[1], &block[2], &block[3], &block[4], &block[5]),
            0);
  // The first three cells overwrite the inputs with 300, 200, 100, yet the second matrix still
  // yields 100, 200, 300. All three inputs must therefore be read before any cell is written.
  EXPECT_EQ(block, (std::array<std::int16_t, 6>{300, 200, 100, 100, 200, 300}));
}

TEST(SbaCalcDens, AMissingAddressWritesNothing) {
  const std::array<std::int16_t, 3> t = {1, 2, 3};
  Cells c;
  c.fill(-7);
  const Cells untouched = c;
  // An input, the second matrix and the last cell are left out in turn. Every address has to be
  // checked before the first write, or the missing last cell would be noticed only after five were
  // filled. The two null arguments in the middle are not among those required: the successful
  // calls pass them too.
  EXPECT_EQ(SbaCalcDens(nullptr, &t[1], &t[2], 1, nullptr, nullptr, 1, kIdentity.data(), kIdentity.data(), 0, &c[0],
                        &c[1], &c[2], &c[3], &c[4], &c[5]),
            6300);
  EXPECT_EQ(SbaCalcDens(&t[0], &t[1], &t[2], 1, nullptr, nullptr, 1, kIdentity.data(), nullptr, 0, &c[0], &c[1],
                        &c[2], &c[3], &c[4], &c[5]),
            6300);
  EXPECT_EQ(SbaCalcDens(&t[0], &t[1], &t[2], 1, nullptr, nullptr, 1, kIdentity.data(), kIdentity.data(), 0, &c[0],
                        &c[1], &c[2], &c[3], &c[4], nullptr),
            6300);
  EXPECT_EQ(c, untouched);
}

}  // namespace sba_calc_dens_test
