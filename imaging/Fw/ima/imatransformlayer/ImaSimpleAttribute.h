// An attribute holding a value of type T, written and read in the value's
// text form. A locked attribute refuses every write (ImaError 21 naming it).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <typeinfo>

#include "ImaAttribute.h"
#include "ImaAttributeValueText.h"

template <class T>
class ImaSimpleAttribute : public ImaAttribute {
 public:
  ImaSimpleAttribute(const std::string &name, const T &initial) : ImaAttribute(name), value_(initial) {}
  // Same name and value: unlocked, a new stamp, no callbacks.
  ImaSimpleAttribute(const ImaSimpleAttribute &other) : ImaAttribute(other), value_(other.value_) {}

  DroskSmartPtr<ImaAttribute> clone(ImaAttributeBased *oldOwner, ImaAttributeBased *newOwner) const override {
    DroskSmartPtr<ImaAttribute> copy(new ImaSimpleAttribute<T>(*this));
    cloneRegistrations(*copy, oldOwner, newOwner);
    return copy;
  }
  const std::type_info &getValueType() const override { return typeid(T); }
  void writeValue(std::ostream &stream) const override { writeAttributeValue(stream, getValue()); }
  // Notifies also when the text did not read.
  void readValue(std::istream &stream) override {
    checkUnlocked(354);
    readAttributeValue(stream, value_);
    valueChanged();
  }
  bool assignFrom(const ImaAttribute &other) override {
    const auto *same = dynamic_cast<const ImaSimpleAttribute<T> *>(&other);
    if (same == nullptr) return false;
    setValue(same->getValue());
    return true;
  }

  const T &getValue() const { return value_; }
  const T &value() const { return value_; }
  // Write access without a change notice: whoever changes the value through
  // it calls valueChanged.
  T &value() {
    checkUnlocked(343);
    return value_;
  }
  T &mutableValue() { return value(); }
  void setValue(const T &newValue) {
    checkUnlocked(332);
    value_ = newValue;
    valueChanged();
  }

 private:
  T value_;
};
