/*
 * Builds a new plane around a copy of the input and fills the border by a constant or from the
 * interior. The entry points reduce their arguments to four pad widths and the part of the input
 * to place: iemPadToSize goes through iemPadAt, iemPad through iemPadSides, and both end in
 * padTyped, which picks the element type and runs iemPadFunc. That worker copies the interior
 * first, because the rule-based fill reads from the output, not from the input.
 */
#include "iemPad.h"

#include <algorithm>

#include "IemError.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

namespace iem_pad {

enum Rule : std::int32_t { kConstant = 0, kReplicate = 1, kMirror = 2, kWrap = 3 };

// For n > 0 the result lies in 0 to n - 1. C++ gives % the sign of the dividend, so -1 % 5 is -1
// and has to be raised to 4.
inline std::int32_t modulo(std::int32_t k, std::int32_t n) {
  const std::int32_t m = k % n;
  return m < 0 ? m + n : m;
}

// The interior index (0 to n - 1, n >= 1) that pad index k takes.
inline std::int32_t source(std::int32_t rule, std::int32_t k, std::int32_t n) {
  switch (rule) {
    case kReplicate:
      return k < 0 ? 0 : k >= n ? n - 1 : k;
    case kMirror: {
      if (n == 1) return 0;
      // With n = 4 the period is 6: k = -1 gives m = 5 and index 1, k = 4 gives m = 4 and index 2.
      // For n = 1 the period would be 0 and the modulo a division by zero, hence the early return.
      const std::int32_t period = 2 * (n - 1), m = modulo(k, period);
      return m >= n ? period - m : m;
    }
    // Wrap: with n = 4, k = -1 gives 3 and k = 4 gives 0. The constant rule does not come here,
    // since iemPadFunc sends it to fillConstant.
    default:
      return modulo(k, n);
  }
}

[[noreturn]] void badArgument(const char *text, std::int32_t line) {
  throw IemError(IemErrBadArgument, text, "IemPad", line);
}

// A plane handle without a body has no size to check.
void requireBody(const IemPlane &plane) {
  if (plane.getBody() == nullptr) plane.checkValid("iemPad");
}

template <class T>
void fillConstant(IemTPlane<T> &out, std::int32_t tpad, std::int32_t lpad, std::int32_t rpad, std::int32_t bpad,
                  double padvalue) {
  const T value = iemStoreElement<T>(padvalue);
  const std::int32_t nrows = out.getRows(), ncols = out.getCols();
  for (std::int32_t r = 0; r < tpad; ++r) std::fill(out.getRow(r), out.getRow(r) + ncols, value);
  // Runs over the pad rows too; their side elements just receive the same value twice.
  for (std::int32_t r = 0; r < nrows; ++r) {
    std::fill(out.getRow(r), out.getRow(r) + lpad, value);
    std::fill(out.getRow(r) + ncols - rpad, out.getRow(r) + ncols, value);
  }
  for (std::int32_t r = nrows - bpad; r < nrows; ++r) std::fill(out.getRow(r), out.getRow(r) + ncols, value);
}

// Left and right pads on the interior rows, then whole pad rows above and
// below from the rows they map to.
template <class T>
void fillByRule(IemTPlane<T> &out, std::int32_t rule, std::int32_t tpad, std::int32_t lpad, std::int32_t rpad,
                std::int32_t bpad, std::int32_t height, std::int32_t width) {
  const std::int32_t nrows = out.getRows(), ncols = out.getCols();
  // The interior rows must get their side pads before any row is copied up or down, since copyRow
  // takes whole rows and so carries the finished side pads into the corners.
  for (std::int32_t r = tpad; r < tpad + height; ++r) {
    T *row = out.getRow(r);
    // c - lpad is the column counted from the interior's first. With lpad 2, width 4 and wrap,
    // column 0 is k = -2, index 2, and so copies column 4. Reads stay within the interior columns,
    // so the order of the writes does not matter.
    for (std::int32_t c = 0; c < lpad; ++c) row[c] = row[lpad + source(rule, c - lpad, width)];
    for (std::int32_t c = ncols - rpad; c < ncols; ++c) row[c] = row[lpad + source(rule, c - lpad, width)];
  }
  // The source row lies in tpad to tpad + height - 1 and the target outside it, so the two never
  // overlap and no pad row is built from another.
  const auto copyRow = [&](std::int32_t r) {
    const T *from = out.getRow(tpad + source(rule, r - tpad, height));
    std::copy(from, from + ncols, out.getRow(r));
  };
  for (std::int32_t r = 0; r < tpad; ++r) copyRow(r);
  for (std::int32_t r = nrows - bpad; r < nrows; ++r) copyRow(r);
}

// Checks the plane's validity and runs the worker of its type.
IemPlane padTyped(const IemPlane &plane, std::int32_t nrows, std::int32_t ncols, std::int32_t tpad, std::int32_t lpad,
                  std::int32_t rpad, std::int32_t bpad, std::int32_t rEnd, std::int32_t cEnd, std::int32_t operation,
                  double padvalue, std::int32_t line) {
  plane.checkValid("iemPad");
  IemPlane out;
  // The caller's line is handed on, so that an unsupported type is reported at the entry point
  // that was called.
  iemDispatchOrThrow(plane.dataType(), "IemPad", line, [&](auto tag) {
    out = iemPadFunc(IemTPlane<IemTagElement<decltype(tag)>>(plane), nrows, ncols, tpad, lpad, rpad, bpad, 0, rEnd, 0,
                     cEnd, operation, padvalue);
  });
  return out;
}

}  // namespace iem_pad

// Precondition: tpad + height + bpad equals nrows and lpad + width + rpad equals ncols, as both
// callers of padTyped arrange. Otherwise elements would stay unfilled or be written outside the
// plane.
template <class T>
IemTPlane<T> iemPadFunc(const IemTPlane<T> &inT, std::int32_t nrows, std::int32_t ncols, std::int32_t tpad,
                        std::int32_t lpad, std::int32_t rpad, std::int32_t bpad, std::int32_t oldRStart,
                        std::int32_t oldREnd, std::int32_t oldCStart, std::int32_t oldCEnd, std::int32_t operation,
                        double padvalue) {
  using namespace iem_pad;
  // Tested before the interior, so an unknown code returns the input even when the interior is
  // empty; the requested size is then ignored.
  if (operation < kConstant || operation > kWrap) return inT;
  const std::int32_t height = oldREnd - oldRStart, width = oldCEnd - oldCStart;
  // The three other rules take their values from the interior, and an empty one would mean index
  // -1 for replicate or a modulo by zero for wrap. iemPadAt produces this case when dr equals
  // nrows or dc equals ncols.
  if (operation != kConstant && (height < 1 || width < 1))
    throw IemError(IemErrBadArgument,
                   iemFormat("Padding rule %d needs an interior of at least one row and column (%dx%d)", operation,
                             height, width),
                   "IemPad", __LINE__);
  IemTPlane<T> out(nrows, ncols);
  for (std::int32_t r = 0; r < height; ++r)
    std::copy(inT.getRow(oldRStart + r) + oldCStart, inT.getRow(oldRStart + r) + oldCEnd, out.getRow(tpad + r) + lpad);
  if (operation == kConstant) fillConstant(out, tpad, lpad, rpad, bpad, padvalue);
  else fillByRule(out, operation, tpad, lpad, rpad, bpad, height, width);
  return out;
}

// The template's body is only in this source file and the header declares these instances extern,
// so each element type that the dispatch can select needs its instantiation here.
template IemTPlane<unsigned char> iemPadFunc(const IemTPlane<unsigned char> &, std::int32_t, std::int32_t,
                                             std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                             std::int32_t, std::int32_t, std::int32_t, std::int32_t, double);
template IemTPlane<short> iemPadFunc(const IemTPlane<short> &, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, double);
template IemTPlane<float> iemPadFunc(const IemTPlane<float> &, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t, double);

IemPlane iemPadToSize(const IemPlane &plane, std::int32_t nrows, std::int32_t ncols, std::int32_t operation,
                      double padvalue) {
  iem_pad::requireBody(plane);
  if (nrows < plane.getRows() || ncols < plane.getCols())
    iem_pad::badArgument("Output rows/cols must be equal to or greater than input rows/cols", __LINE__);
  // Integer division puts the smaller half first: 5 rows in 10 leave a surplus of 5, so dr is 2
  // and iemPadAt works out 3 rows below.
  return iemPadAt(plane, nrows, ncols, (nrows - plane.getRows()) / 2, (ncols - plane.getCols()) / 2, operation,
                  padvalue);
}

IemPlane iemPadAt(const IemPlane &plane, std::int32_t nrows, std::int32_t ncols, std::int32_t dr, std::int32_t dc,
                  std::int32_t operation, double padvalue) {
  iem_pad::requireBody(plane);
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  if (nrows < rows || ncols < cols)
    iem_pad::badArgument("Output rows/cols must be equal to or greater than input rows/cols", __LINE__);
  if (dr < 0 || dr > nrows || dc < 0 || dc > ncols)
    iem_pad::badArgument("Output row/cols destination must be between 0 and output rows/cols", __LINE__);
  // Compared without subtracting, which could overflow.
  const bool rowsFit = dr <= nrows - rows, colsFit = dc <= ncols - cols;
  // A cut input reaches the last output row, so its bottom pad is 0. With 4 rows, nrows 6 and dr
  // 3, the input does not fit (3 > 2) and 3 rows are placed; with dr 1 all 4 are placed and bpad
  // is 1.
  const std::int32_t placedRows = rowsFit ? rows : nrows - dr, placedCols = colsFit ? cols : ncols - dc;
  const std::int32_t bpad = rowsFit ? nrows - rows - dr : 0, rpad = colsFit ? ncols - cols - dc : 0;
  return iem_pad::padTyped(plane, nrows, ncols, dr, dc, rpad, bpad, placedRows, placedCols, operation, padvalue,
                           __LINE__);
}

IemPlane iemPad(const IemPlane &plane, std::int32_t rowPad, std::int32_t colPad, std::int32_t operation,
                double padvalue) {
  if (rowPad < 0 || colPad < 0) iem_pad::badArgument("Output pad values must be positive", __LINE__);
  // The order is top, left, right, bottom, so colPad takes the two middle places.
  return iemPadSides(plane, rowPad, colPad, colPad, rowPad, operation, padvalue);
}

IemPlane iemPadSides(const IemPlane &plane, std::int32_t tpad, std::int32_t lpad, std::int32_t rpad, std::int32_t bpad,
                     std::int32_t operation, double padvalue) {
  if (tpad < 0 || lpad < 0 || rpad < 0 || bpad < 0)
    iem_pad::badArgument("Output pad values must be positive", __LINE__);
  iem_pad::requireBody(plane);
  // Summed in 64 bits, so that pads near INT32_MAX are caught by the test below instead of
  // overflowing; the casts to 32 bits rely on that test.
  const std::int64_t nrows = std::int64_t{plane.getRows()} + tpad + bpad;
  const std::int64_t ncols = std::int64_t{plane.getCols()} + lpad + rpad;
  if (nrows > INT32_MAX || ncols > INT32_MAX)
    iem_pad::badArgument("Output pad values too large for a plane", __LINE__);
  return iem_pad::padTyped(plane, static_cast<std::int32_t>(nrows), static_cast<std::int32_t>(ncols), tpad, lpad,
                           rpad, bpad, plane.getRows(), plane.getCols(), operation, padvalue, __LINE__);
}
