// The facade of a frame's three-band look-up table: the colour-positive
// paths acquire it under the name of a table file and apply or export the
// table; the scanner and film table facades derive from it and fill the
// table their own ways. The table files are those the list file
// common-3BandLuts.dpi names.
#pragma once

#include <string>

#include "Orv3BandLutCapabilityImpl.h"
#include "OrvInitializedFlag.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class Orv3BandLutCapability : public OrvSceneCapability {
 public:
  // Installs every table file the list file names; recorded process-wide
  // once the whole list was read without an error.
  static OrvErrorPtr initialize();
  // `name` is the capability's name in the scene and the cache key of its
  // table file.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<Orv3BandLutCapability> &capability);

  // The base part alone, for the derived facades.
  Orv3BandLutCapability();
  // Installs the files first unless that has once succeeded.
  Orv3BandLutCapability(OrvScenePtr scene, const std::string &name);
  ~Orv3BandLutCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override;
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // Applies the table to the image; the analysis is complete when that
  // succeeded.
  virtual OrvErrorPtr analyze(OrvImageData &image);
  virtual Orv3BandLutCapabilityImpl *getImpl();

  // The table on the image, without touching the analysis flag.
  OrvErrorPtr apply(OrvImageData &image);

 private:
  // The status, or an error when a facade without an error has no table
  // (a derived facade before it made its own).
  OrvErrorPtr withoutTable() const;

  static OrvInitializedFlag initialized;
};
