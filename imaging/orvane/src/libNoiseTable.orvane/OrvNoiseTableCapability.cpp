/*
 * Passes the noise-table facade's calls on to OrvNoiseTableCapabilityImpl. Installing and
 * selecting go through static functions, so neither needs a scene or an acquired object. Acquiring
 * goes through a shared helper that is handed the scene, the name and a factory for the facade,
 * and the facade's constructor in turn supplies the factory for the implementation object that
 * print dumps.
 */
#include "OrvNoiseTableCapability.h"

#include <new>

#include "OrvNoiseTableCapabilityImpl.h"
#include "orvAcquireCapability.h"
#include "orvConstructFacade.h"
#include "orvNoError.h"
#include "orvPrintFacade.h"
#include "orvWrapError.h"

namespace orv_noise_table_capability {

const char *const kOrvNoiseTableCapabilityFile = "src\\libNoiseTable.orvane\\OrvNoiseTableCapability";
const char *const kAcquire = "OrvNoiseTableCapability::acquire";

// The scene as acquire sees it: its lookup and registration errors in
// braces under the facade's name.
struct WrappingScene {
  // Borrowed, not owned: the scene pointer passed to acquire must keep the scene alive while this
  // wrapper is in use.
  OrvScene *scene;
  OrvErrorPtr findCapability(const std::string &name, OrvCapabilityPtr &capability) {
    return orvWrapError(scene->findCapability(name, capability), kAcquire);
  }
  OrvErrorPtr registerOrFind(const std::string &name, OrvCapabilityPtr &capability) {
    return orvWrapError(scene->registerOrFind(name, capability), kAcquire);
  }
};

}  // namespace orv_noise_table_capability

using orv_noise_table_capability::kOrvNoiseTableCapabilityFile;

OrvErrorPtr OrvNoiseTableCapability::initialize() { return OrvNoiseTableCapabilityImpl::initialize(); }

OrvErrorPtr OrvNoiseTableCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                             DroskSmartPtr<OrvNoiseTableCapability> &capability) {
  // With a null scene the wrapper holds a null pointer that must not be followed, so the helper is
  // given nullptr in its place.
  orv_noise_table_capability::WrappingScene wrapping{scene.get()};
  return orvAcquireCapability(
      scene ? &wrapping : nullptr, name, capability,
      {orv_noise_table_capability::kAcquire, kOrvNoiseTableCapabilityFile, "OrvNoiseTableCapability"},
      [&] { return new (std::nothrow) OrvNoiseTableCapability(scene, name); });
}

OrvErrorPtr OrvNoiseTableCapability::getNoiseTable(const OrvSceneContextPtr &context, OrvNoiseTablePtr &table) {
  return OrvNoiseTableCapabilityImpl::selectNoiseTable(context, table);
}

OrvNoiseTableCapability::OrvNoiseTableCapability(const OrvScenePtr &scene, const std::string &) {
  orvConstructFacade(*this,
                     {"OrvNoiseTableCapability::OrvNoiseTableCapability", kOrvNoiseTableCapabilityFile,
                      "OrvNoiseTableCapabilityImpl"},
                     OrvFacadeCatch::catchAll, [&] { return new (std::nothrow) OrvNoiseTableCapabilityImpl(scene); });
}

OrvNoiseTableCapability::~OrvNoiseTableCapability() = default;

std::ostream &OrvNoiseTableCapability::print(std::ostream &stream) {
  return orvPrintImplementationDump(stream, {"OrvNoiseTableCapability", "03.60"}, [&](std::ostream &out) {
    // Without an implementation nothing is written between the begin and end lines; the cast
    // relies on the constructor's factory making no other type.
    if (impl != nullptr) static_cast<OrvNoiseTableCapabilityImpl *>(impl)->print(out);
  });
}

OrvErrorPtr OrvNoiseTableCapability::exportPack(OrvCapabilityParameterPackPtr &) { return orvNoError; }
