// The facade of a frame's scanner tables (the paths acquire it as
// "scpLut"): tables that straighten the film's neutral axis, built from
// the order statistics, applied to the analysis image and exported through
// the three-band base.
#pragma once

#include <cstdint>
#include <string>

#include "Orv3BandLutCapability.h"
#include "OrvInitializedFlag.h"
#include "OrvSCPLutCapabilityImpl.h"
#include "OrvSCPLutDPI.h"

class OrvSCPLutCapability : public Orv3BandLutCapability {
 public:
  // Installs the options files of <install>\dataPathItems\SCPLut under
  // their file names.
  static OrvErrorPtr initialize();
  // At the engine's end: the installed files leave with its cache, so the
  // first facade of the next engine installs them again.
  static void terminate();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvSCPLutCapability> &capability);

  // The first facade of an engine installs the files unless its path's
  // start did; a failure is that facade's status, and the next facade
  // tries again.
  explicit OrvSCPLutCapability(OrvScenePtr scene);
  ~OrvSCPLutCapability() override;

  std::ostream &print(std::ostream &stream) override;
  using Orv3BandLutCapability::analyze;
  // Builds the tables from the order's GM and ILL slopes and offsets and
  // minimum densities (`valid`: whether those are the order's); with the
  // build switched off by the options only switches the export off.
  OrvErrorPtr analyze(OrvScenePtr scene, std::int16_t gmSlope, std::int16_t gmOffset, std::int16_t illSlope,
                      std::int16_t illOffset, std::int16_t dminRed, std::int16_t dminGreen, std::int16_t dminBlue,
                      bool valid);
  // Entries per band, bands and the first entry of band 0; band b starts
  // b × count entries further.
  OrvErrorPtr getLuts(std::int32_t &count, std::int32_t &bands, const std::int16_t *&table);
  OrvErrorPtr getParameters(OrvSCPLutDPI &parameters);
  // The spread of the built gains; 0 until an analysis completed.
  OrvErrorPtr getScpLutWork(float &work);

 private:
  // The implementation, or null with `error` saying why.
  OrvSCPLutCapabilityImpl *implOrError(OrvErrorPtr &error, const char *function);

  static OrvInitializedFlag initialized;
};
