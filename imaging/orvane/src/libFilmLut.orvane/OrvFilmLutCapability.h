// The facade of a frame's film tables (the paths acquire it as
// "filmLut"): fixed tables applied to the analysis image before the
// scanner tables and exported through the three-band base, whose dump it
// keeps.
#pragma once

#include <string>

#include "Orv3BandLutCapability.h"
#include "OrvFilmLutCapabilityImpl.h"
#include "OrvInitializedFlag.h"

class OrvFilmLutCapability : public Orv3BandLutCapability {
 public:
  // Installs the tables of <install>\dataPathItems\filmLut under their
  // file names.
  static OrvErrorPtr initialize();
  // At the engine's end: the installed tables leave with its cache, so the
  // first facade of the next engine installs them again.
  static void terminate();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvFilmLutCapability> &capability);

  // The first facade of an engine installs the tables unless its path's
  // start did; a failure is that facade's status, and the next facade
  // tries again.
  explicit OrvFilmLutCapability(OrvScenePtr scene);
  ~OrvFilmLutCapability() override;

 private:
  static OrvInitializedFlag initialized;
};
