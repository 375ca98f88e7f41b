/*
 * Puts the contrast normalisation behind the interface of a scene capability and leaves the work
 * to the implementation object in impl. A capability is reached through acquire, whose factory
 * builds the facade, which in turn builds the implementation with the settings of the scene. Every
 * later call first asks usable(), so a facade whose construction failed answers with its stored
 * error and does not touch the implementation. Results exist only after analyze has succeeded.
 */
#include "OrvCnaCapability.h"

#include <new>

#include "OrvCnaDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"

namespace orv_cna_capability {

const char *const kOrvCnaCapabilityFile = "src\\libCna.orvane\\OrvCnaCapability";

}  // namespace orv_cna_capability

using orv_cna_capability::kOrvCnaCapabilityFile;

OrvErrorPtr OrvCnaCapability::initialize() {
  return orvInstallPlainFolder<OrvCnaDPI>(
      "cna", "cna", {"OrvCnaCapabilty::initialize", kOrvCnaCapabilityFile, "Can't find install directory!"});
}

OrvErrorPtr OrvCnaCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvCnaCapability> &capability) {
  return orvAcquireSceneCapability(scene, name, capability,
                                   {"OrvCnaCapability::acquire", kOrvCnaCapabilityFile, "OrvCnaCapability"},
                                   [&] { return new (std::nothrow) OrvCnaCapability(scene, name); });
}

OrvCnaCapability::OrvCnaCapability(const OrvScenePtr &scene, const std::string &name) {
  orvConstructFacade(*this, {"OrvCnaCapability::OrvCnaCapability", kOrvCnaCapabilityFile, "OrvCnaCapabilityImpl"},
                     OrvFacadeCatch::badAllocThenCatchAll, [&] {
                       // The null record makes the implementation look up its settings through the
                       // scene.
                       auto *made = new (std::nothrow) OrvCnaCapabilityImpl(scene, name, nullptr);
                       return made;
                     });
}

OrvCnaCapability::~OrvCnaCapability() = default;

// The stored status goes first, so that the cause of a failed construction is reported and not
// just the missing implementation that may follow from it.
OrvErrorPtr OrvCnaCapability::usable() const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, "OrvCnaCapability::analyze", "CNA Capability implementation is NULL",
                            kOrvCnaCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvCnaCapability::analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  OrvErrorPtr result = usable();
  // The facade passes itself along because the implementation reads its diagnostics flag to decide
  // whether to keep the work arrays.
  if (result == orvNoError) result = body()->analyze(scene, this, image);
  // Set on failure too, so a failed run clears the flag left by an earlier good one.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvCnaCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  if (OrvErrorPtr error = usable(); error != orvNoError) return error;
  return body()->exportPack(pack);
}

OrvErrorPtr OrvCnaCapability::getParams(OrvCnaParams &record) {
  if (OrvErrorPtr error = usable(); error != orvNoError) return error;
  return body()->getParams(record);
}

OrvErrorPtr OrvCnaCapability::getResults(OrvCnaResults &record) {
  if (OrvErrorPtr error = usable(); error != orvNoError) return error;
  return body()->getResults(record);
}

std::ostream &OrvCnaCapability::print(std::ostream &stream) {
  stream << "#Begin OrvCnaCapability Version = 01.06\n";
  OrvCnaParams record = OrvCnaParams::cleared();
  // An error ends the print here, without the closing "#End" line, so a reader of the text cannot
  // count on finding it.
  if (getParams(record) != orvNoError) return stream << "Error!\n";
  OrvCnaDPI(record).print(stream) << "\n";
  OrvCnaResults results = OrvCnaResults::fresh();
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  // The results do not carry the length of their tables, so histSize from the parameters goes
  // along.
  OrvCnaCapabilityImpl::printResults(stream, results, record.histSize) << "\n";
  return stream << "#End OrvCnaCapability\n";
}
