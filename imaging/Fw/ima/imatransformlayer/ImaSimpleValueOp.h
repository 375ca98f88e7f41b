// Kernels that deliver one value of type T rather than pixels: the value
// held by the op itself, or the value a value input fetches from the
// output it is connected to, on demand.
#pragma once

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

// The input belongs to a transform that outlives its kernels.
template <class T>
class ImaInputValueOp : public ImaValueOp<T> {
 public:
  explicit ImaInputValueOp(ImaSimpleInputCP<T> *input) : input(input) {}
  bool prepare(int) override { return true; }
  // ImaError or the upstream status error when there is no value.
  T getValue() override { return input->getValue(nullptr); }

 private:
  ImaSimpleInputCP<T> *input;
};
