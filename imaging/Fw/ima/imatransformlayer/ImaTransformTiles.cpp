// The transform's side of tile computation: its kernel, a tile computed in
// place, a rectangle computed through the kernel or gathered from tiles,
// and which buffers it can compute into.
#include <memory>

#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaTile.h"
#include "ImaTransform.h"
#include "ImaXyRegion.h"
#include "tileIdOfRegion.h"

namespace ima_transform_tiles {

DroskSmartPtr<ImaXyRegion> copyOf(const ImaXyRegion &region) {
  const DroskSmartPtr<ImaRegion> copy = region.clone();
  return DroskSmartPtr<ImaXyRegion>(static_cast<ImaXyRegion *>(copy.get()));
}

}  // namespace ima_transform_tiles

DroskSmartPtr<ImaImageOp> ImaTransform::determineOp(const ImaTileId &, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>();
}

DroskSmartPtr<ImaTile> ImaTransform::getTile(const DroskSmartPtr<ImaTile> &tile,
                                             const DroskSmartPtr<ImaImageRequestDesc> &request) {
  ensureSetUp();
  if (!isStatusGood()) return DroskSmartPtr<ImaTile>();
  if (tile->testFlags(ImaRenderedItem::computed)) return tile;
  const DroskSmartPtr<ImaXyRegion> region = ima_transform_tiles::copyOf(*request->region);
  region->setPixelRect(tile->getRect());
  genTile(tile, DroskSmartPtr<ImaImageRequestDesc>(new ImaImageRequestDesc(region, request->output)));
  tile->setValid(true);
  return tile;
}

void ImaTransform::genTile(const DroskSmartPtr<ImaTile> &tile, const DroskSmartPtr<ImaImageRequestDesc> &request) {
  const auto *image = dynamic_cast<const Ima2DImage *>(tile->container);
  if (image != nullptr) request->output = dynamic_cast<ImaImageOutputCP *>(image->getOwner());
  genRect(DroskSmartPtr<ImaRectBuffer>(tile), request);
}

void ImaTransform::genRect(const DroskSmartPtr<ImaRectBuffer> &buffer,
                           const DroskSmartPtr<ImaImageRequestDesc> &request) {
  ensureSetUp();
  if (!isStatusGood())
    throw ImaError(3, "Bad status found when calling genRect in " + label + ":" + className(), "ImaTransform",
                   __LINE__);
  ImaXyRegion &region = *request->region;
  const ImaTileId id = tileIdOfRegion(0, 0, &region);
  const ImaRect rect = region.getPixelRect();
  DroskSmartPtr<ImaImageOp> op = determineOp(id, 0);
  if (!op.isNull()) {
    op->genRect(*buffer->subBuffer(rect), 0);
    return;
  }
  // Without kernel the pixels come from this output's own tiles.
  ImaImageOutputCP *output = request->output;
  if (output == nullptr) throw ImaError(4, "genRect needs the output it computes", "ImaTransform", __LINE__);
  const ImaRect clip = rect.intersect(buffer->getRect());
  if (clip.isEmpty()) return;
  const ConstDroskSmartPtr<ImaDataOrg> org = output->getDataOrg(request->region);
  const DroskSmartPtr<ImaXyRegion> part = ima_transform_tiles::copyOf(region);
  part->setPixelRect(clip);
  const std::unique_ptr<ImaXyRegion::Iterator> tiles(part->createTileIterator(*org));
  for (; !tiles->atEnd(); tiles->next()) {
    const DroskSmartPtr<ImaTile> tile = output->getTile(tiles->getTileId());
    if (!tile.isNull()) buffer->copyFrom(*tile, tile->getRect().intersect(clip));
  }
}

bool ImaTransform::isCompatibleTile(const ImaRectBuffer &buffer, ImaImageOutputCP &output) {
  return !buffer.getDataOrg().isNull() && isCompatibleDataOrg(*buffer.getDataOrg(), output);
}

bool ImaTransform::isCompatibleDataOrg(const ImaDataOrg &org, ImaImageOutputCP &output) {
  const ConstDroskSmartPtr<ImaDataOrg> own = output.getDefaultDataOrg();
  return !own.isNull() && org.getDataType() == own->getDataType() && org.matchesLayout(0x77);
}
