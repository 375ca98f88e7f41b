// The base of every kernel: a counted object with a status that says why it
// cannot work. Kernels are held by smart pointers and counted atomically,
// since different kernels of one operation run on different render threads.
#pragma once

#include "DroskError.h"
#include "DroskMutex.h"
#include "VDroskRefCount.h"

class ImaOp : public VDroskRefCount<DroskMutex> {
 public:
  // The status starts as component "Drosk", code -1: nothing evaluated yet.
  ImaOp();
  ImaOp(const ImaOp &) = delete;
  ImaOp &operator=(const ImaOp &) = delete;
  ~ImaOp() override;

  // A bare kernel has nothing to evaluate: false.
  virtual bool prepare(int n);
  // prepare(n), then the kernel's status.
  virtual const DroskError *getStatus(int n);

 protected:
  DroskError status;
};
