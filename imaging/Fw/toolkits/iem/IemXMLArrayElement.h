// An array of values, one per line with a comma, between two comment lines
// that together with the values read as an array declaration:
//    <name Size="n" >
//   <!-- type variable[] = { -->
//   value,
//   ...
//   <!-- }; -->
//   </name>
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "IemError.h"
#include "IemMemMgr.h"
#include "IemXMLElement.h"
#include "iemFormat.h"

template <class T>
class IemXMLArrayElement : public IemXMLElement<T> {
 public:
  // Policy 1 borrows `data` (never freed here), 2 adopts it (freed with
  // the element, made with new[]), anything else copies `count` elements.
  IemXMLArrayElement(const std::string &name_, T *data_, std::uint32_t count_, const std::string &typeText_,
                     const std::string &variableName_, std::int32_t memoryPolicy_)
      : IemXMLElement<T>(name_), count(count_), typeText(typeText_), variableName(variableName_),
        memoryPolicy(memoryPolicy_) {
    if (memoryPolicy == IemMemMgr::kBorrow || memoryPolicy == IemMemMgr::kAdopt) {
      data = data_;
    } else {
      data = new T[count];
      for (std::uint32_t i = 0; i < count; ++i) data[i] = data_[i];
    }
  }
  ~IemXMLArrayElement() override { release(); }

  std::ostream &write(std::ostream &stream) const override {
    stream << " <" << this->name << " Size=\"" << count << "\" >\n";
    stream << "<!--" << ' ' << typeText << ' ' << variableName << "[] = { " << "-->\n";
    for (std::uint32_t i = 0; i < count; ++i) stream << data[i] << ",\n";
    stream << "<!--" << " }; " << "-->\n";
    return stream << "</" << this->name << ">\n";
  }

  // Takes a new array of the start tag's Size; values a failing stream did
  // not supply stay 0. A damaged value line throws, keeping what was read.
  void read(std::istream &stream) override {
    const DroskSmartPtr<IemXMLValue<int>> size(new IemXMLValue<int>("Size"));
    readXMLStartTag(stream, this->name, {DroskSmartPtr<IemXMLBase>(size)}, false);
    if (size->value < 0)
      throw IemError(IemErrIO,
                     iemFormat("IemXMLArrayElement parse error. Bad size %d in element %s", size->value,
                               this->name.c_str()),
                     "IemXML", __LINE__);
    release();
    count = static_cast<std::uint32_t>(size->value);
    data = new T[count]();
    memoryPolicy = IemMemMgr::kCopy;
    readXMLLine(stream);
    for (std::uint32_t i = 0; i < count && stream.good(); ++i) {
      const std::string line = readXMLLine(stream);
      const std::size_t first = line.find_first_not_of(" \t\n"), comma = line.find(',');
      if (first == std::string::npos || comma == std::string::npos)
        throw IemError(IemErrIO, "IemXMLArrayElement parse error. Couldn't parse: " + line + " in element " + this->name,
                       "IemXML", __LINE__);
      data[i] = iemXMLConvert<T>(line.substr(first, comma > first ? comma - first : 0));
    }
    readXMLLine(stream);
    readXMLTag(stream, "/" + this->name, false);
  }

  IemXMLBase *clone() const override {
    return new IemXMLArrayElement(this->name, data, count, typeText, variableName, IemMemMgr::kCopy);
  }

  T *data = nullptr;
  std::uint32_t count;
  std::string typeText;
  std::string variableName;
  std::int32_t memoryPolicy;

 private:
  void release() {
    if (memoryPolicy != IemMemMgr::kBorrow) delete[] data;
    data = nullptr;
  }
};
