// The shape the tone capabilities' facades share: the owned implementation
// made at construction (its failure is the facade's status), the print
// block around the implementation's record dumps, the record reads, the
// catch-all wrapper of the forwarded operations, and the installation of a
// capability's parameter files with its mapping. What differs between the
// ten comes from their row (orvToneCapabilities.h).
//
// Impl has a constructor (scene, name, record or null), `Params`,
// `Results`, getParams and getResults.
#pragma once

#include <new>
#include <ostream>
#include <string>

#include "OrvInitializeMapping.h"
#include "OrvKeySelector.h"
#include "OrvInit.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "orvConstructFacade.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvToneCapabilities.h"

namespace orv_tone_capability {

inline const char *const kOrvToneCapabilityFile = "src\\libContrastAdjust.orvane\\OrvToneCapability";

}  // namespace orv_tone_capability

template <class Impl>
class OrvToneCapability : public OrvSceneCapability {
 public:
  using Params = typename Impl::Params;
  using Results = typename Impl::Results;

  OrvToneCapability(const OrvToneCapabilityRow &row, OrvScenePtr scene, const std::string &name, const Params *params)
      : row_(row) {
    const std::string function = std::string(row.facade) + "::" + row.facade;
    orvConstructFacade(*this, {function.c_str(), orv_tone_capability::kOrvToneCapabilityFile, row.implementation,
                               row.badAllocCode},
                       row.construction,
                       [&] { return new (std::nothrow) Impl(scene, name, params); });
  }

  // The row's first line, the record dump and an empty line, the result
  // dump and an empty line, and "#End <facade>"; a record that cannot be
  // read ends the block with the row's error line instead.
  std::ostream &print(std::ostream &stream) override {
    stream << orvToneBeginLine(row_) << "\n";
    Params params;
    if (getParams(params) != orvNoError) return stream << row_.paramsErrorLine << "\n";
    stream << params << "\n";
    Results results;
    if (getResults(results) != orvNoError) return stream << row_.resultsErrorLine << "\n";
    stream << results << "\n";
    return stream << "#End " << row_.facade << "\n";
  }

  bool getCapabilityFlag() override { return row_.classFlag; }

  // Whole copies of the implementation's records.
  OrvErrorPtr getParams(Params &params) const {
    return implementation() != nullptr ? implementation()->getParams(params) : unusable();
  }
  OrvErrorPtr getResults(Results &results) const {
    return implementation() != nullptr ? implementation()->getResults(results) : unusable();
  }

  const OrvToneCapabilityRow &row() const { return row_; }

 protected:
  Impl *implementation() const { return static_cast<Impl *>(impl); }

  // Without an implementation the facade answers its construction failure.
  OrvErrorPtr unusable() const {
    const OrvErrorPtr status = getError();
    return status != orvNoError ? status
                                : OrvError::create(1, row_.facade, "Caught exception.",
                                                   orv_tone_capability::kOrvToneCapabilityFile, __LINE__);
  }

  // Runs a forwarded operation inside the engine's four handlers, under
  // the name "<facade>::<operation>".
  template <class Body>
  OrvErrorPtr guarded(const char *operation, Body &&body) const {
    if (implementation() == nullptr) return unusable();
    const std::string function = std::string(row_.facade) + "::" + operation;
    return orvGuard({function.c_str(), orv_tone_capability::kOrvToneCapabilityFile, __LINE__}, body);
  }

  // Installs "<install>\dataPathItems\<folder>" with the row's mapping file
  // and key prefix into the cache and the capability's key selector.
  template <class Dpi>
  static OrvErrorPtr installFiles(const OrvToneCapabilityRow &row, OrvKeySelector &keySelector) {
    const std::string function = std::string(row.facade) + "::initialize";
    const std::string install = OrvInit::installPath();
    if (install.empty())
      return OrvError::create(8, function.c_str(), "Can't find install directory!",
                              orv_tone_capability::kOrvToneCapabilityFile, __LINE__);
    return OrvInitializeMapping<Dpi>::initialize(install + "\\dataPathItems\\" + row.folder, row.mapping,
                                                 row.folder, keySelector);
  }

 private:
  const OrvToneCapabilityRow &row_;
};
