// The transform's side of tile computation: its kernel, a tile computed in
// place, a rectangle computed through the kernel or gathered from tiles,
// and which buffers it can compute into.
#include <memory>

#include "Ima2DImage.h"
#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaTile.h"
#include "ImaTransform.h"
#include "ImaXyRegion.h"
#include "tileIdOfRegion.h"

DroskSmartPtr<ImaImageOp> ImaTransform::determineOp(const ImaTileId &, std::int32_t) {
  return DroskSmartPtr<ImaImageOp>();
}

DroskSmartPtr<ImaTile> ImaTransform::getTile(const DroskSmartPtr<ImaTile> &tile,
                                             const DroskSmartPtr<ImaImageRequestDesc> &request) {
  ensureSetUp();
  if (!isStatusGood()) return DroskSmartPtr<ImaTile>();
  if (tile->testFlags(ImaRenderedItem::computed)) return tile;
  const DroskSmartPtr<ImaXyRegion> region = request->region->cloneXy();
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
  const DroskSmartPtr<ImaXyRegion> part = region.cloneXy();
  part->setPixelRect(clip);
  const std::unique_ptr<ImaXyRegion::Iterator> tiles(part->createTileIterator(*org));
  for (; !tiles->atEnd(); tiles->next()) {
    const DroskSmartPtr<ImaTile> tile = output->getTile(tiles->getTileId());
    if (!tile.isNull()) buffer->copyFrom(*tile, tile->getRect().intersect(clip));
  }
}

bool ImaTransform::fillRect(const DroskSmartPtr<ImaRectBuffer> &buffer, ImaImageOutputCP *output,
                            const DroskSmartPtr<ImaImageRequestDesc> &request, bool allowTileCopy) {
  ensureSetUp();
  if (!isStatusGood()) {
    drosk_platform::writeStandardOutputLine("Bad status found when calling fillRect in " + label + ":" + className());
    return false;
  }
  if (output == nullptr || buffer.isNull() || request.isNull() || request->region.isNull())
    throw ImaError(4, "fillRect needs a buffer, the output it fills from and a request with a region", "ImaTransform",
                   __LINE__);
  const ImaRect clip = request->region->getPixelRect().intersect(buffer->getRect());
  if (clip.isEmpty()) return true;
  const ConstDroskSmartPtr<ImaDataOrg> org = output->getDataOrg(request->region);
  const DroskSmartPtr<ImaXyRegion> part = request->region->cloneXy();
  part->setPixelRect(clip);
  const std::unique_ptr<ImaXyRegion::Iterator> tiles(part->createTileIterator(*org));
  for (; !tiles->atEnd(); tiles->next()) {
    const ImaTileId id = tiles->getTileId();
    DroskSmartPtr<ImaTile> tile = output->findTile(id);
    if (tile.isNull()) tile = output->createTile(id);
    const ImaRect area = (tile.isNull() ? org->tileRect(id.column, id.row) : tile->getRect()).intersect(clip);
    // A cached tile, or one somebody else holds too, is worth computing
    // whole; otherwise only the part wanted is computed, into the buffer.
    const bool copy = allowTileCopy && !tile.isNull() &&
                      (tile->testFlags(ImaRenderedItem::computed) || tile->useCount() > 2);
    if (copy) {
      const DroskSmartPtr<ImaTile> computed = output->getTile(id);
      if (computed.isNull()) return false;
      buffer->copyFrom(*computed, area);
    } else {
      genRect(buffer->subBuffer(area), request);
    }
  }
  return true;
}

bool ImaTransform::isCompatibleTile(const ImaRectBuffer &buffer, ImaImageOutputCP &output) {
  return !buffer.getDataOrg().isNull() && isCompatibleDataOrg(*buffer.getDataOrg(), output);
}

bool ImaTransform::isCompatibleDataOrg(const ImaDataOrg &org, ImaImageOutputCP &output) {
  const ConstDroskSmartPtr<ImaDataOrg> own = output.getDefaultDataOrg();
  return !own.isNull() && org.getDataType() == own->getDataType() && org.matchesLayout(0x77);
}
