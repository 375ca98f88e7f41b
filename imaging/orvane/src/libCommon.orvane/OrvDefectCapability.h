// The base of the defect facades (scratch, red-eye, dust, date, blemish):
// a list of rectangles with the settings that apply inside each. The paths
// switch analysis and export on only when the user marks defects.
#pragma once

#include <cstdint>

#include "OrvDefectCapabilityImpl.h"
#include "OrvSceneCapability.h"

class OrvDefectCapability : public OrvSceneCapability {
 public:
  OrvDefectCapability();
  ~OrvDefectCapability() override;

  // Removes every pair, then clears isAnalysisComplete.
  OrvErrorPtr resetAdjustments() override;
  bool getCapabilityFlag() override;

  // The facade's status when it is an error; otherwise the implementation's
  // answer.
  virtual OrvErrorPtr addRectangle(std::int32_t &id, double left, double top, double right, double bottom);
  virtual OrvErrorPtr addRectangle(std::int32_t &id, const double (&rectangle)[4]);
  virtual OrvErrorPtr removeRectangle(std::int32_t id);
  // 0 when the status is an error.
  virtual std::int32_t getRectangleCount();

 protected:
  // The implementation when the facade is usable, else null.
  OrvDefectCapabilityImpl *rectangles();
};
