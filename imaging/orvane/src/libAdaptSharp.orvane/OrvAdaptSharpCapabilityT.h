// The adaptive sharpening facade, over its implementation class: installs
// the files of dataPathItems\adaptSharp, is declared per scene (the
// colour-negative paths call it "adaptSharp"), analyses the scene's noise
// table and exports the "adaptSharp" pack. A template so that the facade's
// forwarding is checked against a double of the implementation;
// OrvAdaptSharpCapability is the one the engine uses.
//
// Impl: static initialize(folder); a constructor (scene, record or null);
// analyze(scene, noise table, shifts, neutral table, useToneDiffDelta);
// exportPack; getParams; getResults. Params and Results print with <<.
#pragma once

#include <cstdint>
#include <new>
#include <ostream>
#include <string>

#include "OrvNoiseTable.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvInstallMappedFolder.h"
#include "orvNoError.h"

namespace orv_adapt_sharp_capability_t {

inline const char *const kOrvAdaptSharpCapabilityFile = "src\\libAdaptSharp.orvane\\OrvAdaptSharpCapability";

}  // namespace orv_adapt_sharp_capability_t

template <class Impl, class Params, class Results>
class OrvAdaptSharpCapabilityT : public OrvSceneCapability {
 public:
  // 8 "Can't find install directory!" without an install folder; the
  // installation's own errors otherwise.
  static OrvErrorPtr initialize() {
    return orvInstallMappedFolder<Impl>("adaptSharp", {"OrvAdaptSharpCapability::initialize", file()});
  }

  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvAdaptSharpCapabilityT> &capability) {
    OrvAcquireForm form;
    form.guarded = true;
    return orvAcquireCapability(
        scene.get(), name, capability, {"OrvAdaptSharpCapability::acquire", file(), "OrvAdaptSharpCapability"},
        [&] { return new (std::nothrow) OrvAdaptSharpCapabilityT(scene, name); }, form);
  }

  // With a record the implementation starts from it, else from the file
  // that the scene's mapping selects.
  OrvAdaptSharpCapabilityT(const OrvScenePtr &scene, const std::string &, const Params *params = nullptr) {
    orvConstructFacade(*this,
                       {"OrvAdaptSharpCapability::OrvAdaptSharpCapability", file(), "OrvAdaptSharpCapabilityImpl"},
                       OrvFacadeCatch::guarded, [&] { return new (std::nothrow) Impl(scene, params); });
  }

  // The four values are the colour-negative path's: the scene's noise
  // table, the balance's three code shifts, the tone table (or null) and
  // whether that tone scale is aggressive. They reach the implementation
  // as they came; the last one decides whether the file's slope
  // half-width widens the neutral table, since a steep tone scale spreads
  // the noise over more codes. Sets the analysed flag to whether it
  // succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable, const std::int16_t aShift[3],
                      const std::int16_t *paNeutralLut, bool aggressive) {
    const char *const function = "OrvAdaptSharpCapability::analyze";
    const OrvErrorPtr result = orvGuard({function, file(), __LINE__}, [&]() -> OrvErrorPtr {
      if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
      return body()->analyze(scene, noiseTable, aShift, paNeutralLut, aggressive);
    });
    isAnalysisComplete = result == orvNoError;
    return result;
  }

  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override {
    const char *const function = "OrvAdaptSharpCapability::export";
    return orvGuard({function, file(), __LINE__}, [&]() -> OrvErrorPtr {
      if (OrvErrorPtr error = usable(function); error != orvNoError) return error;
      return body()->exportPack(pack);
    });
  }

  OrvErrorPtr getParams(Params &params) const {
    if (OrvErrorPtr error = usable("OrvAdaptSharpCapability::getParams"); error != orvNoError) return error;
    return body()->getParams(params);
  }
  OrvErrorPtr getResults(Results &results) const {
    if (OrvErrorPtr error = usable("OrvAdaptSharpCapability::getResults"); error != orvNoError) return error;
    return body()->getResults(results);
  }

  // "#Begin OrvAdaptSharpCapability: Version = 03.60", the record and the
  // results, and "#End  OrvAdaptSharpCapability" with no line end after it.
  std::ostream &print(std::ostream &stream) override {
    stream << "#Begin " << "OrvAdaptSharpCapability: " << "Version = " << "03.60" << "\n";
    Params params;
    if (getParams(params) != orvNoError) return stream << "Error!\n";
    stream << params << "\n";
    Results results{};
    if (getResults(results) != orvNoError) return stream << "Error!\n";
    stream << results << "\n";
    return stream << "#End " << " OrvAdaptSharpCapability";
  }

  bool getCapabilityFlag() override { return false; }

 private:
  static const char *file() { return orv_adapt_sharp_capability_t::kOrvAdaptSharpCapabilityFile; }
  Impl *body() const { return static_cast<Impl *>(impl); }
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable(const char *function) const {
    if (OrvErrorPtr status = getError(); status != orvNoError) return status;
    if (body() == nullptr)
      return OrvError::create(1, function, "AdaptSharp Capability implementation is NULL", file(), __LINE__);
    return orvNoError;
  }
};
