// The facade of the flesh-tone capability (the paths acquire it as
// "flesh"): it installs the probability tables and the flesh parameter
// files, analyses a balanced frame through its implementation, hands out
// the shift to add to the frame's balance, and exports the balance after it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvFleshCapabilityImpl.h"
#include "OrvImageData.h"
#include "OrvSceneCapability.h"

class OrvFleshCapability : public OrvSceneCapability {
 public:
  // Installs every "condProbTbl..." file of the install folder's
  // dataPathItems\flesh\CondProbTables and then every
  // "flesh-srcType-metric..." file of dataPathItems\flesh\FleshDPI under
  // its file name; a parameter file naming a
  // table that is not installed stops it. Each run installs again.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name,
                             DroskSmartPtr<OrvFleshCapability> &capability);
  // Lets go of every registered belief network and 3-D table.
  static void releaseFleshRegistries();

  // Does not install: the paths do that when they start.
  explicit OrvFleshCapability(OrvScenePtr scene);
  ~OrvFleshCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override;
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // The analysis is complete afterwards whatever it returned.
  OrvErrorPtr analyze(OrvScenePtr scene, OrvImageData *detection, OrvImageData *measurement,
                      const std::int16_t *shifts, float exposure, bool clipDetectionImage, bool wantBeliefMap);
  // The red, green and blue shift of the last successful analysis.
  OrvErrorPtr getShifts(std::int16_t *shifts);
  OrvErrorPtr getMaxProb(double &value);
  // 0 before any analysis.
  OrvErrorPtr getFleshAdjMagnitude(float &value);

 private:
  OrvFleshCapabilityImpl *body() const { return static_cast<OrvFleshCapabilityImpl *>(impl); }
};
