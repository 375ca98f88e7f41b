/*
 * Forwards image questions to the stream data of the connected output. setStreamData keeps a
 * second pointer already cast to the image type, so the queries need no cast of their own. Most of
 * them go through checkedStreamData, which throws if there is no good status or no image data; the
 * get2DImage forms test only the pointer.
 */
#include "ImaImageInputCP.h"

#include "ImaAliasCP.h"
#include "ImaColorSpace.h"
#include "ImaDataOrg.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaXyCoordSpace.h"
#include "ImaXyRegion.h"

// ImaConnectionPoint is a virtual base, so the most derived class must construct it, and the name
// is passed to it here as well as to the input base. The caching flag belongs to that base and can
// only be set in the body.
ImaImageInputCP::ImaImageInputCP(const std::string &name_) : ImaConnectionPoint(name_), ImaInputConnectionPoint(name_) {
  caching = imageCachingDefault;
}

// A clone takes over the name alone. It starts unconnected, without stream data and with the
// default caching flag.
ImaImageInputCP *ImaImageInputCP::clone() const { return new ImaImageInputCP(name); }

ImaImageInputCP *ImaImageInputCP::clone(const std::string &newName) const { return new ImaImageInputCP(newName); }

ImaInputConnectionPoint *ImaImageInputCP::createAlias(const std::string &newName) const {
  return new ImaAliasCP<ImaImageInputCP, ImaImageOutputCP>(newName);
}

const std::type_info &ImaImageInputCP::valueType() const { return typeid(ImaImageStreamData); }

void ImaImageInputCP::setStreamData(ImaStreamData *data) {
  ImaInputConnectionPoint::setStreamData(data);
  // The cast gives null both for null data and for data of another kind, so the image pointer can
  // be null while the base has stream data. It must be renewed at each change, or the queries
  // would use the previous object.
  imageStreamData = dynamic_cast<ImaImageStreamData *>(data);
}

// The status comes first, so a bad status is reported with its own error and not as missing stream
// data. The operation name is used only in the message of that second error.
ImaImageStreamData *ImaImageInputCP::checkedStreamData(const char *operation) {
  if (!isStatusGood()) {
    DroskError status;
    throw DroskError(getStatusError(status));
  }
  if (imageStreamData == nullptr) throwNoStreamData(operation);
  return imageStreamData;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaImageInputCP::getCoordSpace() {
  return checkedStreamData("getCoordSpace")->getCoordSpace();
}

ConstDroskSmartPtr<ImaDataOrg> ImaImageInputCP::getDefaultDataOrg() {
  return checkedStreamData("getDefaultDataOrg")->getDefaultDataOrg();
}

ConstDroskSmartPtr<ImaColorSpace> ImaImageInputCP::getColorSpace() {
  return checkedStreamData("getColorSpace")->getColorSpace();
}

// The check runs before the call, so width and height keep their old values when it throws.
void ImaImageInputCP::getMaxAvailableResolution(std::int32_t &width, std::int32_t &height) {
  checkedStreamData("getMaxAvailableResolution")->getMaxAvailableResolution(width, height);
}

DroskSmartPtr<ImaXyRegion> ImaImageInputCP::getMaxResRegion() {
  return checkedStreamData("getMaxResRegion")->getMaxResRegion();
}

std::int32_t ImaImageInputCP::numBands() { return checkedStreamData("numBands")->numBands(); }

ImaDataType ImaImageInputCP::commonPrecision() { return checkedStreamData("commonPrecision")->commonPrecision(); }

// The image forms need only stream data, whatever the input's status.
#define IMA_IMAGE_INPUT_IMAGES(call)                                                       \
  if (imageStreamData == nullptr) throwNoStreamData("get2DImage");                        \
  ImaVectorTileContainer<ImaTileId> *images = imageStreamData->getImageContainer();       \
  return images == nullptr ? nullptr : images->call;

// The macro supplies the whole body, including the return. A stream data without an image
// container gives null and not an error, so callers must test the result.
Ima2DImage *ImaImageInputCP::get2DImage(const ImaTileId &id) { IMA_IMAGE_INPUT_IMAGES(get2DImage(id)) }

Ima2DImage *ImaImageInputCP::get2DImage(std::int32_t width, std::int32_t height) {
  IMA_IMAGE_INPUT_IMAGES(get2DImage(width, height))
}

Ima2DImage *ImaImageInputCP::get2DImage() { IMA_IMAGE_INPUT_IMAGES(get2DImage()) }

ConstDroskSmartPtr<ImaDataOrg> ImaImageInputCP::getDataOrg(const DroskSmartPtr<ImaXyRegion> &region) {
  return checkedStreamData("getDataOrg")->getDataOrg(region);
}
