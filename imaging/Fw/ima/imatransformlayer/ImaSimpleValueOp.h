// Kernels that deliver one value of type T rather than pixels: the value
// held by the op itself, or the value a value input fetches from the
// output it is connected to, on demand.
#pragma once

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskSmartPtr.h"
#include "ImaOp.h"
#include "ImaSimpleInputCP.h"

template <class T>
class ImaValueOp : public ImaOp {
 public:
  virtual T getValue() = 0;
};

// Its status is always good.
template <class T>
class ImaSimpleValueOp : public ImaValueOp<T> {
 public:
  explicit ImaSimpleValueOp(const T &value) : value(value) { this->status = DroskError(); }
  bool prepare(int) override { return true; }
  T getValue() override { return value; }

 private:
  T value;
};

// The input and the lock belong to a transform that outlives its
// kernels. Fetching a value may compute it upstream, which value outputs
// do without a lock of their own: kernels of one transform that render on
// several threads fetch under the transform's lock.
template <class T>
class ImaInputValueOp : public ImaValueOp<T> {
 public:
  ImaInputValueOp(ImaSimpleInputCP<T> *input, DroskMutex *lock) : input(input), lock(lock) {}
  bool prepare(int) override { return true; }
  // ImaError or the upstream status error when there is no value.
  T getValue() override {
    DroskMutexLock hold(lock);
    return input->getValue(nullptr);
  }

 private:
  ImaSimpleInputCP<T> *input;
  DroskMutex *lock;
};
