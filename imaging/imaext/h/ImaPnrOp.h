// The Pnr kernel for input samples of type T (unsigned char, short or
// float). Every instance reads its input as signed 16-bit samples, runs
// the same steps and produces signed 16-bit output; the graph operation
// admits only signed 16-bit input, so ImaPnrOp<short> is the one that runs.
#pragma once

#include "ImaPnrOpBase.h"

template <class T>
class ImaPnrOp : public ImaPnrOpBase {
 public:
  using ImaPnrOpBase::ImaPnrOpBase;
  ~ImaPnrOp() override;

  // The input's description; then the settings and the noise table (719),
  // the input's sample type T (603) and the output rectangle (0, 0, input
  // width, input height); true for signed 16-bit output.
  bool outputInfo(ImaOutputInfo &info, int n) override;
};

extern template class ImaPnrOp<unsigned char>;
extern template class ImaPnrOp<short>;
extern template class ImaPnrOp<float>;
