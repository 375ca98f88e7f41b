// The facade of a point-adjustment capability: forwards installation, the
// record and the export to its implementation (`Impl`); `Derived` is the
// facade class itself.
#pragma once

#include <new>
#include <ostream>
#include <string>

#include "OrvSceneCapability.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvNoError.h"
#include "orvPointAdjustName.h"
#include "orvPrintPointAdjust.h"

// Derived must be constructible from a scene, a name and a null record, because acquire builds it
// that way. Impl supplies the static initialize, and its getParams and exportPack do the real
// work.
template <class Member, class Derived, class Impl>
class OrvPointAdjustCapability : public OrvSceneCapability {
 public:
  using Params = typename Member::Params;

  static OrvErrorPtr initialize() { return Impl::initialize(); }

  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name, DroskSmartPtr<Derived> &capability) {
    // Static, so the names are built once per instantiation and the character pointers passed
    // below stay valid after the call.
    static const std::string function = orvPointAdjustName<Member>("Capability::acquire");
    static const std::string className = orvPointAdjustName<Member>("Capability");
    return orvAcquireSceneCapability(scene, name, capability, {function.c_str(), source(), className.c_str()},
                                     [&] { return new (std::nothrow) Derived(scene, name, nullptr); });
  }

  // A null record is allowed here and goes to Impl unchanged; acquire passes one.
  OrvPointAdjustCapability(const OrvScenePtr &scene, const std::string &name, const Params *record) {
    const std::string className = orvPointAdjustName<Member>("Capability");
    const std::string function = className + "::" + className;
    const std::string implName = className + "Impl";
    orvConstructFacade(*this, {function.c_str(), source(), implName.c_str()}, OrvFacadeCatch::catchAll,
                       [&] { return new (std::nothrow) Impl(scene, name, record); });
  }

  // The facade's own status comes first, so a failed construction is answered with its original
  // error and not as a missing implementation.
  OrvErrorPtr getParams(Params &record) const {
    if (getError() != orvNoError) return getError();
    if (impl == nullptr)
      return OrvError::create(1, orvPointAdjustName<Member>("Capability::getParams").c_str(),
                              "Capability implementation is NULL", source(), __LINE__);
    // The downcast relies on impl being the Impl made in the constructor; storing another type
    // there would break it.
    return static_cast<const Impl *>(impl)->getParams(record);
  }

  std::ostream &print(std::ostream &stream) override {
    const std::string className = orvPointAdjustName<Member>("Capability");
    stream << "#Begin " << className << " Version = 01.01\n";
    Params record;
    // The "#Begin" line is already written by now, so a failed record prints "Error!" after it and
    // no "#End" line follows.
    if (getParams(record) != orvNoError) return stream << "Error!\n";
    orvPrintPointAdjustParams(stream, orvPointAdjustName<Member>("Params:").c_str(), record);
    return stream << "#End " << className << "\n";
  }

  bool getCapabilityFlag() override { return false; }

  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override {
    if (getError() != orvNoError) return getError();
    if (impl == nullptr)
      return OrvError::create(1, orvPointAdjustName<Member>("Capability::export").c_str(),
                              "Capability implementation is NULL", source(), __LINE__);
    // Same order of checks and same downcast as in getParams.
    return static_cast<Impl *>(impl)->exportPack(pack);
  }

 private:
  static const char *source() {
    // Static because the returned pointer refers to this string's own buffer.
    static const std::string text = orvPointAdjustSource<Member>("Capability");
    return text.c_str();
  }
};
