// A named value written as an attribute of a start tag: ` name="value"`.
#pragma once

#include <string>

#include "IemXMLBase.h"
#include "iemXMLLines.h"

template <class T>
class IemXMLValue : public IemXMLBase {
 public:
  IemXMLValue(const std::string &name_, const T &value_) : IemXMLBase(name_), value(value_) {}
  // A value about to be read.
  explicit IemXMLValue(const std::string &name_) : IemXMLBase(name_), value() {}

  std::ostream &write(std::ostream &stream) const override {
    return stream << ' ' << name << "=\"" << value << '"';
  }
  // From the next line, which stays unread.
  void read(std::istream &stream) override { value = iemXMLConvert<T>(readXMLAttribute(stream, name, true)); }
  IemXMLBase *clone() const override { return new IemXMLValue(name, value); }

  T value;
};
