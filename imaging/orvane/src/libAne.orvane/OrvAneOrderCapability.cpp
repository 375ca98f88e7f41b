/*
 * Forwards per-order noise estimation to an implementation object and decides when its results may
 * be read. Construction builds the implementation from the order. An analysis must then succeed
 * before results are handed out, and a flag shared by the methods records that. Analysis and
 * result look-up first check that the object holds no error and has an implementation, and both
 * run inside a guard that turns exceptions into returned errors.
 */
#include "OrvAneOrderCapability.h"

#include <new>

#include "OrvAneOrderCapabilityImpl.h"
#include "orvAcquireStrict.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"
#include "orvPropagateError.h"

namespace orv_ane_order_capability {

const char *const kOrvAneOrderCapabilityFile = "src\\libAne.orvane\\OrvAneOrderCapability";

}  // namespace orv_ane_order_capability

using orv_ane_order_capability::kOrvAneOrderCapabilityFile;

OrvErrorPtr OrvAneOrderCapability::acquire(const OrvOrderPtr &order, const std::string &name,
                                           DroskSmartPtr<OrvAneOrderCapability> &capability) {
  return orvAcquireStrict(order.get(), name, capability,
                          {"OrvAneOrderCapability::acquire", kOrvAneOrderCapabilityFile, "OrvAneOrderCapability"}, true,
                          [&] { return new (std::nothrow) OrvAneOrderCapability(order); });
}

OrvAneOrderCapability::OrvAneOrderCapability(const OrvOrderPtr &order) {
  orvConstructFacade(*this,
                     {"OrvAneOrderCapability::OrvAneOrderCapability", kOrvAneOrderCapabilityFile,
                      "OrvAneOrderCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&]() -> OrvAneOrderCapabilityImpl * {
                       // Memory running out inside the implementation counts
                       // as not making it.
                       try {
                         // The nothrow form covers only the allocation of the object itself. Its
                         // constructor may still throw bad_alloc, for instance while members are
                         // being made, which is why the handler below is needed too.
                         return new (std::nothrow) OrvAneOrderCapabilityImpl(order);
                       } catch (const std::bad_alloc &) {
                         return nullptr;
                       }
                     });
}

OrvAneOrderCapability::~OrvAneOrderCapability() = default;

OrvAneOrderCapabilityImpl *OrvAneOrderCapability::body() const {
  // The cast is unchecked: it relies on impl holding what the constructor's factory made, or null.
  return static_cast<OrvAneOrderCapabilityImpl *>(impl);
}

OrvErrorPtr OrvAneOrderCapability::usable(const char *function) const {
  // The stored error is tested first, so a failed construction reports its own cause rather than
  // the general message about a null implementation. Callers must pass this check before they
  // dereference body().
  if (OrvErrorPtr status = getError(); status != orvNoError) return status;
  if (body() == nullptr)
    return OrvError::create(8, function, "AneOrder Capability implementation is NULL", kOrvAneOrderCapabilityFile,
                            __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvAneOrderCapability::analyze(const OrvOrderPtr &order) {
  const char *const function = "OrvAneOrderCapability::analyze";
  // An exception leaves the analysed flag as it was.
  return orvGuard({function, kOrvAneOrderCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    const OrvErrorPtr result = body()->analyze(order);
    // A failed run clears the flag as well, so results of an earlier successful run can no longer
    // be fetched. The early return above does not reach this line and leaves the flag alone.
    isAnalysisComplete = result == orvNoError;
    return orvPropagateError(result, function, kOrvAneOrderCapabilityFile, __LINE__);
  });
}

OrvErrorPtr OrvAneOrderCapability::getResults(OrvNoiseTablePtr &table) {
  const char *const function = "OrvAneOrderCapability::getResults";
  return orvGuard({function, kOrvAneOrderCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
    if (!isAnalysisComplete)
      return OrvError::create(1, function, "Analysis not successfully completed.", kOrvAneOrderCapabilityFile,
                              __LINE__);
    return body()->getResults(table);
  });
}

OrvErrorPtr OrvAneOrderCapability::invalidateAnalysis() {
  // Only the flag is cleared. The implementation keeps its estimate and cached table, which stay
  // out of reach here until another analysis succeeds.
  isAnalysisComplete = false;
  return orvNoError;
}

std::ostream &OrvAneOrderCapability::print(std::ostream &stream) {
  return orvPrintImplementationDump(stream, {"OrvAneOrderCapability", "04.01"}, [&](std::ostream &out) {
    // There is no usable() check, so a capability that holds an error can still be dumped for
    // diagnosis.
    if (body() != nullptr) body()->print(out);
  });
}
