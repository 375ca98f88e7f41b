// What the render graph sees of the pedestal filter's operation: the image
// points "in" and "out", the value input "toneLutPtr" through which an
// upstream transform may deliver the tone table, and the filter's settings
// as the attributes "params.*" beside the table's "toneLutPtr". The
// registered operation derives from it and supplies clone and the kernel.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "PfdParams.h"
#include "Tsc1DLut.h"

class ImaPfdOperationBase : public ImaOperation {
 public:
  // Connects `upstream`, when given, to "in".
  ImaPfdOperationBase(const DroskSmartPtr<ImaTransform> &upstream, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                      const PfdParams &params);
  // The transform part copied, then the record through the attributes and
  // a table of its own, copied from the other's.
  ImaPfdOperationBase(const ImaPfdOperationBase &other);
  ~ImaPfdOperationBase() override;

  // The operation's set-up; then a table present at "toneLutPtr" replaces
  // the attribute's.
  void setupTransform() override;

  // The eight numeric fields (the texts have no attribute); the list
  // replaces the record's.
  void readParams(PfdParams &params) const;
  void writeParams(const PfdParams &params);
  void setToneLutAttribute(const ConstDroskSmartPtr<Tsc1DLut> &toneLut);
};
