#include "OrvKSValueHolder.h"

OrvKSValueHolder::OrvKSValueHolder(const OrvKSValueHolder &other)
    : value(other.value != nullptr ? other.value->clone() : nullptr) {}

OrvKSValueHolder &OrvKSValueHolder::operator=(const OrvKSValueHolder &other) {
  if (this != &other) {
    // The clone comes first, so a failed one leaves this holder as it was.
    OrvKSValue *copy = other.value != nullptr ? other.value->clone() : nullptr;
    delete value;
    value = copy;
  }
  return *this;
}

OrvKSValueHolder::OrvKSValueHolder(OrvKSValueHolder &&other) noexcept : value(other.value) { other.value = nullptr; }

OrvKSValueHolder::~OrvKSValueHolder() { delete value; }
