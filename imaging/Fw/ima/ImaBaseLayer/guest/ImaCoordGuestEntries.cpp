// Entries of the coordinate model: one chain through a space (build it,
// choose and select a resolution, convert a range to pixels and back). The
// entry checks its inputs first, so the library never throws in an
// emulated call.
#include <cmath>

#include "ImaXyCoordSpace.h"
#include "KorvelIMAuEntries.h"

namespace ima_coord_guest_entries {

// A rate over a length that gives at least one and at most a billion
// samples.
bool samples(double length, double rate) {
  const double dots = length * rate;
  return std::isfinite(dots) && dots >= 0.5 && dots < 1e9;
}

}  // namespace ima_coord_guest_entries

extern "C" {

std::uint32_t IMA_CDECL ImaXyCoordSpaceConvertRange(const double *in, std::uint32_t axis, std::uint32_t roundPixels,
                                                    double *out) {
  using ima_coord_guest_entries::samples;
  const double width = in[0], height = in[1], rate = in[2], min = in[3], extent = in[4];
  if (axis > 1 || !samples(width, rate / 2) || !samples(height, rate) || !std::isfinite(min) || !(extent >= 0) ||
      !std::isfinite(extent))
    return 0;
  DroskSmartPtr<ImaXyCoordSpace> space(
      new ImaXyCoordSpace(ImaValue(width, IMA_UNIT_INCH), ImaValue(height, IMA_UNIT_INCH)));
  space->addResolution({ImaResolution(rate, IMA_UNIT_INCH), ImaResolution(rate, IMA_UNIT_INCH)});
  space->addResolution({ImaResolution(rate / 2, IMA_UNIT_INCH), ImaResolution()});
  ImaXyCoordSpace::Resolution largest;
  space->findBestResolution(largest, 2147483647, 2147483647, IMA_RES_ACCEPT_SMALLER | IMA_RES_ACCEPT_LARGER | IMA_RES_FIXED_ONLY);
  space->selectResolution(largest);

  const ImaValueRange inches(ImaValue(min, IMA_UNIT_INCH), ImaValue(extent, IMA_UNIT_INCH));
  const ImaValueRange pixels = axis == 0 ? space->convertHorizontalRange(inches, IMA_UNIT_PIXEL, roundPixels != 0)
                                         : space->convertVerticalRange(inches, IMA_UNIT_PIXEL, roundPixels != 0);
  out[0] = pixels.getMin().number;
  out[1] = pixels.getWidth().number;
  out[2] = pixels.isDiscrete() ? 1 : 0;
  out[3] = out[4] = 0;
  // A pixel range that reaches the last pixel ends at the extent's end;
  // whole pixels only, so that its width stays positive.
  if (std::trunc(pixels.getWidth().number) >= 1) {
    const ImaValueRange back = axis == 0 ? space->convertHorizontalRange(pixels, IMA_UNIT_MILLIMETER, false)
                                         : space->convertVerticalRange(pixels, IMA_UNIT_MILLIMETER, false);
    out[3] = back.getMin().number;
    out[4] = back.getWidth().number;
  }
  return 1;
}

}  // extern "C"
