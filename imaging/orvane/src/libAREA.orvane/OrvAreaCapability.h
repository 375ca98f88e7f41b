// The automatic red-eye facade "area": installs the AREA folder, is made per
// scene by the processing paths, hands the analysis of the scene's own
// analysis image and the export of the "area" pack to its implementation,
// and gives the path's area methods the thin accessors they use between
// declaring, analysing and exporting a scene.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvImageData.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"
#include "OrvTriageResults.h"

class OrvAreaCapabilityImpl;

class OrvAreaCapability : public OrvSceneCapability {
 public:
  // area.map and the parameter files of <install>\dataPathItems\area.
  static OrvErrorPtr initialize();
  // Drops the installed parameter sets; never fails.
  static void terminate();
  // The capability of the scene under the name, made and registered on
  // first use; a new one whose construction failed is not registered.
  static OrvErrorPtr acquire(const OrvScenePtr &scene, const std::string &name,
                             DroskSmartPtr<OrvAreaCapability> &capability);

  OrvAreaCapability(const OrvScenePtr &scene, const std::string &name);
  ~OrvAreaCapability() override;

  // Without an analysis image nothing is analysed and the analysed flag
  // stays as it was; otherwise the flag is set whatever the analysis gives.
  OrvErrorPtr analyze(const OrvScenePtr &scene);
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;
  // Drops the analysis image and every result.
  OrvErrorPtr invalidateAnalysis() override;
  bool getCapabilityFlag() override { return false; }
  std::ostream &print(std::ostream &stream) override;

  OrvErrorPtr applyBalanceShifts(std::int16_t shift1, std::int16_t shift2, std::int16_t shift3);
  OrvErrorPtr setIsAnalysisImageFlag(std::int32_t balanced);
  bool isAnalysisImageBalanced() const;
  bool hasAnalysisImage() const;
  // The analysis image while one is set, else null.
  const OrvImageData *getAreaImage() const;
  void setParameterFilePath(const std::string &path);
  void setImageName(const std::string &name);
  // Null stores the defaults; false only without an implementation.
  bool setTriageResults(const OrvTriageResults *results);
  OrvErrorPtr getTriageResults(OrvTriageResults *results) const;
  bool triageAllowsRun() const;
  bool hasCorrections() const;
  bool hasActiveCorrections(std::int32_t *count = nullptr) const;
  bool getOperandFlag() const;
  OrvErrorPtr setOperandFlag(bool flag);

  // The implementation; the accessors above read it whatever the status.
  OrvAreaCapabilityImpl *body() const;

 private:
  // The status, or an error naming the missing implementation.
  OrvErrorPtr missingBody(const char *function) const;
};

using OrvAreaCapabilityPtr = DroskSmartPtr<OrvAreaCapability>;
