// A named value on a line of its own: ` <name>value</name>`.
#pragma once

#include <string>

#include "IemXMLValue.h"

template <class T>
class IemXMLElement : public IemXMLValue<T> {
 public:
  IemXMLElement(const std::string &name_, const T &value_) : IemXMLValue<T>(name_, value_) {}

  std::ostream &write(std::ostream &stream) const override {
    return stream << " <" << this->name << '>' << this->value << "</" << this->name << ">\n";
  }
  void read(std::istream &stream) override {
    this->value = iemXMLConvert<T>(readXMLElement(stream, this->name, false));
  }
  IemXMLBase *clone() const override { return new IemXMLElement(this->name, this->value); }

 protected:
  // For the array element, which does not use the value.
  explicit IemXMLElement(const std::string &name_) : IemXMLValue<T>(name_) {}
};
