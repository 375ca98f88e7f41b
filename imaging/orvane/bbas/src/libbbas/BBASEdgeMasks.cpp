/*
 * Turns a low-pass plane into a 16-bit edge mask by looking up a squared gradient in the core
 * table. makeEdgeMask takes the gradient from the next row and the next column, while
 * makeEdgeMaskBetter takes it from window sums over a mirror-padded copy. Both hand their table to
 * the debug output before filling the mask.
 */
#include <algorithm>
#include <charconv>
#include <fstream>

#include "BBAS.h"
#include "BBASEdgeMaskCalculatorT.h"
#include "bbasCoreTable.h"
#include "iemPad.h"

namespace bbas_edge_masks {

// maskHighPass and sharpenNeutral shift their mask products right by 7, so 128 is a weight of one.
constexpr std::int32_t kNear = 128;
// The largest squared-gradient index of the core table.
constexpr std::int32_t kLastIndex = kBBASCoreTableSize - 1;

}  // namespace bbas_edge_masks

void BBAS::makeCoreTable(IemLinearArray &table, std::int32_t core, std::int32_t minEdgeValue) const {
  table = bbasCoreTable(core, minEdgeValue, bbas_edge_masks::kNear, 3.14159);
}

// One value a line, in the shortest form that reads back the same.
void BBAS::writeCoreTable(const IemLinearArray &table) const {
  if (debugHandler == nullptr || debugHandler->getLevel() <= 0) return;
  std::ofstream file(debugFileName(*debugHandler, "coreLut", ".txt"));
  if (!file.is_open()) return;
  char text[32];
  for (std::int32_t i = 0; i < table.getSize(); ++i) {
    // to_chars adds no terminating null, so the length comes from the returned end pointer.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, table.get(i));
    file.write(text, written.ptr - text).put('\n');
  }
}

void BBAS::makeEdgeMask(IemTPlane<short> &out, const IemTPlane<short> &lowPass, std::int32_t core,
                        std::int32_t minEdgeValue) const {
  IemLinearArray table(kBBASCoreTableSize, 0.0);
  makeCoreTable(table, core, minEdgeValue);
  writeCoreTable(table);
  const std::int32_t rows = lowPass.getRows(), columns = lowPass.getCols();
  for (std::int32_t y = 0; y < rows; ++y) {
    short *mask = out.getRow(y);
    // The last row has no row below to difference against, so it takes the fixed value.
    if (y == rows - 1) {
      std::fill(mask, mask + columns, static_cast<short>(bbas_edge_masks::kNear));
      break;
    }
    const short *here = lowPass.getRow(y), *below = lowPass.getRow(y + 1);
    for (std::int32_t x = 0; x + 1 < columns; ++x) {
      const std::int32_t down = here[x] - below[x], right = here[x] - here[x + 1];
      // Differences of 20 and 20 give 800 / 40 = entry 20; steep edges are held to the last entry.
      const std::int32_t h = std::min((down * down + right * right) / 40, bbas_edge_masks::kLastIndex);
      mask[x] = static_cast<short>(table.get(h));
    }
    mask[columns - 1] = bbas_edge_masks::kNear;
  }
}

void BBAS::makeEdgeMaskBetter(IemTPlane<short> &out, const IemTPlane<short> &lowPass, std::int32_t core,
                              std::int32_t minEdgeValue, std::int32_t n) const {
  // The window is made odd so that k / 2 of padding centres it on its pixel: n = 5 gives 3, n = 7
  // gives 4 and then 5.
  std::int32_t k = n / 2 + 1;
  if (k % 2 == 0) ++k;
  const IemTPlane<short> padded(iemPad(lowPass, k / 2, k / 2, 2, 0.0));
  dumpPlane(padded, "paddedLowPassPlane");
  BBASEdgeMaskCalculatorT<short> calculator(padded, core, minEdgeValue, bbas_edge_masks::kNear, k);
  writeCoreTable(calculator.table());
  // Going down the rows in order lets the calculator slide its sums; a jump would rebuild them.
  for (std::int32_t y = 0; y < out.getRows(); ++y) {
    short *mask = out.getRow(y);
    for (std::int32_t x = 0; x < out.getCols(); ++x) mask[x] = calculator.value(y, x);
  }
}
