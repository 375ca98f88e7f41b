#include "OrvShastaCapability.h"

#include "orvAcquireCapability.h"

namespace orv_shasta_capability {

const char *const kOrvShastaCapabilityFile = "src\\libShasta.orvane\\OrvShastaCapability";

const OrvToneCapabilityRow &shastaRow() { return *orvToneCapability("OrvShastaCapability"); }

}  // namespace orv_shasta_capability

using orv_shasta_capability::kOrvShastaCapabilityFile;
using orv_shasta_capability::shastaRow;

OrvErrorPtr OrvShastaCapability::initialize() { return OrvShastaCapabilityImpl::initialize(); }

OrvErrorPtr OrvShastaCapability::acquire(OrvScenePtr scene, const std::string &name,
                                         DroskSmartPtr<OrvShastaCapability> &capability) {
  return orvAcquireCapability(
      scene.get(), name, capability, {"OrvShastaCapability::acquire", kOrvShastaCapabilityFile, "OrvShastaCapability"},
      [&] { return new (std::nothrow) OrvShastaCapability(scene, name, nullptr); },
      orvToneAcquireForm("OrvShastaCapability"));
}

OrvErrorPtr OrvShastaCapability::selectParams(const OrvSceneContextPtr &context, OrvShastaParams &params) {
  return OrvShastaCapabilityImpl::selectParams(context, params);
}

OrvShastaCapability::OrvShastaCapability(OrvScenePtr scene, const std::string &name, const OrvShastaParams *params)
    : OrvToneCapability(shastaRow(), scene, name, params) {}

OrvShastaCapability::~OrvShastaCapability() = default;

OrvErrorPtr OrvShastaCapability::analyze(OrvScenePtr scene, const OrvImageData *blockAverage,
                                         const OrvImageData *sampled, std::int32_t neutralBalance, std::int32_t black,
                                         std::int32_t noisyBlack, std::int32_t white, std::int32_t fleshValue) {
  return guarded("analyze", [&] {
    return implementation()->analyze(scene, isDiagnosticsEnabled, blockAverage, sampled, neutralBalance, black,
                                     noisyBlack, white, fleshValue);
  });
}

OrvErrorPtr OrvShastaCapability::generateOtherLuts(OrvScenePtr scene) {
  return guarded("generateOtherLuts", [&] { return implementation()->generateOtherLuts(scene); });
}

OrvErrorPtr OrvShastaCapability::getToneLut(std::vector<std::int16_t> &lut) {
  return guarded("getToneLut", [&] { return implementation()->getToneLut(lut); });
}

OrvErrorPtr OrvShastaCapability::setToneLut(const std::vector<std::int16_t> &lut) {
  return guarded("setToneLut", [&] { return implementation()->setToneLut(lut); });
}

OrvErrorPtr OrvShastaCapability::getApplyFlags(bool &filterOn, bool &astOn, bool &ataOn) {
  return guarded("getApplyFlags", [&] { return implementation()->getApplyFlags(filterOn, astOn, ataOn); });
}

OrvErrorPtr OrvShastaCapability::setApplyFlags(bool filterOn, bool astOn, bool ataOn) {
  return guarded("setApplyFlags", [&] { return implementation()->setApplyFlags(filterOn, astOn, ataOn); });
}

OrvErrorPtr OrvShastaCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  return guarded("export", [&] { return implementation()->exportPack(pack); });
}

std::ostream &OrvShastaCapability::print(std::ostream &stream) {
  stream << orvToneBeginLine(row()) << "\n";
  if (implementation() != nullptr) implementation()->print(stream);
  return stream << "#End " << row().facade << "\n";
}
