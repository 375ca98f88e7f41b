// The working half of the automatic red-eye capability "area" for one
// scene: picks the scene's AREA parameter file, keeps the analysis image
// (shifted to balance on AREA's own copy), the triage inputs and verdict,
// and exports the "area" pack from which the render builder makes the
// red-eye detection and correction operations.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "JImage.h"
#include "OrvAreaCorrection.h"
#include "OrvAreaParameters.h"
#include "OrvAreaResultWrapper.h"
#include "OrvAreaTriageParameters.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"
#include "OrvTriageResults.h"

class OrvCapability;

class OrvAreaCapabilityImpl : public OrvObject {
 public:
  // Installs area.map and the AREA parameter files of
  // <install>\dataPathItems\area, one red-eye set per file.
  static OrvErrorPtr initialize();
  static void clearDpis();
  // Live implementations.
  static std::int32_t instanceCount();

  // `owner`'s analysed flag is cleared whenever the image changes.
  OrvAreaCapabilityImpl(OrvCapability *owner, const OrvScenePtr &scene);
  OrvAreaCapabilityImpl(const OrvAreaCapabilityImpl &) = delete;
  OrvAreaCapabilityImpl &operator=(const OrvAreaCapabilityImpl &) = delete;
  ~OrvAreaCapabilityImpl() override;

  OrvErrorPtr setParameters(const OrvSceneContextPtr &context);
  // Null removes the image. The samples stay the caller's.
  OrvErrorPtr setAnalysisImage(const OrvImageData *image, bool balanced);
  OrvErrorPtr setIsAnalysisImageFlag(bool balanced);
  // Shifts every band's codes once; the caller's samples are left alone.
  OrvErrorPtr applyBalanceShifts(std::int16_t shift1, std::int16_t shift2, std::int16_t shift3);
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr reset();
  void clearResults();
  OrvErrorPtr getTriageResults(OrvTriageResults *out) const;
  OrvErrorPtr setExportDetectionFlag(bool flag);
  // Corrections not cancelled; true when there is at least one.
  bool countActiveCorrections(std::int32_t *count) const;
  // Whether triage lets AREA run on this scene.
  bool triageVerdict() const;
  std::ostream &print(std::ostream &stream) const;

  // The first failing check's text, or no error.
  OrvErrorPtr checkAnalysisImage(const OrvImageData &image, const char *function) const;

  OrvCapability *owner;
  JImage16 jImage;
  std::vector<OrvAreaCorrectionPtr> corrections;
  OrvAreaResultWrapperPtr results;
  OrvAreaParametersPtr parameters;
  std::int32_t minArea4BaseWidth = 856;
  std::int32_t minArea4BaseHeight = 1500;
  std::int32_t detectImageWidth = 0;
  std::int32_t detectImageHeight = 0;
  std::uint8_t isBalanced = 0;
  std::uint8_t isAnalysisImageSet = 0;
  std::uint8_t exportDetectionFlag = 0;
  std::uint8_t triageEnabled = 1;
  OrvImageData analysisImage;
  OrvTriageResults triageResults;
  OrvAreaTriageParameters triageParameters;
  std::string parameterFilePath;
  std::string imageName;

 private:
  OrvErrorPtr convertOrvImageToJImage();
  // The correction of region `index`, whose eye pair was found: both eyes
  // grown and trial-corrected, their places as fractions of the image.
  OrvErrorPtr correctRegion(std::int32_t index, OrvAreaCorrectionPtr &made);

  // AREA's own balanced samples once a shift moved them.
  std::vector<orvPixel_t> shiftedSamples;
};
