#include "ImaInputRgnSink.h"

#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRenderParmsDesc.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaRenderContext.h"
#include "ImaXySimpleRegion.h"
#include "spaceAtPixels.h"

namespace ima_input_rgn_sink {

const char *const kImaInputRgnSinkFile = "ImaImageSink";

std::string named(const ImaTransform &t) { return std::string(t.className()) + " with label " + t.label; }

// A region without a pixel grid yet is judged by its unit; it gets the grid
// of the largest resolution afterwards.
bool compatible(const ImaXyCoordSpace &output, const ImaXyCoordSpace &region) {
  return region.hasSelectedResolution() ? output.isCompatibleWith(region) : output.getUnit() == region.getUnit();
}

}  // namespace ima_input_rgn_sink

using ima_input_rgn_sink::compatible;
using ima_input_rgn_sink::kImaInputRgnSinkFile;
using ima_input_rgn_sink::named;

ImaInputRgnSink::ImaInputRgnSink() = default;

ImaInputRgnSink::ImaInputRgnSink(const ImaInputRgnSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSink(other) {}

ImaInputRgnSink::~ImaInputRgnSink() = default;

void ImaInputRgnSink::render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &given) {
  const DroskSmartPtr<ImaRenderContext> context =
      given.isNull() ? DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()) : given;
  if (!isStatusGood()) {
    DroskError status;
    getStatusError(status);
    context->addError(status);
    context->allWorkDone();
    throw DroskError(status);
  }
  DroskSmartPtr<ImaDataDesc> own = desc;
  if (own.isNull()) {
    ImaImageOutputCP *output = connectedImageOutput();
    if (output == nullptr) {
      const ImaError error(58, "Input does not appear to be directly or indirectly connected to an ImaImageOutputCP",
                           kImaInputRgnSinkFile, __LINE__);
      context->addError(error);
      context->allWorkDone();
      throw error;
    }
    const DroskSmartPtr<ImaXyRegion> whole = output->getMaxResRegion();
    if (!whole.isNull() && whole->getXyCoordSpace()->getSelectedResolution().x.samples != 0)
      own = DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(whole));
  }
  ImaImageSink::render(own.isNull() ? own : own->clone(), context);
}

void ImaInputRgnSink::prepareRender(const DroskSmartPtr<ImaDataDesc> &desc) {
  if (desc.isNull()) throw ImaError(201, "Null data descriptor in " + named(*this), kImaInputRgnSinkFile, __LINE__);
  auto *parms = dynamic_cast<ImaImageRenderParmsDesc *>(desc.get());
  if (parms == nullptr)
    throw ImaError(2, "Wrong data descriptor type in " + named(*this), kImaInputRgnSinkFile, __LINE__);
  DroskSmartPtr<ImaDataDesc> own = desc;
  if (parms->getRegion().isNull()) {
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = spaceAtLargestResolution(*getInputCoordSpace());
    own = DroskSmartPtr<ImaDataDesc>(
        new ImaImageRenderParmsDesc(DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(space))));
  }
  generateRenderedItems(own, renderedItems);
}

void ImaInputRgnSink::failSetting(const ImaError &error) {
  setStatus(error);
  throw error;
}

void ImaInputRgnSink::setRegionFromDescriptor(const DroskSmartPtr<ImaDataDesc> &desc) {
  auto *parms = dynamic_cast<ImaImageRenderParmsDesc *>(desc.get());
  if (parms == nullptr)
    failSetting(ImaError(2, std::string("Bad ImaImageRenderParmsDesc in ") + className() + "with label " + label,
                         kImaInputRgnSinkFile, __LINE__));
  renderRegion = parms->getRegion();
  ImaImageOutputCP *output = connectedImageOutput();
  if (output == nullptr)
    throw ImaError(67, "Image sink has no input in " + named(*this), kImaInputRgnSinkFile, __LINE__);
  const ConstDroskSmartPtr<ImaXyCoordSpace> outputSpace = output->getCoordSpace();
  if (renderRegion.isNull()) {
    renderRegion = DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(outputSpace));
  } else if (!compatible(*outputSpace, *renderRegion->getXyCoordSpace())) {
    failSetting(ImaError(13, "Incompatible Coordinate spaces.", kImaInputRgnSinkFile, __LINE__));
  }
  const ImaXyCoordSpace::Resolution &selected = renderRegion->getXyCoordSpace()->getSelectedResolution();
  if (selected.x.isArbitrary() || selected.y.isArbitrary()) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    renderRegion->getXyCoordSpace()->getMaxResolution(width, height);
    renderRegion->toPixels(width, height);
  }
}

void ImaInputRgnSink::prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) {
  setRegionFromDescriptor(desc);
  regions.push_back(renderRegion);
  orderedItems = true;
}

void ImaInputRgnSink::createRenderedItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaSmartRenderedItemVector &items) {
  ImaRegionVector regions;
  prepareItems(desc, regions);
  const DroskSmartPtr<ImaSink> self(this);
  for (const DroskSmartPtr<ImaXyRegion> &region : regions)
    items.addItem(DroskSmartPtr<ImaRenderedItem>(new ImaInputRgnSinkRenderedItem(self, region)));
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaInputRgnSink::getInputCoordSpace() {
  requireGoodStatus();
  ImaImageOutputCP *output = connectedImageOutput();
  if (output == nullptr)
    throw ImaError(67, "Image sink has no input in " + named(*this), kImaInputRgnSinkFile, __LINE__);
  return output->getCoordSpace();
}
