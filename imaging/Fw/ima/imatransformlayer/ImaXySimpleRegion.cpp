/*
 * Supplies the plain rectangular region: copying, a text form, and a walk over the tiles it
 * touches. The box and space handling comes from ImaXyRegion. The walk turns the region's pixel
 * rectangle into first and last tile columns and rows once, then steps through them row by row.
 * print() and read() have to agree on the bracketed layout of space, separator and box.
 */
#include "ImaXySimpleRegion.h"

#include <istream>
#include <ostream>

#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaXyRegionRegistryEntry.h"

namespace ima_xy_simple_region {

class SimpleRegionEntry : public ImaXyRegionRegistryEntry {
 public:
  SimpleRegionEntry() : ImaXyRegionRegistryEntry("ImaXySimpleRegion") {}
  DroskSmartPtr<ImaXyRegion> create() const override { return DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion()); }
  const char *getClassName() const override { return ImaCoreMisc::className(typeid(ImaXySimpleRegion)); }
};

// Registered at start-up; nothing in the library looks regions up by name.
SimpleRegionEntry simpleRegionEntry;

}  // namespace ima_xy_simple_region

// A space of 1 by 1 gives the new region a valid body, which read() can then replace.
ImaXySimpleRegion::ImaXySimpleRegion()
    : ImaXyRegion(ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(1u, 1u))) {}

ImaXySimpleRegion::ImaXySimpleRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space) : ImaXyRegion(space) {}

ImaXySimpleRegion::ImaXySimpleRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, std::int32_t x, std::int32_t y,
                                     std::int32_t w, std::int32_t h)
    : ImaXyRegion(space, x, y, w, h) {}

ImaXySimpleRegion::ImaXySimpleRegion(const ConstDroskSmartPtr<ImaXyCoordSpace> &space, const ImaRect &rect)
    : ImaXyRegion(space, rect) {}

ImaXySimpleRegion::ImaXySimpleRegion(const ImaXyBox &box, std::uint32_t width, std::uint32_t height)
    : ImaXyRegion(ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(width, height)), box) {}

ImaXySimpleRegion::~ImaXySimpleRegion() = default;

// Costs little, as the copy shares the body until one of the two changes.
DroskSmartPtr<ImaRegion> ImaXySimpleRegion::clone() const {
  return DroskSmartPtr<ImaRegion>(new ImaXySimpleRegion(*this));
}

void ImaXySimpleRegion::print(std::ostream &stream) const {
  stream << "ImaXySimpleRegion[";
  if (body->space.isNull())
    stream << "NULL";
  else
    body->space->print(stream);
  stream << ", ";
  if (body->box.isNull())
    stream << "NULL";
  else
    body->box->print(stream);
  stream << "]";
}

void ImaXySimpleRegion::read(std::istream &stream) {
  char c = 0;
  // The name before the bracket is passed over without being compared; the search ends after 256
  // characters at most.
  for (int skipped = 0; skipped <= 255 && stream.get(c) && c != '['; ++skipped) {
  }
  ConstDroskSmartPtr<ImaXyCoordSpace> space;
  ImaXyCoordSpace::readCoordSpacePointer(stream, space);
  // Formatted input skips white space, so one character is enough for the separator here and for
  // the closing bracket below.
  stream >> c;
  DroskSmartPtr<ImaXyBox> box;
  stream >> box;
  stream >> c;
  replaceBody(space, ConstDroskSmartPtr<ImaXyBox>(box));
}

// The iterator comes from new and belongs to the caller.
ImaXySimpleRegion::Iterator *ImaXySimpleRegion::createTileIterator(const ImaDataOrg &org) {
  // The walk holds a copy (sharing the body), so a region that nobody
  // counts is never released by it.
  return new Iterator(DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(*this)), org);
}

ImaXySimpleRegion::Iterator::Iterator(const DroskSmartPtr<ImaXyRegion> &region_, const ImaDataOrg &org)
    : region(region_) {
  if (region.isNull())
    throw ImaError(4, "NULL region pointer passed to ImaXySimplRegion::Iterator ctr", "ImaXySimpleRegion", __LINE__);
  const ImaRect r = region->getPixelRect();
  firstColumn = column = org.tileColumnOf(r.x);
  row = org.tileRowOf(r.y);
  // The last tile is found from the last pixel, hence the - 1. With tiles 64 wide starting at 0, x
  // 0 and width 64 stay in column 0, where pixel 64 would already name column 1.
  lastColumn = org.tileColumnOf(r.x + r.width - 1);
  lastRow = org.tileRowOf(r.y + r.height - 1);
  // An empty rectangle gets a last row before its first, leaving no row to visit.
  if (r.width <= 0 || r.height <= 0) lastRow = row - 1;
}

ImaTileId ImaXySimpleRegion::Iterator::getTileId() const {
  // The resolution in the id is the grid selected in the walk's region.
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  return ImaTileId(column, row, static_cast<std::int32_t>(selected.x.samples),
                   static_cast<std::int32_t>(selected.y.samples));
}

// Columns 2 to 3 and rows 1 to 2 give (2,1), (3,1), (2,2), (3,2); the next step moves row to 3,
// past lastRow.
void ImaXySimpleRegion::Iterator::next() {
  if (++column <= lastColumn) return;
  column = firstColumn;
  ++row;
}
