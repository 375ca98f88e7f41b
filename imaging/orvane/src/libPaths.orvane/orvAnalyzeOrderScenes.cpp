#include "orvAnalyzeOrderScenes.h"

#include "orvNoError.h"
#include "orvPropagateError.h"

OrvErrorPtr orvAnalyzeOrderScenes(OrvProcessingPath &path, const DroskSmartPtr<OrvOrder> &order,
                                  const OrvGuardSite &site, bool addsContext) {
  return orvGuard(site, [&]() -> OrvErrorPtr {
    // Without an order there is nothing to walk; saying so beats touching
    // a null handle.
    if (order.isNull()) return OrvError::create(1, site.function, "No order to analyze.", site.file, site.line);
    for (auto scene = order->beginScenes(); scene != order->endScenes(); ++scene) {
      const OrvErrorPtr result = path.analyzeScene(*scene);
      if (result == orvNoError) continue;
      return addsContext ? orvPropagateError(result, site.function, site.file, site.line) : result;
    }
    return orvNoError;
  });
}
