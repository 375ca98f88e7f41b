// The noise filtering (coring) facade, over its implementation class:
// installs the one parameter file of dataPathItems\noiseFiltering, is
// declared per scene (the digital-camera path calls it "noiseFilter") and
// exports the "noiseFiltering" pack. A template so that the facade's
// forwarding is checked against a double of the implementation;
// OrvNoiseFilteringCapability is the one the engine uses.
//
// Impl: static initialize(); a constructor (scene, record or null);
// exportPack; getParams. Params prints with <<.
#pragma once

#include <new>
#include <ostream>
#include <string>

#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvNoError.h"

namespace orv_noise_filtering_capability_t {

inline const char *const kOrvNoiseFilteringCapabilityFile =
    "src\\libNoiseFiltering.orvane\\OrvNoiseFilteringCapability";

}  // namespace orv_noise_filtering_capability_t

template <class Impl, class Params>
class OrvNoiseFilteringCapabilityT : public OrvSceneCapability {
 public:
  // The implementation installs its file itself.
  static OrvErrorPtr initialize() { return Impl::initialize(); }

  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvNoiseFilteringCapabilityT> &capability) {
    return orvAcquireCapability(scene.get(), name, capability,
                                {"OrvNoiseFilteringCapability::acquire", file(), "OrvNoiseFilteringCapability"},
                                [&] { return new (std::nothrow) OrvNoiseFilteringCapabilityT(scene, name); });
  }

  // With a record the implementation takes it, else the installed file's.
  OrvNoiseFilteringCapabilityT(const OrvScenePtr &scene, const std::string &, const Params *params = nullptr) {
    orvConstructFacade(*this,
                       {"OrvNoiseFilteringCapability::OrvNoiseFilteringCapability", file(),
                        "OrvNoiseFilteringCapabilityImpl"},
                       OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) Impl(scene, params); });
  }

  // The implementation's result as it is.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override {
    if (OrvErrorPtr error = usable("OrvNoiseFilteringCapability::export"); error != orvNoError) return error;
    return body()->exportPack(pack);
  }

  OrvErrorPtr getParams(Params &params) const {
    if (OrvErrorPtr error = usable("OrvNoiseFilteringCapability::getParams"); error != orvNoError) return error;
    return body()->getParams(params);
  }

  // "#Begin OrvNoiseFilteringCapability Version = 01.01", the record,
  // "#End OrvNoiseFilteringCapability".
  std::ostream &print(std::ostream &stream) override {
    stream << "#Begin OrvNoiseFilteringCapability Version = 01.01\n";
    Params params;
    if (getParams(params) != orvNoError) return stream << "Error!\n";
    return stream << params << "\n#End OrvNoiseFilteringCapability\n";
  }

  bool getCapabilityFlag() override { return false; }

 private:
  static const char *file() { return orv_noise_filtering_capability_t::kOrvNoiseFilteringCapabilityFile; }
  Impl *body() const { return static_cast<Impl *>(impl); }
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable(const char *function) const {
    if (OrvErrorPtr status = getError(); status != orvNoError) return status;
    if (body() == nullptr)
      return OrvError::create(1, function, "NoiseFiltering Capability implementation is NULL", file(), __LINE__);
    return orvNoError;
  }
};
