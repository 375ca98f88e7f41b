// The "DC-Premium" path: the full digital-camera path for "Rom12" camera
// frames: de-rendering, scene balance, flesh, flare, tone scale,
// re-rendering, noise, sharpening recommendation and defects. A scene whose
// context asks for the camera's enhanced rendering is handed to a
// DC-FastrayPremium path built for the one call. Its roll analysis is the
// shared one (each scene in turn).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "DebugHandler.h"
#include "OrvDcExclusions.h"
#include "OrvDigitalCameraPath.h"
#include "OrvSceneContext.h"
#include "pathFindCapability.h"

class OrvDcPremiumPath : public OrvDigitalCameraPath {
 public:
  ~OrvDcPremiumPath() override;

  OrvErrorPtr declare(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr analyzeOrder(DroskSmartPtr<OrvOrder> order) override;
  OrvErrorPtr analyzeScene(DroskSmartPtr<OrvScene> scene) override;
  OrvErrorPtr exportParameterPack(DroskSmartPtr<OrvScene> scene) override;

  std::list<std::string> getCapabilityNames() override;
  std::list<std::string> getExcludableCapabilityNames() override;
  std::string getName() override;

  OrvErrorPtr initialize(const std::string &installDir, const std::list<std::string> &excludedNames,
                         OrvRegisterName &registry) override;
  OrvErrorPtr match(const DroskSmartPtr<OrvSceneContext> &sceneContext, bool &matched, std::int32_t &score) override;
  void registerPathCapabilities(OrvRegisterName &terminatedNames) override;
  OrvErrorPtr verifyImage(const OrvImageData &image) override;

  // The switches that initialize set from the path configuration.
  const OrvDcExclusions &getExclusions() const { return exclusions; }

  // The compressed bits per pixel of the scene's file: "compressionLevel"
  // when the context has it, else the metadata's value, else file size
  // over pixel count; the latter two are left in the context as
  // "compressionLevel". -1 when neither the size of the file nor that of
  // the frame is known.
  static OrvErrorPtr getCompressedBitsPerPixel(const DroskSmartPtr<OrvSceneContext> &context, float &bitsPerPixel);

 protected:
  OrvDcExclusions exclusions;

 private:
  // Whether the scene's context asks for the enhanced rendering, which the
  // inner DC-FastrayPremium path gives.
  static OrvErrorPtr sceneIsEnhanced(const DroskSmartPtr<OrvScene> &scene, bool &enhance, const PathSite &site);
  // The scene's debug handler when "_DoraDebug_" asks for one, and whether
  // its analysis image is large enough: 107 pixels each way, or with a
  // debug handler any image that has samples.
  OrvErrorPtr debugHandlerAndGate(const DroskSmartPtr<OrvScene> &scene, std::unique_ptr<DebugHandler> &handler,
                                  bool &large, const PathSite &site);
  // `name` of exactly `size` bytes into `buffer`; `found` false when absent.
  static OrvErrorPtr readContextValue(OrvSceneContext &context, const char *name, void *buffer, std::uint32_t size,
                                      bool &found);
};
