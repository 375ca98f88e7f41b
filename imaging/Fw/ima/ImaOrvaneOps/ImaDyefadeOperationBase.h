// The graph node of dye-fade restoration: "in" to "out", with the values
// of the restoration as the attribute "params" (in their text form in a
// saved graph); each change sets the node up again. The kernel computes
// whole images only, so requests are not cut into tiles.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaDyefadeParams.h"
#include "ImaOperation.h"

class ImaDyefadeOperationBase : public ImaOperation {
 public:
  // Null params give the defaults; with a source its output 0 feeds "in".
  ImaDyefadeOperationBase(const DroskSmartPtr<ImaTransform> &source, const ImaDyefadeParams *params);
  ImaDyefadeOperationBase(const ImaDyefadeOperationBase &other);
  ~ImaDyefadeOperationBase() override;

  const char *className() const override { return "ImaDyefadeOperationBase"; }
  // The operation's set-up; then both primary points must exist (53) and
  // carry signed 16-bit samples (600), and the values must pass their
  // check (719); the first failure is the status.
  void setupTransform() override;

  ImaDyefadeParams getParams() const;
};
