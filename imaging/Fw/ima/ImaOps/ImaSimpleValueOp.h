// Ops whose result is a value rather than an image: a value held from the
// start, or one fetched from a value input when first asked for.
#pragma once

#include "ImaOp.h"
#include "ImaSimpleInputCP.h"

template <class V>
class ImaSimpleValueOp : public ImaOp {
 public:
  explicit ImaSimpleValueOp(const V &value = V()) : value(value) {}
  virtual V getValue() { return value; }

 protected:
  V value;
};

// The value of a connected value input, asked for on every call (a bad
// status upstream is thrown as its error). The input belongs to the
// operation that made the op, which outlives its kernels' renders.
template <class V>
class ImaSimpleInputValueOp : public ImaSimpleValueOp<V> {
 public:
  explicit ImaSimpleInputValueOp(ImaSimpleInputCP<V> *input) : input(input) {}
  V getValue() override { return input->getValue(nullptr); }

 private:
  ImaSimpleInputCP<V> *input;
};
