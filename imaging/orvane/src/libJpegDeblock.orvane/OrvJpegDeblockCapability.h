// The JPEG deblocking facade: installs the files of
// <install>\dataPathItems\jpegDeblock, is declared per scene by the
// deblocking path, takes the size of the scene's images, decides and
// exports the "JpegDeblock" pack.
#pragma once

#include <ostream>
#include <string>

#include "OrvInitializedFlag.h"
#include "OrvJpegDeblockParams.h"
#include "OrvJpegDeblockResults.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvJpegDeblockCapabilityImpl;

class OrvJpegDeblockCapability : public OrvSceneCapability {
 public:
  // Every file orvane-jpegDeblock....dpi of the folder, under its key
  // ("jpegDeblock-default" from orvane-jpegDeblock-default.dpi); the first
  // file that does not read stops the scan.
  static OrvErrorPtr initialize();
  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvJpegDeblockCapability> &capability);

  // Installs the folder first when no facade has done so yet.
  OrvJpegDeblockCapability(const OrvScenePtr &scene, const std::string &name,
                           const OrvJpegDeblockParams *params = nullptr);
  ~OrvJpegDeblockCapability() override;

  OrvErrorPtr collectData(OrvSceneImpl::ImageList &images, OrvSceneImpl::Portfolio &portfolio) override;
  // Sets the analysed flag to whether it succeeded.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  OrvErrorPtr getParameters(OrvJpegDeblockParams &params);
  OrvErrorPtr getResults(OrvJpegDeblockResults &results);
  // "#Begin OrvJpegDeblockCapability Version = 04.00", the parameters and
  // the results, "#End OrvJpegDeblockCapability"; a record that cannot be
  // read ends the block with the error's message.
  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override { return false; }

  static OrvInitializedFlag initialized;

 private:
  OrvJpegDeblockCapabilityImpl *body() const;
  OrvErrorPtr usable(const char *function) const;
};

using OrvJpegDeblockCapabilityPtr = DroskSmartPtr<OrvJpegDeblockCapability>;
