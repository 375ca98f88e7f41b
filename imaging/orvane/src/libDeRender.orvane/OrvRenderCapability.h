// What the de-render and re-render facades share: installing the side's
// parameter files, `acquire`, the dump and the export of the profile
// operand. `Derived` is the facade, `Impl` its implementation (an
// OrvRenderCapabilityImpl), `Dpi` its parameter-file class.
#pragma once

#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "OrvSceneCapability.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "orvRenderName.h"

// `Derived` is a parameter so that `acquire` can create the concrete facade, which inherits the
// constructor below. The implementation sits behind the base's `impl` pointer, and members that
// need it look at the stored error first and at a null pointer second.
template <class Names, class Derived, class Impl, class Dpi>
class OrvRenderCapability : public OrvSceneCapability {
 public:
  // Every "*.dpi" of <install>\dataPathItems\<folder>, in the folder's
  // sorted order, stored under its key; the first parameter file read makes
  // the side's transform. The first failure ends the scan.
  static OrvErrorPtr initialize() {
    const std::string function = orvRenderName<Names>("Capabilty::initialize");
    return orvGuard({function.c_str(), source(), __LINE__}, [&]() -> OrvErrorPtr {
      if (orvInstallFolder().empty())
        return OrvError::create(8, function.c_str(), "Can't find install directory!", source(), __LINE__);
      // Each file name is appended to this text as it stands, so it must already end in a
      // separator.
      const std::string folder = orvParameterFolder(Names::folder);
      std::vector<std::string> names;
      if (orvListFolder(folder, names) != 0)
        return OrvError::create(8, function.c_str(), "Can't open install directory!", source(), __LINE__);
      for (const std::string &name : names) {
        bool taken = false;
        try {
          const std::size_t dot = name.rfind('.');
          // Only the text after the last dot counts, and its case matters: "a.b.dpi" is taken,
          // while "a.DPI", "a.dpi.bak" and a name without a dot are passed over.
          taken = dot != std::string::npos && name.compare(dot + 1, std::string::npos, "dpi") == 0;
        } catch (...) {
          return OrvError::create(7, function.c_str(), "Error in Standard Template Library.", source(), __LINE__);
        }
        if (!taken) continue;
        // The constructor reports no error itself; a read or transform failure stays in the
        // object's status, which installDpi returns.
        Dpi dpi(folder + name);
        // An empty dpiKey makes installDpi derive the key from the file name: on the de-render
        // side "x-deRender-default.dpi" is stored as "deRender-default.dpi". Files installed
        // before a failure stay in the cache.
        if (OrvErrorPtr error = Impl::installDpi(dpi, dpi.dpiKey, name); error != orvNoError)
          return orvPropagateError(error, Names::initializeContext, source(), __LINE__);
      }
      return orvNoError;
    });
  }

  // A facade created here gets a null profile name, so its implementation looks up the side's
  // default parameter file in the cache.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name, DroskSmartPtr<Derived> &capability) {
    static const std::string function = orvRenderName<Names>("Capability::acquire");
    static const std::string className = orvRenderName<Names>("Capability");
    return orvAcquireSceneCapability(scene, name, capability, {function.c_str(), source(), className.c_str()},
                                     [&] { return new (std::nothrow) Derived(scene, name, nullptr); });
  }

  // Null and empty differ for profileFileName: null falls back on the default cache entry, while
  // an empty string is taken as given and then refused by checkParameters with 105.
  OrvRenderCapability(const OrvScenePtr &scene, const std::string &name, const std::string *profileFileName) {
    const std::string className = orvRenderName<Names>("Capability");
    const std::string function = className + "::" + className;
    const std::string implName = className + "Impl";
    orvConstructFacade(*this, {function.c_str(), source(), implName.c_str()}, OrvFacadeCatch::badAllocThenCatchAll,
                       [&] { return new (std::nothrow) Impl(scene, name, profileFileName); });
  }

  // The implementation's profile file name.
  OrvErrorPtr getProfileFileName(std::string &name) const {
    // On either error the caller's string is left as it was.
    if (getError() != orvNoError) return getError();
    if (body() == nullptr)
      return OrvError::create(1, orvRenderName<Names>("Capability::getProfileFileName").c_str(),
                              "Capability implementation is NULL", source(), __LINE__);
    name = body()->profileFileName;
    return orvNoError;
  }

  // If the profile can't be had, the dump stops at "Error!" and has no closing "#End" line.
  std::ostream &print(std::ostream &stream) override {
    const std::string className = orvRenderName<Names>("Capability");
    stream << "#Begin " << className << "Version = " << "03.01" << "\n";
    std::string profile;
    if (getProfileFileName(profile) != orvNoError) return stream << "Error!\n";
    stream << Names::paramsHeading << "\n profile = " << profile << "\n";
    return stream << "#End " << className << "\n";
  }

  // Constant, whatever the outcome of an analysis.
  bool getCapabilityFlag() override { return false; }

  // An unusable facade returns before the pack is touched; once the implementation is reached, the
  // pack is emptied first and filled only on full success.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override {
    const std::string function = orvRenderName<Names>("Capability::export");
    return orvGuard({function.c_str(), source(), __LINE__}, [&]() -> OrvErrorPtr {
      if (OrvErrorPtr error = usable(function.c_str()); error != orvNoError) return error;
      return body()->exportPack(pack);
    });
  }

 protected:
  // The cast is unchecked, so `impl` must hold an `Impl` or null.
  Impl *body() const { return static_cast<Impl *>(impl); }

  // The stored error comes first, so a failed construction reports its own cause and not just the
  // null pointer.
  OrvErrorPtr usable(const char *function) const {
    if (getError() != orvNoError) return getError();
    if (body() == nullptr) return OrvError::create(1, function, "Capability implementation is NULL", source(), __LINE__);
    return orvNoError;
  }

  // The text is static because the returned pointer must outlive the call.
  static const char *source() {
    static const std::string text = orvRenderSource<Names>("Capability");
    return text.c_str();
  }
};
