// The facade of a scene's pedestal filter: installs the Pfd parameter
// files, is acquired per scene (the processing paths call it "pfd"), keeps
// the tone table the colour-negative path's tone analysis hands it, and
// exports the "Pfd" pack for the render builder.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvPfdCapabilityImpl.h"
#include "OrvPfdDpi.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvPfdCapability : public OrvSceneCapability {
 public:
  // Every *.dpi of <install>\dataPathItems\pfd into the cache under its
  // key; the first file that fails stops it (the ones before stay).
  static OrvErrorPtr initialize();
  static OrvErrorPtr scanParameterFolder(const std::string &folder);
  static OrvErrorPtr installDpi(OrvPfdDpi &dpi, const std::string &key, const std::string &fileName);
  // The position of the first "pfd-" in the key.
  static OrvErrorPtr verifyKey(const std::string &key, std::size_t &position);
  // The file name from its first "pfd-" on.
  static OrvErrorPtr generateKey(const std::string &fileName, std::string &key);
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvPfdCapability> &capability);

  OrvPfdCapability(const OrvScenePtr &scene, const std::string &name, const PfdParams *record = nullptr);
  ~OrvPfdCapability() override;

  // The settings and the table held between "#Begin" and "#End" lines.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene, std::int32_t lutSize, const std::int16_t *toneLut);
  OrvErrorPtr getParams(PfdParams &record);
  OrvErrorPtr getResults(OrvPfdResults &results);

 private:
  OrvPfdCapabilityImpl *body() const { return static_cast<OrvPfdCapabilityImpl *>(impl); }
  // The status, or an error for a facade without an implementation.
  OrvErrorPtr usable(const char *function) const;
};

using OrvPfdCapabilityPtr = DroskSmartPtr<OrvPfdCapability>;
