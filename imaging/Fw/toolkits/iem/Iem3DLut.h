// The handle of a three-dimensional look-up table; copies share the body.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Iem3DLutData.h"
#include "IemImage.h"

class Iem3DLut {
 public:
  Iem3DLut() = default;
  // A body over the arrays, which it takes over (see Iem3DLutData).
  Iem3DLut(std::int32_t nodes1, std::int32_t nodes2, std::int32_t nodes3, std::int32_t outputs, double *coordinates1,
           double *coordinates2, double *coordinates3, double *table);

  // An image of the input's element type and size with one plane per
  // output: the table at the three planes' values of each pixel, stored
  // clamped to the type (truncated into byte and short, NaN 0). The input
  // must be valid ("Invalid object") and have 3 planes ("Depth mismatch").
  IemImage apply(const IemImage &in) const;

  Iem3DLutData *getBody() const { return body.get(); }

 private:
  DroskSmartPtr<Iem3DLutData> body;
};
