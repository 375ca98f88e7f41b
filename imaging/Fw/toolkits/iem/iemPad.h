// Padding of planes by one of four rules (the operation code):
//   0 constant: the pad value stored by the element rule (low bits for byte
//     and short: 7.9 gives 7, -1 gives 255, 300 gives 44; float rounded);
//   1 replicate: the nearest interior row or column;
//   2 mirror: reflection about the outermost interior row or column, which
//     is not repeated (period 2(n - 1); an interior of one row or column
//     gives its edge value, as replicate);
//   3 wrap: periodic continuation (period n).
// Any other code pads nothing: the result is the input plane itself.
// Corner elements take the rule in both directions. Replicate, mirror and
// wrap need an interior of at least one row and one column ("Bad argument
// passed to function" otherwise).
#pragma once

#include <cstdint>

#include "IemPlane.h"
#include "IemTPlane.h"

// nrows x ncols with the input centred; an odd surplus row or column goes
// to the bottom or right.
IemPlane iemPadToSize(const IemPlane &plane, std::int32_t nrows, std::int32_t ncols, std::int32_t operation,
                      double padvalue);
// nrows x ncols with the input's element (0, 0) at (dr, dc), 0 <= dr <=
// nrows and 0 <= dc <= ncols; an input that does not fit is cut at the
// bottom and right.
IemPlane iemPadAt(const IemPlane &plane, std::int32_t nrows, std::int32_t ncols, std::int32_t dr, std::int32_t dc,
                  std::int32_t operation, double padvalue);
// rowPad rows above and below, colPad columns left and right.
IemPlane iemPad(const IemPlane &plane, std::int32_t rowPad, std::int32_t colPad, std::int32_t operation,
                double padvalue);
IemPlane iemPadSides(const IemPlane &plane, std::int32_t tpad, std::int32_t lpad, std::int32_t rpad, std::int32_t bpad,
                     std::int32_t operation, double padvalue);

// The worker: input rows [oldRStart, oldREnd) and columns [oldCStart,
// oldCEnd) placed at (tpad, lpad) of a new nrows x ncols plane, whose
// interior they fill exactly, and the pads filled by the rule.
template <class T>
IemTPlane<T> iemPadFunc(const IemTPlane<T> &inT, std::int32_t nrows, std::int32_t ncols, std::int32_t tpad,
                        std::int32_t lpad, std::int32_t rpad, std::int32_t bpad, std::int32_t oldRStart,
                        std::int32_t oldREnd, std::int32_t oldCStart, std::int32_t oldCEnd, std::int32_t operation,
                        double padvalue);

extern template IemTPlane<unsigned char> iemPadFunc(const IemTPlane<unsigned char> &, std::int32_t, std::int32_t,
                                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                    std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                    std::int32_t, double);
extern template IemTPlane<short> iemPadFunc(const IemTPlane<short> &, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t, double);
extern template IemTPlane<float> iemPadFunc(const IemTPlane<float> &, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                            std::int32_t, std::int32_t, std::int32_t, double);
