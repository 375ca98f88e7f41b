// The pass-through kernel: its output is its input image unchanged.
#pragma once

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

class ImaNopOp : public ImaImageOp {
 public:
  explicit ImaNopOp(const DroskSmartPtr<Ima2DImage> &input);
  ~ImaNopOp() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The input's samples over the buffer's rectangle, its tile shared when
  // it can be.
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  DroskSmartPtr<Ima2DImage> input;
};
