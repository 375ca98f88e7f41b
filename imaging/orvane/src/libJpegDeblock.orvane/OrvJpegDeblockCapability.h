// The JPEG deblocking facade: installs the files of
// <install>\dataPathItems\jpegDeblock, is declared per scene by the
// deblocking path, takes the size of the scene's images, decides and
// exports the "JpegDeblock" pack.
#pragma once

#include <ostream>
#include <string>

#include "OrvJpegDeblockParams.h"
#include "OrvJpegDeblockResults.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvJpegDeblockCapabilityImpl;

class OrvJpegDeblockCapability : public OrvSceneCapability {
 public:
  // Every file orvane-jpegDeblock....dpi of the folder, under its key
  // ("jpegDeblock-default" from orvane-jpegDeblock-default.dpi).
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvJpegDeblockCapability> &capability);

  OrvJpegDeblockCapability(const OrvScenePtr &scene, const std::string &name,
                           const OrvJpegDeblockParams *params = nullptr);
  ~OrvJpegDeblockCapability() override;

  OrvErrorPtr collectData(OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &portfolio) override;
  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  OrvErrorPtr getParams(OrvJpegDeblockParams &params);
  OrvErrorPtr getResults(OrvJpegDeblockResults &results);
  // "#Begin OrvJpegDeblockCapability Version = 01.00", the facade's error
  // or the implementation's dump, "#End OrvJpegDeblockCapability".
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

 private:
  OrvJpegDeblockCapabilityImpl *body() const;
  OrvErrorPtr usable(const char *function) const;
};

using OrvJpegDeblockCapabilityPtr = DroskSmartPtr<OrvJpegDeblockCapability>;
