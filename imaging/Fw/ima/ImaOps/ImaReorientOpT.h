// The reorientation kernel for samples of type T (unsigned char, short,
// unsigned short, float): a walk over the output that reads the input
// turned or mirrored, copying one element per band. Up to six bands.
#pragma once

#include "ImaReorientOp.h"

template <class T>
class ImaReorientOpT : public ImaReorientOp {
 public:
  ImaReorientOpT(const DroskSmartPtr<Ima2DImage> &input, Orientation orientation);
  ~ImaReorientOpT() override;

  // The base's description; ImaError 119 when the input does not hold T
  // samples, 129 for more than six bands.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The buffer's rectangle is in output coordinates.
  void genRect(ImaRectBuffer &buffer, int n) override;
};
