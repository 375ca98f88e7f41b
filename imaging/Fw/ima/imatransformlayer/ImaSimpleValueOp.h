// Kernels that deliver one value of type T rather than pixels: the value
// held by the op itself, or the value a value input fetches from the
// output it is connected to, on demand.
#pragma once

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskSmartPtr.h"
#include "ImaSimpleInputCP.h"
#include "ImaValueOp.h"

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
class ImaInputValueOp : public ImaSimpleInputCP<T>::Op {
 public:
  // The value for the request when one is named.
  ImaInputValueOp(ImaSimpleInputCP<T> *input, DroskMutex *lock, const DroskSmartPtr<ImaDataDesc> &request = {})
      : ImaSimpleInputCP<T>::Op(input, nullptr, request), lock(lock) {}
  // ImaError or the upstream status error when there is no value.
  T getValue() override {
    DroskMutexLock hold(lock);
    return ImaSimpleInputCP<T>::Op::getValue();
  }

 private:
  DroskMutex *lock;
};
