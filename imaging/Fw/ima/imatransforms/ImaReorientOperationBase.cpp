/*
 * Maps between output and input for operations that turn, mirror or transpose an image. The
 * orientation attribute steers it all: for a transposing code, set-up exchanges the output's axes,
 * and the image lookup and the region mapping exchange width and height back to reach the input.
 */
#include "ImaReorientOperationBase.h"

#include <algorithm>

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaXyCoordSpace.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_reorient_operation_base {

const char *const kImaReorientOperationBaseFile = "ImaReorientOperation";

}  // namespace ima_reorient_operation_base

using ima_reorient_operation_base::kImaReorientOperationBaseFile;

ImaReorientOperationBase::ImaReorientOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                                   ImaReorientOp::Orientation orientation_)
    : ImaOperation("in", "out") {
  orientation = declareAttribute<ImaReorientOp::Orientation>("orientation", orientation_, this);
  if (!input.isNull()) connect(0, input, 0);
}

// The pointer is looked up in this object's own attributes; copying the other's would tie the copy
// to the orientation of its source.
ImaReorientOperationBase::ImaReorientOperationBase(const ImaReorientOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      orientation(findSimpleAttribute<ImaReorientOp::Orientation>(this, "orientation")) {}

ImaReorientOperationBase::~ImaReorientOperationBase() = default;

void ImaReorientOperationBase::prepareMetadataKeys(MetadataKeys &keys) {
  const ptstring<char> orientationKey("ImageContainer.Orientation");
  keys.erase(std::remove(keys.begin(), keys.end(), orientationKey), keys.end());
}

void ImaReorientOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  if (!ImaReorientOp::isTransposing(getOrientation())) return;
  // The axes are exchanged on a clone, which leaves the input's own space as it is. An input of
  // 640 by 480 gives an output of 480 by 640.
  DroskSmartPtr<ImaXyCoordSpace> exchanged(getPrimaryImageInput()->getCoordSpace()->cloneXy());
  exchanged->swapXy();
  getPrimaryImageOutput()->setCoordSpace(exchanged);
}

Ima2DImage *ImaReorientOperationBase::inputImageFor(const ImaTileId &id) {
  if (!ImaReorientOp::isTransposing(getOrientation())) return getMatchingPixelInput(id, 0, -1);
  auto *source = getPrimaryImageInput()->getConnectedImageOutput(true);
  if (source == nullptr)
    throw ImaError(3, "The input of the reorient operation is not connected", kImaReorientOperationBaseFile, __LINE__);
  // Height and width are passed in exchanged order: a tile of the 480 by 640 output asks for the
  // 640 by 480 input image.
  return source->get2DImage(id.height, id.width);
}

DroskSmartPtr<ImaXyRegion> ImaReorientOperationBase::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                             std::int32_t, std::int32_t) {
  if (region.isNull())
    throw ImaError(4, "NULL region passed to a region mapping", kImaReorientOperationBaseFile, __LINE__);
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  auto w = static_cast<std::int32_t>(selected.x.samples), h = static_cast<std::int32_t>(selected.y.samples);
  // From here w and h are the input's size, which mapRect and mapRegionToInput are given: 480 by
  // 640 becomes 640 by 480.
  if (ImaReorientOp::isTransposing(getOrientation())) std::swap(w, h);
  const ImaRect box = ImaReorientOp::mapRect(region->getPixelRect(), true, getOrientation(), w, h).rect;
  return mapRegionToInput(region, getPrimaryImageInput(), w, h, box);
}
