// The defect kernel of one settings record S and defect type N: the
// regions to detect, each with its own settings, in the order they were
// added.
#pragma once

#include <cstdint>
#include <vector>

#include "DRstatus.h"
#include "ImaDROp.h"
#include "ImaDRsettingsTraits.h"
#include "ImaError.h"
#include "ImaRect.h"

template <class S, std::int32_t N>
class ImaDROpT : public ImaDROp {
 public:
  struct Region {
    ImaRect rect;
    S settings;
  };

  using ImaDROp::ImaDROp;

  void addRegion(const ImaRect &rect, const S &settings) {
    regions.push_back(Region{rect, settings});
    detected.store(false, std::memory_order_release);
  }
  const std::vector<Region> &getRegions() const { return regions; }

  void genRect(ImaRectBuffer &buffer, int) override { fix(N, regionCount(), buffer); }

  // The detection on the whole input image (or the source's list), shared
  // with the copy returned.
  ImaDRparamsList runDetection() {
    DroskSmartPtr<ImaRectBuffer> whole;
    if (!detected.load(std::memory_order_acquire) && paramsSource.isNull()) {
      const ImaRect r = image->imageRect();
      whole = image->getData(ImaRect(0, 0, r.width, r.height), true);
    }
    detect(N, regionCount(), whole.get());
    return params;
  }

 protected:
  // The engine's status is of no interest to most defect types.
  virtual void tune(DRcontext *context, const S &settings) { ImaDRsettingsTraits<S>::tune(context, settings); }

  bool setRegion(std::int32_t i) override {
    const Region &region = regions[static_cast<std::size_t>(i)];
    if (region.rect.width <= 0 || region.rect.height <= 0) return false;
    DRcontext *context = &params.contexts[static_cast<std::size_t>(i)]->context;
    const std::int32_t status = DRsetRegion(context, region.rect.x, region.rect.y,
                                            region.rect.x + region.rect.width - 1,
                                            region.rect.y + region.rect.height - 1);
    if (status == kDRlineRegion) return false;
    if (status != kDRok) throw ImaError(3, "error in DRsetRegion", "ImaDROpT", __LINE__);
    tune(context, region.settings);
    return true;
  }

  std::int32_t regionCount() const { return static_cast<std::int32_t>(regions.size()); }

  std::vector<Region> regions;
};
