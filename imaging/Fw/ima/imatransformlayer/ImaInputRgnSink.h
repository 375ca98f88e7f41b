// An image sink that renders a region of its input: the render descriptor
// names the region (or none: the whole input at its largest resolution),
// and prepareItems cuts it into the items the engine computes.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaError.h"
#include "ImaImageSink.h"
#include "ImaXyRegion.h"

class ImaInputRgnSink : public ImaImageSink {
 public:
  ImaInputRgnSink();
  // The copy has no render region until its first render.
  ImaInputRgnSink(const ImaInputRgnSink &other);
  ~ImaInputRgnSink() override;

  void render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &context) override;
  void prepareRender(const DroskSmartPtr<ImaDataDesc> &desc) override;
  void createRenderedItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaSmartRenderedItemVector &items) override;
  ConstDroskSmartPtr<ImaXyCoordSpace> getInputCoordSpace() override;
  // One region per item, in item order; by default the render region as
  // the only item, written in order.
  virtual void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions);

  // Sets renderRegion from the descriptor: its region, or the whole input,
  // with a pixel resolution selected. Failures become the status too.
  void setRegionFromDescriptor(const DroskSmartPtr<ImaDataDesc> &desc);

  DroskSmartPtr<ImaXyRegion> renderRegion;

 private:
  [[noreturn]] void failSetting(const ImaError &error);
};
