// The settings attached to one defect rectangle: a counted holder of the
// kind's parameter-file object, shared by the capability's list, every
// operand exported from it and the render builder, which reads the record
// through getSettings.
#pragma once

#include <ostream>

#include "OrvDPI.h"
#include "OrvObject.h"

class OrvDefectSettings : public OrvObject {
 public:
  ~OrvDefectSettings() override;

  // The parameter file's print, or "NULL settings" without one.
  virtual std::ostream &print(std::ostream &stream);
  // The record into the caller's block of the kind's record size.
  virtual OrvErrorPtr getSettings(void *destination) = 0;
  // The record replaced by the caller's block, unchecked.
  virtual OrvErrorPtr setSettings(const void *source) = 0;

  // Absent only after a failed allocation.
  OrvDPIPtr getDPI() const { return dpi; }

 protected:
  OrvDPIPtr dpi;
};

using OrvDefectSettingsPtr = DroskSmartPtr<OrvDefectSettings>;
