/*
 * Holds the description of one image output (coordinate space, colour space, data organisation)
 * together with the container of its images and tiles. Changing the description through a setter
 * installs an empty container, since the old tiles were made for the old description. The
 * questions about the description call bringUpToDate before they read the fields. Dependency
 * generation walks a region's tiles, creates them and then prepares what each tile needs in turn,
 * while the fill calls read pixels through the image of a resolution.
 */
#include "ImaImageStreamData.h"

#include <memory>
#include <ostream>

#include "DroskPlatform.h"
#include "ImaColorSpace.h"
#include "ImaDataOrg.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRequestDesc.h"
#include "ImaSimpleDataOrg.h"
#include "ImaTransform.h"
#include "ImaXyCoordSpace.h"
#include "ImaXySimpleRegion.h"
#include "readableTypeName.h"
#include "imaHexDigits.h"
#include "tileIdOfRegion.h"
#include "typeInfoName.h"

namespace ima_image_stream_data {

const char *const kImaImageStreamDataFile = "ImaImageStreamData";

// Stores value in field unless it is the very object held already.
template <class T>
void replaceWhenDifferent(ConstDroskSmartPtr<T> &field, const ConstDroskSmartPtr<T> &value) {
  // Compares addresses, not contents: an equal but separate object still replaces the held one.
  if (field.get() != value.get()) field = value;
}

}  // namespace ima_image_stream_data

ImaImageStreamData::ImaImageStreamData(ImaImageOutputCP *owner_) : ImaStreamData(owner_) { resetContents(); }

ImaImageStreamData::~ImaImageStreamData() {
  colorSpace.release();
  dataOrg.release();
  coordSpace.release();
  tileContainer.release();
}

// The container is reset even if org is the object already held. Status and outOfDate stay as they
// are; setAttributes is the call that sets those too.
void ImaImageStreamData::setDataOrg(const ConstDroskSmartPtr<ImaDataOrg> &org) {
  ima_image_stream_data::replaceWhenDifferent(dataOrg, org);
  resetContents();
}

// The held organisation is const and may be shared, so a changed version from withDataType takes
// its place.
void ImaImageStreamData::setDataType(const ImaDataType &type) {
  if (dataOrg.isNull())
    throw ImaError(4, "setDataType needs a data organisation to change", ima_image_stream_data::kImaImageStreamDataFile,
                   __LINE__);
  setDataOrg(dataOrg->withDataType(type));
}

// Rebuilds the organisation with the same size, type and bands. A missing organisation throws as
// well, since dynamic_cast of null gives null. The number must be a value of ImaLayout.
void ImaImageStreamData::setLayout(std::int32_t layout) {
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(dataOrg.get());
  if (simple == nullptr)
    throw ImaError(4, "setLayout needs a simple data organisation to change",
                   ima_image_stream_data::kImaImageStreamDataFile, __LINE__);
  setDataOrg(ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(simple->width, simple->height, simple->getDataType(),
                                                                 simple->numBands, static_cast<ImaLayout>(layout))));
}

void ImaImageStreamData::setCoordSpace(const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  ima_image_stream_data::replaceWhenDifferent(coordSpace, space);
  resetContents();
}

// The data organisation follows the given band count; when there is none yet, the count is not
// kept anywhere.
void ImaImageStreamData::setColorSpace(std::int32_t bands, const ConstDroskSmartPtr<ImaColorSpace> &space) {
  ima_image_stream_data::replaceWhenDifferent(colorSpace, space);
  if (!dataOrg.isNull()) dataOrg = dataOrg->withBands(bands);
  resetContents();
}

// A null space keeps the present band count: an organisation of 4 bands stays at 4, while a space
// of 3 bands would make it 3.
void ImaImageStreamData::setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space) {
  setColorSpace(space.isNull() ? (dataOrg.isNull() ? 0 : dataOrg->numBands) : space->getNumBands(), space);
}

// Sets the three parts with a single reset of the container. The band count of org is taken as
// given and not matched to colors, unlike in setColorSpace.
void ImaImageStreamData::setAttributes(bool good, const ConstDroskSmartPtr<ImaXyCoordSpace> &space,
                                       const ConstDroskSmartPtr<ImaColorSpace> &colors,
                                       const ConstDroskSmartPtr<ImaDataOrg> &org) {
  using ima_image_stream_data::replaceWhenDifferent;
  replaceWhenDifferent(coordSpace, space);
  replaceWhenDifferent(colorSpace, colors);
  replaceWhenDifferent(dataOrg, org);
  resetContents();
  setStatusOK(good);
  // With a good status and this flag false, print shows the description.
  outOfDate = false;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaImageStreamData::getCoordSpace() {
  bringUpToDate();
  return coordSpace;
}

ConstDroskSmartPtr<ImaDataOrg> ImaImageStreamData::getDefaultDataOrg() {
  bringUpToDate();
  return dataOrg;
}

ConstDroskSmartPtr<ImaColorSpace> ImaImageStreamData::getColorSpace() {
  bringUpToDate();
  return colorSpace;
}

// The -1 marks an unknown count, so it must not be used as a size or loop bound unchecked.
std::int32_t ImaImageStreamData::numBands() {
  bringUpToDate();
  if (!statusGood || dataOrg.isNull()) return -1;
  return dataOrg->numBands;
}

ImaDataType ImaImageStreamData::commonPrecision() {
  bringUpToDate();
  if (!statusGood || dataOrg.isNull()) return ImaDataType(ImaDataType::Error);
  return dataOrg->getDataType();
}

// The caching setting is handed on to each new container, as the setting made on the old one goes
// with it.
void ImaImageStreamData::resetContents() {
  // The old container's tiles stay valid for whoever holds them.
  tileContainer = DroskSmartPtr<ImaTileContainer<ImaTileId>>(
      new ImaVectorTileContainer<ImaTileId>(dynamic_cast<ImaImageOutputCP *>(owner)));
  tileContainer->setCaching(caching);
}

// Looks the image up under the id of tile 0, 0 for this region. It does not bring the data up to
// date itself: callers do that first, because a setter run during an update would replace the
// container. Null when the container is not of the kind that holds one image per resolution.
Ima2DImage *ImaImageStreamData::get2DImage(const DroskSmartPtr<ImaXyRegion> &region) {
  ImaVectorTileContainer<ImaTileId> *images = getImageContainer();
  return images == nullptr ? nullptr : images->get2DImage(tileIdOfRegion(0, 0, region.get()));
}

ConstDroskSmartPtr<ImaDataOrg> ImaImageStreamData::getDataOrg(const DroskSmartPtr<ImaXyRegion> &region) {
  bringUpToDate();
  Ima2DImage *image = get2DImage(region);
  return image == nullptr ? ConstDroskSmartPtr<ImaDataOrg>() : image->dataOrg();
}

// 0 x 0 means that no largest size is known; getMaxResRegion turns that into an error and
// fillRWBuffer into false.
void ImaImageStreamData::getMaxAvailableResolution(std::int32_t &width, std::int32_t &height) {
  bringUpToDate();
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  // A space without entries can be delivered at any size.
  if (!coordSpace.isNull() && coordSpace->numResolutions() != 0) coordSpace->getMaxResolution(w, h);
  width = static_cast<std::int32_t>(w);
  height = static_cast<std::int32_t>(h);
}

// Prints what is held without updating it, so the description is left out while it is stale or the
// status is bad. The images in the container are listed either way.
void ImaImageStreamData::print(std::ostream &stream, const char *prefix) const {
  ImaStreamData::print(stream, prefix);
  const std::string p = prefix == nullptr ? "" : prefix;
  stream << "\n" << p;
  if (statusGood && !outOfDate) {
    // Stands in when there is no coordinate space; it is a named local so that the reference below
    // stays valid.
    const ImaXyCoordSpace::Resolution none;
    const ImaXyCoordSpace::Resolution &selected = coordSpace.isNull() ? none : coordSpace->getSelectedResolution();
    stream << "\n" << p << "selected-pixel-width:  " << selected.x.samples;
    stream << "\n" << p << "selected-pixel-height: " << selected.y.samples;
    stream << "\n" << p << "color space: ";
    if (colorSpace.isNull())
      stream << "NULL";
    else
      colorSpace->print(stream);
    stream << "\n" << p << "num-bands:   " << (dataOrg.isNull() ? 0 : dataOrg->numBands);
    stream << "\n" << p << "precision:   " << (dataOrg.isNull() ? std::string("NULL") : dataOrg->getDataType().name());
    if (!coordSpace.isNull()) {
      stream << "\n" << p << "coord-space: " << coordSpace->xDimension().getName() << " X "
             << coordSpace->yDimension().getName();
      stream << "\n" << p << std::string(13, ' ') << "resolutions: ";
      for (std::uint32_t i = 0; i < coordSpace->numResolutions(); ++i) {
        // 26 is the 13 spaces of the first line plus the 13 characters of "resolutions: ", so
        // later entries line up under the first.
        if (i != 0) stream << "\n" << p << std::string(26, ' ');
        ImaXyCoordSpace::writeResolution(stream, coordSpace->getResolution(i));
      }
    }
  }
  stream << "\n" << p << "tile-maps:   ";
  const ImaVectorTileContainer<ImaTileId> *images = getImageContainer();
  if (images != nullptr)
    for (const auto &entry : images->entries()) {
      const Ima2DImage &image = *entry.second;
      stream << "\n" << p << "0x" << imaHexDigits(reinterpret_cast<std::uintptr_t>(&image), 8) << ": image size " << image.imageRect().width << " X "
             << image.imageRect().height << "\n" << p << "[id: " << entry.first << "] \n" << p
             << (image._op.isNull() ? std::string(" -- no op -- ")
                                    : std::string(readableTypeName(typeInfoName(typeid(*image._op)))));
    }
  stream << std::endl;
}

// Reports a bad status as a line on standard output and returns false, so callers give back an
// empty result instead of throwing for it.
bool ImaImageStreamData::goodFor(const char *operation) {
  bringUpToDate();
  if (statusGood) return true;
  const ImaTransform *producer = ownerTransform();
  drosk_platform::writeStandardOutputLine(std::string("Bad status (") + operation + ") in " +
                                          (producer == nullptr ? std::string("NULL") : producer->label) + ":" +
                                          owner->name);
  return false;
}

// Adds the tiles under the region to list, and has the base prepare each tile's own dependencies.
// A bad status, a null region or a missing image leaves the list unchanged.
void ImaImageStreamData::generateDependencies(const DroskSmartPtr<ImaXyRegion> &region,
                                              ImaRenderedItemContainer &list) {
  bringUpToDate();
  if (!statusGood || region.isNull()) return;
  Ima2DImage *image = get2DImage(region);
  if (image == nullptr) return;
  // The image's data organisation sets the tile grid, so the image has to be found before the walk
  // starts. The caller owns the iterator.
  const std::unique_ptr<ImaXyRegion::Iterator> tiles(region->createTileIterator(*image->dataOrg()));
  for (; !tiles->atEnd(); tiles->next()) {
    const DroskSmartPtr<ImaTile> tile = createTile(tiles->getTileId());
    if (tile.isNull()) continue;
    list.addItem(DroskSmartPtr<ImaRenderedItem>(tile.get()));
    ImaStreamData::generateDependencies(DroskSmartPtr<ImaRenderedItem>(tile.get()));
  }
}

// Covers the whole output at its largest resolution by passing a request for that region to the
// base.
void ImaImageStreamData::generateDependencies(ImaRenderedItemContainer &list) {
  bringUpToDate();
  if (!statusGood) return;
  // Checked before getMaxResRegion is called, which would throw ImaError 127 when there is no
  // largest size.
  if (coordSpace.isNull() || coordSpace->xDimension().numResolutions() == 0) {
    drosk_platform::writeStandardOutputLine("No available resolutions");
    return;
  }
  ImaStreamData::generateDependencies(
      list, DroskSmartPtr<ImaDataDesc>(new ImaImageRequestDesc(getMaxResRegion(), dynamic_cast<ImaImageOutputCP *>(owner))));
}

// A zero side means there is no definite image to read, so the result is false. A nonzero option
// is passed on as true.
bool ImaImageStreamData::fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, std::int32_t option) {
  if (!goodFor("fillRWBuffer")) return false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  getMaxAvailableResolution(width, height);
  ImaVectorTileContainer<ImaTileId> *images = getImageContainer();
  if (width == 0 || height == 0 || images == nullptr) return false;
  return images->get2DImage(width, height)->getRect(buffer, option != 0);
}

bool ImaImageStreamData::fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer,
                                      const DroskSmartPtr<ImaXyRegion> &region, std::int32_t option) {
  // No region means the largest resolution, as in the form above.
  if (region.isNull()) return fillRWBuffer(buffer, option);
  if (!goodFor("fillRWBuffer")) return false;
  const ImaRect r = region->getPixelRect();
  Ima2DImage *image = get2DImage(region);
  if (image == nullptr) return false;
  const ImaRect &own = buffer->getRect();
  // Two empty rectangles count as the same wherever they lie.
  const bool same = (r.isEmpty() && own.isEmpty()) ||
                    (r.x == own.x && r.y == own.y && r.width == own.width && r.height == own.height);
  // When the rectangles differ, only their overlap is requested: a buffer of 100 x 100 at (0, 0)
  // and a region of 50 x 50 at (80, 80) give the 20 x 20 pixels at (80, 80).
  return image->getRect(same ? buffer : buffer->subBuffer(own.intersect(r)), option != 0);
}

DroskSmartPtr<ImaXyRegion> ImaImageStreamData::getMaxResRegion() {
  std::int32_t width = 0;
  std::int32_t height = 0;
  getMaxAvailableResolution(width, height);
  if (width == 0 || height == 0)
    throw ImaError(127, "There is no max resolution to get -- any resolution is available",
                   ima_image_stream_data::kImaImageStreamDataFile, __LINE__);
  // coordSpace cannot be null here, since a nonzero size comes only from a space with entries. The
  // region is then set to that size, whatever resolution the space had selected.
  DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(coordSpace));
  region->toPixels(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
  return region;
}

// Neither this nor createTile checks the status or updates the data; both work on the container as
// it stands.
DroskSmartPtr<ImaTile> ImaImageStreamData::findTile(const ImaTileId &id) {
  return tileContainer.isNull() ? DroskSmartPtr<ImaTile>() : tileContainer->findTile(id);
}

DroskSmartPtr<ImaTile> ImaImageStreamData::createTile(const ImaTileId &id) {
  return tileContainer.isNull() ? DroskSmartPtr<ImaTile>() : tileContainer->createTile(id);
}

// Asks for a computed tile, so the status must be good first; otherwise a line is written and the
// result is null.
DroskSmartPtr<ImaTile> ImaImageStreamData::getTile(const ImaTileId &id) {
  if (!goodFor("getTile")) return DroskSmartPtr<ImaTile>();
  return tileContainer.isNull() ? DroskSmartPtr<ImaTile>() : tileContainer->getComputedTile(id);
}
