/*
 * Keeps the size, origin and band types common to all sample layouts and does the tile-grid
 * arithmetic. Pixel coordinates are taken relative to the origin and passed through floorDivide to
 * give a column or row; tileRect goes the other way. withOrigin writes only to a fresh clone,
 * before anyone else can hold it.
 */
#include "ImaDataOrg.h"

#include <ostream>

namespace ima_data_org {

// Needs s > 0. Plain division rounds toward zero, which would put pixel -1 in tile 0. With s =
// 256, a = -1 and a = -256 both give -1, and a = -257 gives -2. Adding 1 before negating keeps the
// smallest 32-bit value from overflowing.
std::int32_t floorDivide(std::int32_t a, std::int32_t s) { return a >= 0 ? a / s : -((-(a + 1)) / s) - 1; }

}  // namespace ima_data_org

ImaDataOrg::ImaDataOrg(std::int32_t width_, std::int32_t height_, const ImaDataType &type, std::int32_t numBands_)
    : width(width_), height(height_), numBands(numBands_),
      bandTypes(static_cast<std::size_t>(numBands_ > 0 ? numBands_ : 0), type) {}

// The counting base is built anew, so the copy starts with its own reference count and does not
// take over the source's.
ImaDataOrg::ImaDataOrg(const ImaDataOrg &other)
    : DroskRefCount<DroskMutex>(), originX(other.originX), originY(other.originY), width(other.width),
      height(other.height), numBands(other.numBands), bandTypes(other.bandTypes), uniformType(other.uniformType) {}

ImaDataOrg::ImaDataOrg(const ImaDataOrg &source, std::int32_t count, const std::int32_t *bandNumbers)
    : originX(source.originX), originY(source.originY), width(source.width), height(source.height),
      numBands(count) {
  for (std::int32_t i = 0; i < count; ++i) {
    bandTypes.push_back(source.bandTypes[static_cast<std::size_t>(bandNumbers[i])]);
    // Comparing with the first band is enough: if no band differs from it, no two bands differ.
    if (bandTypes.back() != bandTypes.front()) uniformType = false;
  }
}

ImaDataOrg::~ImaDataOrg() = default;

ImaDataType ImaDataOrg::getDataType() const {
  return uniformType ? bandTypes.front() : ImaDataType(ImaDataType::Mixed);
}

bool ImaDataOrg::isCompatible(const ImaDataOrg &other) const { return isSameLayout(other, false); }

ImaDataOrg *ImaDataOrg::selectBands(std::int32_t, const std::int32_t *) const { return nullptr; }

ConstDroskSmartPtr<ImaDataOrg> ImaDataOrg::withOrigin(std::int32_t x, std::int32_t y) const {
  ImaDataOrg *moved = clone();
  moved->originX = x;
  moved->originY = y;
  return ConstDroskSmartPtr<ImaDataOrg>(moved);
}

std::int32_t ImaDataOrg::tileColumnOf(std::int32_t x) const {
  return ima_data_org::floorDivide(x - originX, width);
}

std::int32_t ImaDataOrg::tileRowOf(std::int32_t y) const { return ima_data_org::floorDivide(y - originY, height); }

bool ImaDataOrg::tileRange(const ImaRect &r, std::int32_t &firstColumn, std::int32_t &firstRow) const {
  firstColumn = tileColumnOf(r.x);
  firstRow = tileRowOf(r.y);
  // The last pixel decides, not the edge after it. With origin 0 and width 256, x = 250 and width
  // 10 end at 259 in column 1, so the result is false while firstColumn is still set to 0.
  return tileColumnOf(r.x + r.width - 1) == firstColumn && tileRowOf(r.y + r.height - 1) == firstRow;
}

ImaRect ImaDataOrg::tileRect(std::int32_t column, std::int32_t row) const {
  return ImaRect(originX + column * width, originY + row * height, width, height);
}

std::ostream &operator<<(std::ostream &stream, const ImaDataOrg &org) {
  org.print(stream);
  return stream;
}
