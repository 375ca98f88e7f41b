#include "ImaVectorTileContainer.h"

#include <ostream>
#include <sstream>

#include "DroskMutexLock.h"
#include "DroskPlatform.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaRenderContext.h"
#include "ImaRenderLocalStorage.h"
#include "ImaTransform.h"
#include "ImaXyCoordSpace.h"
#include "ImaXySimpleRegion.h"
#include "tileIdOfRegion.h"

namespace ima_vector_tile_container {

const char *const kImaVectorTileContainerFile = "ImaVectorTileContainer";

}  // namespace ima_vector_tile_container

using ima_vector_tile_container::kImaVectorTileContainerFile;
using Container = ImaVectorTileContainer<ImaTileId>;

Container::ImaVectorTileContainer(ImaImageOutputCP *owner_) : ImaTileContainer<ImaTileId>(owner_) {}

Container::~ImaVectorTileContainer() { reset(); }

ImaImageOutputCP *Container::output() const { return dynamic_cast<ImaImageOutputCP *>(owner); }

ImaTransform *Container::transform() const { return owner == nullptr ? nullptr : owner->owner; }

std::int32_t Container::outputIndex() const {
  const ImaTransform *producer = transform();
  return producer == nullptr ? -1 : producer->findOutputIndex(owner);
}

DroskSmartPtr<Ima2DImage> Container::existingImage(const ImaTileId &id) const {
  DroskMutexLock guard(&mapLock);
  const auto found = images.find(id);
  return found == images.end() ? DroskSmartPtr<Ima2DImage>() : found->second;
}

std::vector<DroskSmartPtr<Ima2DImage>> Container::imagesInOrder() const {
  std::vector<DroskSmartPtr<Ima2DImage>> all;
  for (const auto &entry : entries()) all.push_back(entry.second);
  return all;
}

std::vector<std::pair<ImaTileId, DroskSmartPtr<Ima2DImage>>> Container::entries() const {
  DroskMutexLock guard(&mapLock);
  return std::vector<std::pair<ImaTileId, DroskSmartPtr<Ima2DImage>>>(images.begin(), images.end());
}

Ima2DImage *Container::get2DImage(const ImaTileId &id) {
  const DroskSmartPtr<Ima2DImage> existing = existingImage(id);
  if (!existing.isNull()) return existing.get();
  // The image is made outside the lock: making it asks the transform.
  ImaTransform *producer = transform();
  DroskSmartPtr<ImaImageOp> op = producer == nullptr ? DroskSmartPtr<ImaImageOp>() : producer->determineOp(id, outputIndex());
  DroskSmartPtr<Ima2DImage> made;
  if (!op.isNull()) {
    made = new Ima2DImage(&id, op, this);
  } else {
    ImaImageOutputCP *out = output();
    if (out == nullptr)
      throw ImaError(4, "A tile container without image output cannot make an image", kImaVectorTileContainerFile,
                     __LINE__);
    made = new Ima2DImage(&id, out->getDefaultDataOrg(), id.width, id.height, this);
  }
  op.release();
  {
    DroskMutexLock guard(&mapLock);
    const auto found = images.find(id);
    if (found != images.end()) {
      // Another thread made it first: that one serves.
      made->_container = nullptr;
      return found->second.get();
    }
    images.emplace(id, made);
    if (caching) made->setCaching(true);
  }
  return made.get();
}

Ima2DImage *Container::get2DImage(std::int32_t width, std::int32_t height) {
  return get2DImage(ImaTileId(0, 0, width, height));
}

Ima2DImage *Container::get2DImage() {
  ImaImageOutputCP *out = output();
  if (out == nullptr) return nullptr;
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = out->getCoordSpace();
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!space.isNull()) space->getMaxResolution(width, height);
  if (width == 0) return nullptr;
  return get2DImage(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
}

void Container::addTile(const DroskSmartPtr<ImaTile> &tile) {
  if (tile.isNull())
    throw ImaError(4, "ImaVectorTileContainer::add called with a null pointer", kImaVectorTileContainerFile, __LINE__);
  Ima2DImage *image = get2DImage(tile->id);
  if (!image->findTile(tile->id.column, tile->id.row).isNull()) {
    std::ostringstream text;
    text << "Attempted to add a tile that was already present: " << tile->id << " in connection point "
         << (owner == nullptr ? std::string("NULL") : owner->name) << " of "
         << (transform() == nullptr ? "NULL" : transform()->className()) << " labelled "
         << (transform() == nullptr ? std::string("NULL") : transform()->label);
    throw ImaError(180, text.str(), kImaVectorTileContainerFile, __LINE__);
  }
  image->insertTile(tile);
}

DroskSmartPtr<ImaTile> Container::findTile(const ImaTileId &id) {
  const DroskSmartPtr<Ima2DImage> image = existingImage(id);
  return image.isNull() ? DroskSmartPtr<ImaTile>() : image->findTile(id.column, id.row);
}

DroskSmartPtr<ImaTile> Container::createTile(const ImaTileId &id) {
  Ima2DImage *image = get2DImage(id);
  // The image makes it under its own lock, so two threads get one tile.
  return image->createTile(id.column, id.row);
}

DroskSmartPtr<ImaTile> Container::getComputedTile(const ImaTileId &id) {
  const DroskSmartPtr<ImaTile> tile = createTile(id);
  if (!tile.isNull() && tile->testFlags(ImaRenderedItem::computed)) return tile;
  return get2DImage(id)->getTile(id.column, id.row);
}

void Container::discardReference(ImaRenderedItem *item) {
  auto *tile = dynamic_cast<ImaTile *>(item);
  if (tile == nullptr)
    throw ImaError(181, "ImaVectorTileContainer::discardReference was called by a rendered item that is not a tile",
                   kImaVectorTileContainerFile, __LINE__);
  const DroskSmartPtr<Ima2DImage> image = existingImage(tile->id);
  if (image.isNull()) {
    std::ostringstream text;
    text << "ImaVectorTileContainer::discardReference was called by a tile that was not in the container "
         << reinterpret_cast<std::uintptr_t>(this) << " " << reinterpret_cast<std::uintptr_t>(tile) << " ";
    tile->print(text);
    drosk_platform::writeStandardOutputLine(text.str());
    return;
  }
  image->discardReference(tile);
}

void Container::setCaching(bool on) {
  std::vector<DroskSmartPtr<Ima2DImage>> all;
  {
    DroskMutexLock guard(&mapLock);
    if (on == caching) return;
    caching = on;
    for (const auto &entry : images) all.push_back(entry.second);
  }
  for (const DroskSmartPtr<Ima2DImage> &image : all) image->setCaching(on);
}

void Container::invalidateAll() {
  for (const DroskSmartPtr<Ima2DImage> &image : imagesInOrder())
    for (std::int32_t row = 0; row < image->rows(); ++row)
      for (std::int32_t column = 0; column < image->columns(); ++column) {
        const DroskSmartPtr<ImaTile> tile = image->findTile(column, row);
        if (!tile.isNull()) tile->setComputed(false);
      }
}

void Container::reset() {
  const bool wasCaching = caching;
  if (wasCaching) setCaching(false);
  std::map<ImaTileId, DroskSmartPtr<Ima2DImage>> dropped;
  {
    DroskMutexLock guard(&mapLock);
    dropped.swap(images);
  }
  // Images that nobody else holds die here, outside the lock.
  for (auto &entry : dropped) {
    entry.second->_container = nullptr;
    entry.second.release();
  }
  dropped.clear();
  {
    DroskMutexLock guard(&mapLock);
    caching = wasCaching;
  }
}

void Container::print(std::ostream &stream) const {
  stream << "TILE CONTAINER " << reinterpret_cast<std::uintptr_t>(this) << std::endl;
  for (const auto &entry : entries()) {
    stream << (entry.second.isNull() ? "0" : "1") << ":";
    if (!entry.second.isNull()) entry.second->print(stream);
    stream << entry.first;
    if (!entry.second.isNull() && entry.second->resolution() != nullptr) stream << *entry.second->resolution();
    stream << std::endl;
  }
  stream << "-----" << std::endl << "TILE CONTAINER END" << std::endl;
}

Container::Iterator *Container::createIterator(bool makeMissing, const DroskSmartPtr<ImaDataDesc> &requestDesc) {
  DroskSmartPtr<ImaXyRegion> region;
  if (!requestDesc.isNull()) {
    const auto *image = dynamic_cast<const ImaImageRequestDesc *>(requestDesc.get());
    if (image == nullptr)
      throw ImaError(122,
                     "The DataDesc for iterating over an output connection point that is an image output connection "
                     "point was not an ImaImageRequestDesc",
                     kImaVectorTileContainerFile, __LINE__);
    region = image->getRegion();
  }
  return new Iterator(*this, makeMissing, region);
}

DroskSmartPtr<ImaTile> Container::createTile(Ima2DImage &image, std::int32_t column, std::int32_t row) {
  const ImaTileId *resolution = image.resolution();
  DroskSmartPtr<ImaTile> tile(new ImaTile(*image.dataOrg(), ImaTileId(column, row, resolution == nullptr ? 0 : resolution->width,
                                                                  resolution == nullptr ? 0 : resolution->height)));
  image.insertTile(tile);
  return tile;
}

void Container::attachOp(Ima2DImage &image) {
  ImaTransform *producer = transform();
  if (producer == nullptr) return;
  const ImaTileId resolution = image.resolution() == nullptr ? ImaTileId(0, 0) : *image.resolution();
  image._op = producer->determineOp(resolution, outputIndex());
  image.initFromOp();
}

DroskSmartPtr<ImaImageRequestDesc> Container::request(const ImaTileId *resolution, const ImaRect &rect) const {
  ImaImageOutputCP *out = output();
  if (out == nullptr)
    throw ImaError(4, "A tile container without image output cannot ask its transform", kImaVectorTileContainerFile,
                   __LINE__);
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = out->getCoordSpace();
  DroskSmartPtr<ImaXyCoordSpace> copy(space->cloneXy());
  if (resolution != nullptr)
    copy->selectResolutionByPixels(static_cast<std::uint32_t>(resolution->width),
                                   static_cast<std::uint32_t>(resolution->height));
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(ConstDroskSmartPtr<ImaXyCoordSpace>(copy), rect));
  return DroskSmartPtr<ImaImageRequestDesc>(new ImaImageRequestDesc(region, out));
}

void Container::computeTile(ImaTile &tile) {
  ImaTransform *producer = transform();
  if (producer == nullptr) return;
  producer->getTile(DroskSmartPtr<ImaTile>(&tile), request(&tile.id, tile.getRect()));
}

bool Container::genRect(Ima2DImage &image, ImaRectBuffer &buffer) {
  ImaTransform *producer = transform();
  if (producer == nullptr) return false;
  producer->genRect(DroskSmartPtr<ImaRectBuffer>(&buffer), request(image.resolution(), buffer.getRect()));
  return true;
}

void Container::genTile(Ima2DImage &image, ImaTile &tile) {
  ImaTransform *producer = transform();
  if (producer == nullptr) return;
  producer->getTile(DroskSmartPtr<ImaTile>(&tile), request(image.resolution(), tile.getRect()));
}

bool Container::canGenerateInto(const ImaDataOrg &org) {
  ImaTransform *producer = transform();
  return producer != nullptr && output() != nullptr && producer->isCompatibleDataOrg(org, *output());
}

bool Container::canGenerateInto(const ImaRectBuffer &buffer) {
  ImaTransform *producer = transform();
  return producer != nullptr && output() != nullptr && producer->isCompatibleTile(buffer, *output());
}

void Container::workDone(std::int32_t count) {
  const ImaTransform *producer = transform();
  if (producer == nullptr) return;
  const DroskSmartPtr<ImaRenderLocalStorage> storage = producer->getRenderLocalStorage();
  if (storage.isNull()) return;
  const DroskSmartPtr<ImaRenderContext> context = storage->getRenderContext();
  if (!context.isNull()) context->workDone(count);
}

std::string Container::describe() const {
  const ImaImageOutputCP *out = output();
  if (out == nullptr) return "ImaVectorTileContainer<ImaTileId> with no owner connection point";
  return "ImaVectorTileContainer<ImaTileId> owned by connection point named '" + out->name +
         "' of transform labeled '" + (out->owner == nullptr ? std::string("NULL") : out->owner->label) + "'";
}

Container::Iterator::Iterator(ImaVectorTileContainer &container_, bool makeMissing_,
                              const DroskSmartPtr<ImaXyRegion> &region_)
    : container(&container_), region(region_), makeMissing(makeMissing_) {
  if (makeMissing) {
    if (region.isNull()) throw ImaError(124, "Null region provided to Iterator", kImaVectorTileContainerFile, __LINE__);
    image = container->get2DImage(tileIdOfRegion(0, 0, region.get()));
    finished = image->columns() <= 0 || image->rows() <= 0;
  } else {
    images = container->imagesInOrder();
    skip();
  }
}

Container::Iterator::~Iterator() { region.release(); }

DroskSmartPtr<ImaRenderedItem> Container::Iterator::current() {
  if (image == nullptr || done()) return DroskSmartPtr<ImaRenderedItem>();
  DroskSmartPtr<ImaTile> tile = image->findTile(column, row);
  if (tile.isNull() && makeMissing) tile = image->createTile(column, row);
  return DroskSmartPtr<ImaRenderedItem>(tile.get());
}

void Container::Iterator::step() {
  if (++column < image->columns()) return;
  column = 0;
  if (++row < image->rows()) return;
  if (makeMissing) {
    finished = true;
  } else {
    ++position;
    image = nullptr;
  }
}

void Container::Iterator::skip() {
  while (position < images.size()) {
    if (image == nullptr) {
      image = images[position].get();
      column = 0;
      row = 0;
      if (image->columns() <= 0 || image->rows() <= 0) {
        ++position;
        image = nullptr;
        continue;
      }
    }
    if (!image->findTile(column, row).isNull()) return;
    step();
  }
}

void Container::Iterator::advance() {
  if (done()) return;
  step();
  if (!makeMissing) skip();
}

bool Container::Iterator::done() const { return makeMissing ? finished : position >= images.size(); }
