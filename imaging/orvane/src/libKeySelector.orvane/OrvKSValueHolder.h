// Owns one selector value of any type, so that vectors hold values of
// different types; copies are deep.
#pragma once

#include "OrvKSValue.h"

class OrvKSValueHolder {
 public:
  // Takes ownership of `value`.
  explicit OrvKSValueHolder(OrvKSValue *value = nullptr) noexcept : value(value) {}
  OrvKSValueHolder(const OrvKSValueHolder &other);
  OrvKSValueHolder &operator=(const OrvKSValueHolder &other);
  OrvKSValueHolder(OrvKSValueHolder &&other) noexcept;
  virtual ~OrvKSValueHolder();

  OrvKSValue *get() const { return value; }
  OrvKSValue *operator->() const { return value; }

 private:
  OrvKSValue *value;
};
