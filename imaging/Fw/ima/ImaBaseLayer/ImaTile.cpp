/*
 * Ties a rect buffer to a place in a tile grid and to the container that can fill it. A tile made
 * from an organisation gets its rectangle from the grid, while one made from a buffer takes over
 * that buffer's state. `compute` goes to the owning image, and `setComputed` either releases the
 * waiting dependents or drops the data.
 */
#include "ImaCoreMisc.h"
#include "ImaTile.h"

#include <algorithm>
#include <iomanip>

#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "Ima2DImage.h"
#include "ImaEmbeddedRenderedItemContainer.h"
#include "ImaError.h"

namespace ima_tile {

struct EmptyTile {
  DroskSmartPtr<ImaTile> tile{new ImaTile()};
};

DroskProcessWide<EmptyTile> emptyTile;

}  // namespace ima_tile

ImaTile::ImaTile(const ImaDataOrg &org, const ImaTileId &id_) : ImaRectBuffer(org, 0, 0, -1, -1), id(id_) {
  ImaRect r = org.tileRect(id.column, id.row);
  // For a tile rectangle at x -2, 8 wide, with pixel stride 3, the offset becomes 6 and the
  // rectangle covers columns 0 to 5. The offset must be taken before `r` is overwritten.
  if (r.x < 0 || r.y < 0) {
    dataOffset = org.getByteOffset(r.x < 0 ? -r.x : 0, r.y < 0 ? -r.y : 0);
    r = ImaRect::fromCorners({std::max(r.x, 0), std::max(r.y, 0)}, {r.x + r.width - 1, r.y + r.height - 1});
  }
  setRect(r);
}

namespace ima_tile {

// Checks for null inside the initialiser, before the delegated constructor needs a reference.
const ImaDataOrg &organisationOf(const ConstDroskSmartPtr<ImaDataOrg> &org) {
  if (org.isNull()) throw ImaError(4, "A tile needs a data organization", "ImaTile", __LINE__);
  return *org;
}

}  // namespace ima_tile

ImaTile::ImaTile(const ConstDroskSmartPtr<ImaDataOrg> &org, const ImaTileId &id_, int)
    : ImaTile(ima_tile::organisationOf(org), id_) {}

// The reference counter is a virtual base, so it is constructed here, afresh rather than from the
// source's.
ImaTile::ImaTile(const DroskSmartPtr<ImaRectBuffer> &source, const ImaTileId &id_)
    : DroskRefCount<DroskMutex>(), ImaRectBuffer(*source), id(id_) {
  const bool holdsData = !dataBuffer.isNull() && dataBuffer->bytes != nullptr;
  ImaTile::setComputed(holdsData);
}

ImaTile::ImaTile() : ImaRectBuffer(nullptr, ImaRect()), id(-100000, -100000) {}

// A destructor is implicitly `noexcept`, so an error leaving it would end the process.
ImaTile::~ImaTile() {
  if (container == nullptr) return;
  try {
    container->discardReference(this);
  } catch (const DroskError &error) {
    drosk_platform::writeStandardOutputLine(error.getMessage());
  }
  container = nullptr;
}

void ImaTile::compute() {
  // Only a tiled image computes tiles: it makes sure this one's data is
  // generated.
  auto *image = dynamic_cast<Ima2DImage *>(container);
  // A tile without a container ends here too, as the cast of a null pointer is null.
  if (image == nullptr)
    throw ImaError(4, "An ImaTile is not owned by an Ima2DImage in ImaTile::computeTile", "ImaTile", 112);
  image->getTile(id.column, id.row);
}

void ImaTile::setComputed(bool on) {
  setFlags(computed, on);
  if (on) {
    releaseDependents();
  } else {
    releaseData();
  }
}

void ImaTile::printSelf(std::ostream &stream) const {
  const std::int32_t count = refCount();
  // The tile's own hold on the buffer is subtracted. Two references to the tile and three to the
  // buffer print 2 and 4 with an S.
  const std::int32_t sharers = dataBuffer.isNull() ? count : count + dataBuffer->refCount() - 1;
  stream << '{';
  ImaCoreMisc::printAddress(stream, this);
  stream << id << "::" << rect.width << ',' << rect.height << "::" << testFlags(queued) << ','
         << testFlags(computed) << ',' << testFlags(requested) << ',' << count << ',' << sharers;
  if (sharers != count) stream << 'S';
  stream << ':';
  ImaCoreMisc::printAddress(stream, container);
  stream << '}';
}

const DroskSmartPtr<ImaTile> &ImaTile::emptyTile() { return ima_tile::emptyTile.get().tile; }
