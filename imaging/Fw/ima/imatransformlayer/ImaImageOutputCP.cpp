/*
 * Forwards calls about an image to an ImaImageStreamData, which holds the description and the
 * tiles. getImageStreamData is the gate on that path: it throws when no stream data is held,
 * passing on the name of the operation that asked. Some calls check the status first, while the
 * tile, fill and setter calls go straight through and leave such checks to the stream data. An
 * output built by name alone makes its stream data at once; one built as an alias face starts with
 * none, so adoptStreamData must run before it can answer questions about an image.
 */
#include "ImaImageOutputCP.h"

#include "ImaAliasCP.h"
#include "ImaColorSpace.h"
#include "ImaDataOrg.h"
#include "ImaImageInputCP.h"
#include "ImaImageStreamData.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"

ImaImageOutputCP::ImaImageOutputCP(const std::string &name_)
    : ImaConnectionPoint(name_), ImaOutputConnectionPoint(name_) {
  // In the constructor body the object already counts as an ImaImageOutputCP, so the dynamic_cast
  // that the stream data runs on its owner in resetContents finds it. The base's streamData and
  // the typed pointer then name this one object.
  imageStreamData = new ImaImageStreamData(this);
  streamData = imageStreamData;
  caching = imageCachingDefault;
  if (caching) imageStreamData->setCaching(true);
}

ImaImageOutputCP::ImaImageOutputCP(const std::string &name_, ImaAliasFace)
    : ImaConnectionPoint(name_), ImaOutputConnectionPoint(name_) {
  caching = imageCachingDefault;
}

// Carries over only the kind of point: the new output gets the given name and a fresh stream data
// of its own, without this one's description or tiles.
ImaImageOutputCP *ImaImageOutputCP::clone(const std::string &newName) const { return new ImaImageOutputCP(newName); }

ImaOutputConnectionPoint *ImaImageOutputCP::createAlias(const std::string &newName) const {
  return new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>(newName);
}

const std::type_info &ImaImageOutputCP::valueType() const { return typeid(ImaImageStreamData); }

// Null, or stream data of another kind, leaves the pointer null, so the next forwarded call throws
// instead of reading the wrong type. The base's streamData is not set here.
void ImaImageOutputCP::adoptStreamData(ImaStreamData *data) {
  imageStreamData = dynamic_cast<ImaImageStreamData *>(data);
}

ImaImageStreamData *ImaImageOutputCP::getImageStreamData(const char *operation) {
  if (imageStreamData == nullptr) throwNoStreamData(operation);
  return imageStreamData;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaImageOutputCP::getCoordSpace() {
  ensureStatusOK("getCoordSpace");
  return getImageStreamData("getCoordSpace")->getCoordSpace();
}

ConstDroskSmartPtr<ImaDataOrg> ImaImageOutputCP::getDefaultDataOrg() {
  ensureStatusOK("getDefaultDataOrg");
  return getImageStreamData("getDefaultDataOrg")->getDefaultDataOrg();
}

ConstDroskSmartPtr<ImaColorSpace> ImaImageOutputCP::getColorSpace() {
  ensureStatusOK("getColorSpace");
  return getImageStreamData("getColorSpace")->getColorSpace();
}

// Can be -1 even after the check: the stream data answers that when it has no data organisation.
std::int32_t ImaImageOutputCP::numBands() {
  ensureStatusOK("numBands");
  return getImageStreamData("numBands")->numBands();
}

ImaDataType ImaImageOutputCP::commonPrecision() {
  ensureStatusOK("commonPrecision");
  return getImageStreamData("commonPrecision")->commonPrecision();
}

// Gives 0 x 0 when there is no coordinate space or it lists no resolutions, so test for zero
// before using the numbers.
void ImaImageOutputCP::getMaxAvailableResolution(std::int32_t &width, std::int32_t &height) {
  getImageStreamData("getMaxAvailableResolution")->getMaxAvailableResolution(width, height);
}

// Throws ImaError 127 where getMaxAvailableResolution would give a zero side.
DroskSmartPtr<ImaXyRegion> ImaImageOutputCP::getMaxResRegion() {
  return getImageStreamData("getMaxResRegion")->getMaxResRegion();
}

ImaTileContainer<ImaTileId> *ImaImageOutputCP::getTileContainer() {
  return getImageStreamData("getTileContainer")->getTileContainer();
}

Ima2DImage *ImaImageOutputCP::get2DImage(const DroskSmartPtr<ImaXyRegion> &region) {
  checkStatus("get2DImage");
  return getImageStreamData("get2DImage")->get2DImage(region);
}

// Each form below needs the container of one image per resolution; a
// stream data that holds another kind of container has no images.
#define IMA_IMAGE_OUTPUT_IMAGES(call)                                                           \
  checkStatus("get2DImage");                                                                   \
  ImaVectorTileContainer<ImaTileId> *images = getImageStreamData("get2DImage")->getImageContainer(); \
  return images == nullptr ? nullptr : images->call;

// The macro supplies the entire body, from the status check to the return, so nothing can follow
// it here.
Ima2DImage *ImaImageOutputCP::get2DImage(const ImaXyCoordSpace::Resolution &resolution) {
  IMA_IMAGE_OUTPUT_IMAGES(get2DImage(static_cast<std::int32_t>(resolution.x.samples),
                                     static_cast<std::int32_t>(resolution.y.samples)))
}

Ima2DImage *ImaImageOutputCP::get2DImage(const ImaTileId &id) { IMA_IMAGE_OUTPUT_IMAGES(get2DImage(id)) }

Ima2DImage *ImaImageOutputCP::get2DImage(std::int32_t width, std::int32_t height) {
  IMA_IMAGE_OUTPUT_IMAGES(get2DImage(width, height))
}

Ima2DImage *ImaImageOutputCP::get2DImage() { IMA_IMAGE_OUTPUT_IMAGES(get2DImage()) }

ConstDroskSmartPtr<ImaDataOrg> ImaImageOutputCP::getDataOrg(const DroskSmartPtr<ImaXyRegion> &region) {
  checkStatus("getDataOrg");
  return getImageStreamData("getDataOrg")->getDataOrg(region);
}

// Fills from the largest resolution; false for a bad status or when no largest resolution exists.
bool ImaImageOutputCP::fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer, std::int32_t option) {
  return getImageStreamData("fillRWBuffer")->fillRWBuffer(buffer, option);
}

bool ImaImageOutputCP::fillRWBuffer(const DroskSmartPtr<ImaRectBuffer> &buffer,
                                    const DroskSmartPtr<ImaXyRegion> &region, std::int32_t option) {
  return getImageStreamData("fillRWBuffer")->fillRWBuffer(buffer, region, option);
}

DroskSmartPtr<ImaTile> ImaImageOutputCP::createTile(const ImaTileId &id) {
  return getImageStreamData("createTile")->createTile(id);
}

DroskSmartPtr<ImaTile> ImaImageOutputCP::getTile(const ImaTileId &id) {
  return getImageStreamData("getTile")->getTile(id);
}

DroskSmartPtr<ImaTile> ImaImageOutputCP::findTile(const ImaTileId &id) {
  return getImageStreamData("findTile")->findTile(id);
}

void ImaImageOutputCP::generateDependencies(const DroskSmartPtr<ImaRenderedItem> &item) {
  getImageStreamData("generateDependencies")->generateDependencies(item);
}

// Replaces the tile container even when org is the object already held, so image pointers taken
// from get2DImage earlier are no longer kept alive by the stream data. The other setters below do
// the same.
void ImaImageOutputCP::setDataOrg(const ConstDroskSmartPtr<ImaDataOrg> &org) {
  getImageStreamData("setDataOrg")->setDataOrg(org);
}

void ImaImageOutputCP::setCoordSpace(const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  getImageStreamData("setCoordSpace")->setCoordSpace(space);
}

// Also sets the band count of the data organisation to that of the space; a null space keeps the
// count.
void ImaImageOutputCP::setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space) {
  getImageStreamData("setColorSpace")->setColorSpace(space);
}

void ImaImageOutputCP::setAttributes(bool good, const ConstDroskSmartPtr<ImaXyCoordSpace> &space,
                                     const ConstDroskSmartPtr<ImaColorSpace> &colors,
                                     const ConstDroskSmartPtr<ImaDataOrg> &org) {
  getImageStreamData("setAttributes")->setAttributes(good, space, colors, org);
}
