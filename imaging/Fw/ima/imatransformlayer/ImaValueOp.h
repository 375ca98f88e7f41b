// A kernel that delivers one value of type T rather than pixels.
#pragma once

#include "ImaOp.h"

template <class T>
class ImaValueOp : public ImaOp {
 public:
  virtual T getValue() = 0;
};
