/*
 * Sets up and maps regions for operations whose output pixels line up with the same pixels of
 * their inputs. Set-up demands that every input is connected and good, lets ImaOperation describe
 * the outputs, then narrows the primary output to the resolutions all image inputs share. Region
 * mapping relies on that shared grid and carries the pixel rectangle over unchanged.
 */
#include "ImaPointOperation.h"

#include <string>

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaXyRegion.h"

namespace ima_point_operation {

const char *const kImaPointOperationFile = "ImaPointOperation";

}  // namespace ima_point_operation

ImaPointOperation::ImaPointOperation(const char *inputName, const char *outputName)
    : ImaOperation(inputName, outputName) {}

ImaPointOperation::ImaPointOperation(const ImaPointOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaPointOperation::~ImaPointOperation() = default;

void ImaPointOperation::setupTransform() {
  using ima_point_operation::kImaPointOperationFile;
  const std::string self = label + "(" + className() + ")";
  for (std::size_t index = 0; index < inputCount(); ++index) {
    ImaInputConnectionPoint *input = getInputCP(static_cast<std::int32_t>(index));
    const std::string which = "Input " + input->name + "(index " + std::to_string(index) + ") of transform " + self;
    // Tested before the status, so that an unconnected input gets its own message. The first
    // failing input ends the set-up, and outputs are not described.
    if (input->getConnectedOutput(false) == nullptr) {
      setStatus(ImaError(600, which + " is unconnected", kImaPointOperationFile, __LINE__));
      return;
    }
    if (!input->isStatusGood()) {
      DroskError error;
      setStatus(ImaError(600, which + " has bad status: \n" + input->getStatusError(error).getMessage(),
                         kImaPointOperationFile, __LINE__));
      return;
    }
  }
  ImaOperation::setupTransform();
  // The base set-up reports some failures through the status without throwing, so it has to be
  // checked before the primaries are used.
  if (!isStatusGood()) return;
  ImaImageInputCP *primaryIn = getPrimaryImageInput();
  ImaImageOutputCP *primaryOut = getPrimaryImageOutput();
  if (primaryIn == nullptr || primaryOut == nullptr) return;
  // Intersecting alters the space, so it is done on a clone and the primary input keeps all its
  // resolutions.
  const DroskSmartPtr<ImaXyCoordSpace> common(primaryIn->getCoordSpace()->cloneXy());
  for (std::size_t index = 0; index < inputCount(); ++index) {
    auto *input = dynamic_cast<ImaImageInputCP *>(getInputCP(static_cast<std::int32_t>(index)));
    // Inputs that carry no image have no say in the resolutions.
    if (input != nullptr) common->intersectResolutions(input->getCoordSpace().get());
  }
  // Replaces the space the base set-up gave the primary output; other image outputs keep theirs.
  // If, say, one input offers only 512 by 512 and another only 300 by 300, nothing is left and the
  // status turns bad.
  if (common->numResolutions() >= 1)
    primaryOut->setCoordSpace(ConstDroskSmartPtr<ImaXyCoordSpace>(common.get()));
  else
    setStatus(ImaError(600, "There are no common resolutions in transform " + self, kImaPointOperationFile, __LINE__));
}

DroskSmartPtr<ImaXyRegion> ImaPointOperation::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                      std::int32_t, std::int32_t inputIndex) {
  auto *input = dynamic_cast<ImaImageInputCP *>(getInputCP(inputIndex));
  if (input == nullptr)
    throw ImaError(54, "Cannot backward transform region for non-image cp", ima_point_operation::kImaPointOperationFile,
                   __LINE__);
  if (region.isNull())
    throw ImaError(4, "NULL region passed to a region mapping", ima_point_operation::kImaPointOperationFile, __LINE__);
  // The region must have a selected resolution, as its sample counts become the input's pixel
  // grid. A rectangle (10,20)64x64 on a 1000 by 800 grid asks the input for (10,20)64x64 on a 1000
  // by 800 grid, in the input's own space.
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  return mapRegionToInput(region, input, static_cast<std::int32_t>(selected.x.samples),
                          static_cast<std::int32_t>(selected.y.samples), region->getPixelRect());
}
