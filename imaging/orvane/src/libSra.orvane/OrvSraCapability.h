// The facade of the rendering look-up tables: the colour-positive, archive
// and digital-camera paths acquire it per scene, analyse the frame with
// its shifts, read the gamma and shifts back and export the "sra" table.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvInitializedFlag.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "OrvSraCapabilityImpl.h"

class OrvSraCapability : public OrvSceneCapability {
 public:
  // Installs the tuning files and the common rendering files; a success is
  // recorded process-wide.
  static OrvErrorPtr initialize();
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &key, DroskSmartPtr<OrvSraCapability> &capability);
  // The text of an analysis image's format that the paths print.
  static std::string printImageFormat(std::int32_t metric, std::int32_t layout, std::int32_t packing,
                                      std::int32_t width, std::int32_t height, std::int32_t bands,
                                      std::int32_t bitsPerPixel, std::int32_t lineStride);

  // Installs the files first unless that has once succeeded.
  explicit OrvSraCapability(OrvScenePtr scene);
  ~OrvSraCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override;
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  OrvErrorPtr analyze(OrvScenePtr scene, const std::int16_t *shifts, double neu, double gm, double ill,
                      float neutralStep);
  double getGamma();
  bool wasGammaSet();
  void getShifts(double &neu, double &gm, double &ill);
  void convertRgbToNeuGmIll(double &neu, double &gm, double &ill, double &grayPoint, const std::int16_t *rgb);

 private:
  OrvSraCapabilityImpl *tables() const;

  static OrvInitializedFlag initialized;
};
