// The facade of a scene's digital scene balance ("dsba"): installs the DSba
// parameter files with their mapping and the two common rendering files,
// analyses the scene's analysis image and hands out the balance, the
// constrained balance, the shifts and the "dsba" offset table.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDSbaCapabilityImpl.h"
#include "OrvInitializedFlag.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvDSbaCapability : public OrvSceneCapability {
 public:
  // The DSba files, then the common forward tables and rendering data.
  static OrvErrorPtr initialize();
  // Every ".dpi" of <install>\dataPathItems\dsba and its "dsba.map".
  static OrvErrorPtr initializeDSbaDPI();
  // At the engine's end: the installed files leave with its cache, so the
  // first facade of the next engine installs them again.
  static void terminate();
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvDSbaCapability> &capability);

  OrvDSbaCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvDSbaCapability() override;

  // The implementation's dump with the constrained balance, between
  // "#Begin" and "#End" lines.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  // Clears the analysed flag and the selected parameter set.
  OrvErrorPtr invalidateAnalysis() override;
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvImageData &image);
  // The getters answer the facade's status, or an error, for a facade
  // without an implementation, and leave the outputs as they were.
  OrvErrorPtr getBalance(double &neutral, double &greenMagenta, double &illuminant);
  OrvErrorPtr getConstrainedBalance(double &neutral, double &greenMagenta, double &illuminant);
  OrvErrorPtr getShifts(std::int16_t shifts[3]);

  static OrvInitializedFlag initialized;

 private:
  OrvDSbaCapabilityImpl *body() const { return static_cast<OrvDSbaCapabilityImpl *>(impl); }
  OrvErrorPtr usable(const char *function) const;
};

using OrvDSbaCapabilityPtr = DroskSmartPtr<OrvDSbaCapability>;
