#include "OrvAneOrderCapability.h"

#include <new>

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "OrvAneOrderCapabilityImpl.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"

namespace orv_ane_order_capability {

const char *const kOrvAneOrderCapabilityFile = "src\\libAne.orvane\\OrvAneOrderCapability";

// Two scenes' paths may acquire the order's capability at once.
DroskProcessWide<DroskMutex> acquireLock;

}  // namespace orv_ane_order_capability

using orv_ane_order_capability::kOrvAneOrderCapabilityFile;

OrvErrorPtr OrvAneOrderCapability::acquire(const OrvOrderPtr &order, const std::string &name,
                                           DroskSmartPtr<OrvAneOrderCapability> &capability) {
  DroskMutexLock held(&orv_ane_order_capability::acquireLock.get());
  return orvAcquireCapability(order.get(), name, capability,
                              {"OrvAneOrderCapability::acquire", kOrvAneOrderCapabilityFile, "OrvAneOrderCapability"},
                              [&] { return new (std::nothrow) OrvAneOrderCapability(order); });
}

OrvAneOrderCapability::OrvAneOrderCapability(const OrvOrderPtr &order) {
  orvConstructFacade(*this,
                     {"OrvAneOrderCapability::OrvAneOrderCapability", kOrvAneOrderCapabilityFile,
                      "OrvAneOrderCapabilityImpl"},
                     OrvFacadeCatch::guarded, [&] { return new (std::nothrow) OrvAneOrderCapabilityImpl(order); });
}

OrvAneOrderCapability::~OrvAneOrderCapability() = default;

OrvAneOrderCapabilityImpl *OrvAneOrderCapability::body() const {
  return static_cast<OrvAneOrderCapabilityImpl *>(impl);
}

OrvErrorPtr OrvAneOrderCapability::usable(const char *function) const {
  if (OrvErrorPtr status = getError(); status != orvNoError) return status;
  if (body() == nullptr)
    return OrvError::create(8, function, "AneOrder Capability implementation is NULL", kOrvAneOrderCapabilityFile,
                            __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvAneOrderCapability::analyze(const OrvOrderPtr &order) {
  const char *const function = "OrvAneOrderCapability::analyze";
  const OrvErrorPtr result = orvGuard({function, kOrvAneOrderCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    return body()->analyze(order);
  });
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvAneOrderCapability::getResults(OrvNoiseTablePtr &table) {
  const char *const function = "OrvAneOrderCapability::getResults";
  return orvGuard({function, kOrvAneOrderCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    if (!isAnalysisComplete)
      return OrvError::create(101, function, "Analysis not successfully completed.", kOrvAneOrderCapabilityFile,
                              __LINE__);
    return body()->getResults(table);
  });
}

OrvErrorPtr OrvAneOrderCapability::invalidateAnalysis() {
  isAnalysisComplete = false;
  return orvNoError;
}

std::ostream &OrvAneOrderCapability::print(std::ostream &stream) {
  return orvPrintStatusDump(stream, {"OrvAneOrderCapability", "01.00"}, "AneOrder", *this,
                            [&](std::ostream &out) { body()->print(out); });
}
