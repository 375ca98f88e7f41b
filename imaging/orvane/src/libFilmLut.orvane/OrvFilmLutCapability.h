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
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvFilmLutCapability> &capability);

  // The installation is tried by the first facade of the process only; a
  // failure there is that facade's status.
  explicit OrvFilmLutCapability(OrvScenePtr scene);
  ~OrvFilmLutCapability() override;

 private:
  static OrvInitializedFlag initialized;
};
