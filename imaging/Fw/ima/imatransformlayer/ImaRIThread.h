// A render thread: takes ready items from a sink's compute-order list and
// computes them until none is left. Nothing it meets escapes it: the first
// error of the render goes to the render context.
#pragma once

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "DroskThread.h"

class ImaComputeOrderList;
class ImaSink;

class ImaRIThread : public DroskThread<DroskMutex> {
 public:
  ImaRIThread(const DroskSmartPtr<ImaComputeOrderList> &orderList, const DroskSmartPtr<ImaSink> &sink);
  ~ImaRIThread() override;

  void run() override;

  DroskSmartPtr<ImaComputeOrderList> orderList;
  DroskSmartPtr<ImaSink> sink;

 private:
  void computeAll();
};
