// A frame's film tables: fixed three-band tables loaded once from the
// table file chosen by scanner, film product and generation.
#pragma once

#include "Orv3BandLutCapabilityImpl.h"
#include "OrvScene.h"

class OrvFilmLutCapabilityImpl : public Orv3BandLutCapabilityImpl {
 public:
  // Installs the table files of <install>\dataPathItems\filmLut under their
  // file names.
  static OrvErrorPtr initialize();

  // Loads the frame's tables; a frame for which no file is there fails.
  explicit OrvFilmLutCapabilityImpl(OrvScenePtr scene);
  ~OrvFilmLutCapabilityImpl() override;
};
