// The transform's side of dependency generation: which regions of its
// inputs an item of an output needs, the default region mapping, and the
// input images that match an output's tile.
#include <sstream>
#include <string>

#include "Ima2DImage.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTile.h"
#include "ImaTransform.h"
#include "ImaUnits.h"
#include "ImaXySimpleRegion.h"
#include "outputOfRenderedItem.h"
#include "pixelResolutionOf.h"

namespace ima_transform_regions {

const char *const kImaTransformRegionsFile = "ImaTransform";

// A copy of the region in the space, selecting the pixel size the region
// selects, covering all of the space at that size.
DroskSmartPtr<ImaXyRegion> wholeAtSameSize(const DroskSmartPtr<ImaXyRegion> &requested,
                                           const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  if (requested.isNull())
    throw ImaError(4, "NULL region passed to a region mapping", kImaTransformRegionsFile, __LINE__);
  const ImaXyRegion &region = *requested;
  const ImaXyCoordSpace::Resolution &selected = region.getXyCoordSpace()->getSelectedResolution();
  const DroskSmartPtr<ImaXyRegion> copy = region.cloneXy();
  copy->setCoordSpace(space);
  copy->toPixels(selected.x.samples, selected.y.samples);
  copy->setPixelRect(ImaRect(0, 0, static_cast<std::int32_t>(selected.x.samples),
                             static_cast<std::int32_t>(selected.y.samples)));
  return copy;
}

// The image output that feeds the input (aliases followed); the input's
// status error when nothing does.
ImaImageOutputCP *feedingImageOutput(ImaInputConnectionPoint &input) {
  auto *output = input.getConnectedImageOutput(true);
  if (output != nullptr) return output;
  DroskError error;
  throw input.getStatusError(error);
}

// Output o must be an image output and input i (input 0 for -1) an image
// input, with the entry's texts.
ImaImageInputCP &matchingInput(const ImaTransform &transform, std::int32_t o, std::int32_t i, const char *entry) {
  if (dynamic_cast<ImaImageOutputCP *>(transform.getOutputCP(o)) == nullptr)
    throw ImaError(122, std::string("Bad outputCP in ") + entry, kImaTransformRegionsFile, __LINE__);
  const std::int32_t index = i == -1 ? 0 : i;
  ImaImageInputCP *input = nullptr;
  if (index >= 0 && static_cast<std::size_t>(index) < transform.inputCount())
    input = dynamic_cast<ImaImageInputCP *>(transform.getInputCP(index));
  if (input == nullptr) throw ImaError(7, std::string("Bad index in ") + entry, kImaTransformRegionsFile, __LINE__);
  return *input;
}

std::string resolutionList(const ImaXyCoordSpace &space) {
  std::string text;
  for (std::uint32_t k = 0; k < space.numResolutions(); ++k) {
    std::uint32_t w = 0, h = 0;
    space.getResolutionPixels(k, w, h);
    text += " (" + std::to_string(w) + "," + std::to_string(h) + ")";
  }
  return text;
}

}  // namespace ima_transform_regions

void ImaTransform::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                        ImaSmartRenderedItemVector &dependencies) {
  using namespace ima_transform_regions;
  ensureSetUp();
  // Without inputs there is nothing to ask for, whichever output the item
  // belongs to.
  if (inputCount() == 0) return;
  ImaOutputConnectionPoint *itemOutput = outputOfRenderedItem(item.get());
  ImaTransform *producer = itemOutput->owner;
  if (producer == nullptr)
    throw ImaError(108, "output connection point's owner ptr is NULL", kImaTransformRegionsFile, __LINE__);
  const std::int32_t o = producer->findOutputIndex(itemOutput);
  auto *imageOutput = dynamic_cast<ImaImageOutputCP *>(itemOutput);
  for (std::size_t index = 0; index < producer->inputCount(); ++index) {
    const auto i = static_cast<std::int32_t>(index);
    if (!producer->dependsOnInput(o, i)) continue;
    ImaInputConnectionPoint *input = producer->getInputCP(i);
    ImaOutputConnectionPoint *upstream = input->getConnectedOutput(true);
    if (upstream == nullptr) continue;
    const bool imageInput = dynamic_cast<ImaImageInputCP *>(input) != nullptr;
    auto *imageUpstream = dynamic_cast<ImaImageOutputCP *>(upstream);
    if (imageInput && imageUpstream != nullptr) {
      ImaImageStreamData *upstreamData = imageUpstream->getImageStreamData("generateDependencies");
      if (imageOutput == nullptr) {
        // A non-image item needs the whole input at its largest size.
        upstreamData->generateDependencies(imageUpstream->getMaxResRegion(), dependencies);
        continue;
      }
      auto *tile = dynamic_cast<ImaTile *>(item.get());
      if (tile == nullptr)
        throw ImaError(122, "The rendered item for an output image was not a tile", kImaTransformRegionsFile, __LINE__);
      const ConstDroskSmartPtr<ImaXyCoordSpace> space = imageOutput->getCoordSpace();
      const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(space));
      wanted->toPixels(static_cast<std::uint32_t>(tile->id.width), static_cast<std::uint32_t>(tile->id.height));
      wanted->setPixelRect(tile->getRect());
      const DroskSmartPtr<ImaXyRegion> needed = producer->backwardTransformRegion(wanted, o, i);
      if (!needed.isNull()) upstreamData->generateDependencies(needed, dependencies);
      continue;
    }
    // A non-image connection: the stream data generates its own items.
    if (upstream->streamData == nullptr) {
      upstream->isStatusGood();
      if (upstream->streamData == nullptr) upstream->throwNoStreamData("generateDependencies");
    }
    upstream->streamData->generateDependencies(dependencies);
  }
}

DroskSmartPtr<ImaXyRegion> ImaTransform::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                 std::int32_t, std::int32_t inputIndex) {
  auto *input = dynamic_cast<ImaImageInputCP *>(getInputCP(inputIndex));
  if (input == nullptr)
    throw ImaError(54, "Cannot backward transform region for non-image cp",
                   ima_transform_regions::kImaTransformRegionsFile, __LINE__);
  return ima_transform_regions::wholeAtSameSize(region, input->getCoordSpace());
}

DroskSmartPtr<ImaXyRegion> ImaTransform::forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                std::int32_t, std::int32_t outputIndex) {
  auto *output = dynamic_cast<ImaImageOutputCP *>(getOutputCP(outputIndex));
  if (output == nullptr)
    throw ImaError(54, "Cannot backward transform region for non-image cp",
                   ima_transform_regions::kImaTransformRegionsFile, __LINE__);
  return ima_transform_regions::wholeAtSameSize(region, output->getCoordSpace());
}

Ima2DImage *ImaTransform::getMatchingPixelInput(const ImaTileId &id, std::int32_t outputIndex,
                                                std::int32_t inputIndex) {
  using namespace ima_transform_regions;
  ImaImageInputCP &input = matchingInput(*this, outputIndex, inputIndex, "getMatchingPixelInput");
  const ImaXyCoordSpace::Resolution resolution = pixelResolutionOf(*input.getCoordSpace(), id.width, id.height);
  return feedingImageOutput(input)->get2DImage(resolution);
}

Ima2DImage *ImaTransform::getMatchingResolutionInput(const ImaTileId &id, std::int32_t outputIndex,
                                                     std::int32_t inputIndex) {
  using namespace ima_transform_regions;
  ImaImageInputCP &input = matchingInput(*this, outputIndex, inputIndex, "getMatchingResolutionInput");
  const ConstDroskSmartPtr<ImaXyCoordSpace> inputSpace = input.getCoordSpace();
  auto *output = static_cast<ImaImageOutputCP *>(getOutputCP(outputIndex));
  const ConstDroskSmartPtr<ImaXyCoordSpace> outputSpace = output->getCoordSpace();
  ImaXyCoordSpace::Resolution resolution;
  if (outputSpace->getUnit() == IMA_UNIT_PIXEL) {
    std::uint32_t width = 0, height = 0;
    inputSpace->getMaxResolution(width, height);
    if (width == 0 || height == 0)
      throw ImaError(127,
                     "Cannot select an input resolution for an output specified in pixels, because the input "
                     "suppports arbitrary resolution",
                     kImaTransformRegionsFile, __LINE__);
    resolution = pixelResolutionOf(*inputSpace, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  } else {
    const ImaXyCoordSpace::Resolution own = pixelResolutionOf(*outputSpace, id.width, id.height);
    const ImaXyCoordSpace::Resolution rates{ImaResolution(own.x.dotsPerUnit, own.x.unit, 0),
                                            ImaResolution(own.y.dotsPerUnit, own.x.unit, 0)};
    resolution = specifyXY(*inputSpace, rates);
    if (!inputSpace->isResolutionSupported(resolution)) {
      std::ostringstream text;
      text << "Could not find dpu resolution " << static_cast<std::uint32_t>(id.width) << ","
           << static_cast<std::uint32_t>(id.height) << "[" << own.x.dotsPerUnit << "," << own.y.dotsPerUnit
           << "] in input:" << resolutionList(*inputSpace);
      throw ImaError(127, text.str(), kImaTransformRegionsFile, __LINE__);
    }
  }
  return feedingImageOutput(input)->get2DImage(resolution);
}
