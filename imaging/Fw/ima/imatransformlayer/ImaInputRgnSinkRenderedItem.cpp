/*
 * Writes a region as short text for messages and logs. The instance print passes its own region to
 * the static printBoundingBox, which works on any region without needing an item. Pixel
 * coordinates are tried first, and the space's own unit is the fallback.
 */
#include "ImaInputRgnSinkRenderedItem.h"

#include <iomanip>
#include <ostream>
#include <string>

#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "systemErrorText.h"

ImaInputRgnSinkRenderedItem::~ImaInputRgnSinkRenderedItem() = default;

void ImaInputRgnSinkRenderedItem::print(std::ostream &stream) const { printBoundingBox(stream, region); }

void ImaInputRgnSinkRenderedItem::printBoundingBox(std::ostream &stream, const DroskSmartPtr<ImaXyRegion> &region) {
  if (region.isNull()) {
    stream << "<null rgn>";
    return;
  }
  ImaXyRegion &r = *region;
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = r.getXyCoordSpace();
  if (!space.isNull() && space->hasSelectedResolution()) {
    // The text is written only once getPixelRect has returned, so a failure there has put nothing
    // on the stream and the unit form below starts clean.
    try {
      const ImaRect p = r.getPixelRect();
      stream << '(' << p.x << ',' << p.y << ')' << p.width << 'x' << p.height;
      return;
    } catch (...) {
    }
  }
  try {
    const std::int32_t unit = space->getUnit();
    // std::fixed stays set on a stream, so the caller's flags are kept here and put back after
    // numbers such as "(0.00,1.50)8.50x11.00".
    const std::ios::fmtflags flags = stream.flags();
    stream << std::fixed << std::setprecision(2) << '(' << r.getXMin(unit).getNumber() << ','
           << r.getYMin(unit).getNumber() << ')' << r.getWidth(unit).getNumber() << 'x'
           << r.getHeight(unit).getNumber() << unitPluralName(unit);
    stream.flags(flags);
    stream << std::setprecision(6);
  } catch (...) {
    const std::uint32_t code = drosk_platform::lastErrorCode();
    throw ImaError(10,
                   "\nUnrecognized exception caught in ImaInputRgnSinkRenderedItem::printBoundingBox"
                   "System error code = " +
                       std::to_string(code) + "\nSystem error string = " + systemErrorText(),
                   "ImaImageSinkRenderedItem", __LINE__);
  }
}
