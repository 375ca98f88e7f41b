/*
 * Gives the engine a scene capability that passes the work on to an OrvAneCapabilityImpl. The
 * constructor makes that object, and collectData and print reach it through body(). An error kept
 * from construction stops collectData before any image is looked at, whereas exportPack does not
 * need the implementation at all.
 */
#include "OrvAneCapability.h"

#include <new>

#include "OrvAneCapabilityImpl.h"
#include "orvAcquireStrict.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"
#include "orvPropagateError.h"

namespace orv_ane_capability {

const char *const kOrvAneCapabilityFile = "src\\libAne.orvane\\OrvAneCapability";

}  // namespace orv_ane_capability

using orv_ane_capability::kOrvAneCapabilityFile;

OrvErrorPtr OrvAneCapability::initialize() {
  return orvGuard({"OrvAneCapability::initialize", kOrvAneCapabilityFile, __LINE__},
                  [] { return OrvAneCapabilityImpl::initialize(); });
}

OrvErrorPtr OrvAneCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvAneCapability> &capability) {
  // The non-throwing new yields null when memory runs out, so the helper gets a null pointer and
  // not an exception from the allocation itself.
  return orvAcquireStrict(scene.get(), name, capability,
                          {"OrvAneCapability::acquire", kOrvAneCapabilityFile, "OrvAneCapability"}, true,
                          [&] { return new (std::nothrow) OrvAneCapability(scene); });
}

OrvAneCapability::OrvAneCapability(const OrvScenePtr &scene) {
  orvConstructFacade(*this, {"OrvAneCapability::OrvAneCapability", kOrvAneCapabilityFile, "OrvAneCapabilityImpl"},
                     OrvFacadeCatch::guarded, [&] { return new (std::nothrow) OrvAneCapabilityImpl(scene); });
}

OrvAneCapability::~OrvAneCapability() = default;

// The cast is unchecked: impl must hold the type that the constructor's factory makes. A null impl
// stays null, which is why callers test the result.
OrvAneCapabilityImpl *OrvAneCapability::body() const { return static_cast<OrvAneCapabilityImpl *>(impl); }

OrvErrorPtr OrvAneCapability::collectData(OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &portfolio) {
  const char *const function = "OrvAneCapability::collectData";
  return orvGuard({function, kOrvAneCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The stored status comes before the null test so that a failed construction is reported with
    // its own cause and not as a missing implementation.
    if (OrvErrorPtr status = getError(); status != orvNoError) return status;
    if (body() == nullptr)
      return OrvError::create(8, function, "Ane Capability implementation is NULL", kOrvAneCapabilityFile, __LINE__);
    return orvPropagateError(body()->collectData(images, portfolio), function, kOrvAneCapabilityFile, __LINE__);
  });
}

OrvErrorPtr OrvAneCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return orvGuard({"OrvAneCapability::export", kOrvAneCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Whatever pack the caller passed in is replaced by a new one.
    pack = OrvCapabilityParameterPackPtr(new OrvCapabilityParameterPack("ane"));
    return orvNoError;
  });
}

std::ostream &OrvAneCapability::print(std::ostream &stream) {
  return orvPrintImplementationDump(stream, {"OrvAneCapability", "04.01"}, [&](std::ostream &out) {
    // With no implementation the dump is just its frame.
    if (body() != nullptr) body()->print(out);
  });
}
