/*
 * Gives a scene its dynamic-range adjustment by passing each request to an implementation object
 * that holds the parameters and results. The constructor makes that object and links it back to
 * the facade, whose flags it reads and writes when tags are stored or loaded. Requests first go
 * through one check, which returns the facade's own error status or an error for a missing
 * implementation. The two analysis calls record their success in a flag on the facade; export and
 * the results are useful only after one of them has succeeded.
 */
#include "OrvDraCapability.h"

#include <new>

#include "OrvDraDPI.h"
#include "orvAcquireSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvInstallPlainFolder.h"
#include "orvNoError.h"

namespace orv_dra_capability {

const char *const kOrvDraCapabilityFile = "src\\libDra.orvane\\OrvDraCapability";

}  // namespace orv_dra_capability

using orv_dra_capability::kOrvDraCapabilityFile;

OrvErrorPtr OrvDraCapability::initialize() {
  return orvInstallPlainFolder<OrvDraDPI>(
      "dra", "dra", {"OrvDraCapabilty::initialize", kOrvDraCapabilityFile, "Can't find install directory!"});
}

OrvErrorPtr OrvDraCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvDraCapability> &capability) {
  // The callback uses nothrow new, so a failed allocation hands a null pointer to the helper
  // instead of throwing through it.
  return orvAcquireSceneCapability(scene, name, capability,
                                   {"OrvDraCapability::acquire", kOrvDraCapabilityFile, "OrvDraCapability"},
                                   [&] { return new (std::nothrow) OrvDraCapability(scene, name); });
}

OrvDraCapability::OrvDraCapability(const OrvScenePtr &scene, const std::string &name) {
  orvConstructFacade(*this, {"OrvDraCapability::OrvDraCapability", kOrvDraCapabilityFile, "OrvDraCapabilityImpl"},
                     OrvFacadeCatch::badAllocThenCatchAll, [&] {
                       // The null record makes the implementation read its parameters from the
                       // scene.
                       auto *made = new (std::nothrow) OrvDraCapabilityImpl(scene, name, nullptr);
                       // Through this pointer writeTags and extractTags reach the facade's three
                       // flags. It doesn't own the facade and is valid only while the facade
                       // lives.
                       if (made != nullptr) made->tagHeader = this;
                       return made;
                     });
}

OrvDraCapability::~OrvDraCapability() = default;

OrvErrorPtr OrvDraCapability::usable() const {
  // The status comes first, so a failed construction reports its own cause rather than the missing
  // implementation that may follow from it.
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, "OrvDraCapability::analyze", "DRA Capability implementation is NULL",
                            kOrvDraCapabilityFile, __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvDraCapability::analyze(const OrvScenePtr &scene, const OrvImageData &image) {
  OrvErrorPtr result = usable();
  if (result == orvNoError) result = body()->analyze(scene, this, image);
  // Set on failure too: a failed run after a good one turns the flag back to false.
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvDraCapability::analyzeData(const OrvScenePtr &scene, const std::int32_t *luminance,
                                          const std::int32_t *edges, const std::int16_t *remap) {
  OrvErrorPtr result = usable();
  if (result == orvNoError) result = body()->analyzeData(scene, this, luminance, edges, remap);
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvDraCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  if (OrvErrorPtr error = usable(); error != orvNoError) return error;
  return body()->exportPack(pack);
}

OrvErrorPtr OrvDraCapability::getParams(OrvDraParams &record) {
  if (OrvErrorPtr error = usable(); error != orvNoError) return error;
  return body()->getParams(record);
}

OrvErrorPtr OrvDraCapability::getResults(OrvDraResults &record) {
  if (OrvErrorPtr error = usable(); error != orvNoError) return error;
  return body()->getResults(record);
}

std::ostream &OrvDraCapability::print(std::ostream &stream) {
  stream << "#Begin OrvDraCapability Version = 01.04\n";
  OrvDraParams record = OrvDraParams::cleared();
  // A failure ends the print at "Error!", without the "#End" line, so a reader of the text can't
  // count on that line.
  if (getParams(record) != orvNoError) return stream << "Error!\n";
  OrvDraParams::print(stream, record) << "\n";
  OrvDraResults results{};
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  OrvDraCapabilityImpl::printResults(stream, results) << "\n";
  return stream << "#End OrvDraCapability\n";
}
