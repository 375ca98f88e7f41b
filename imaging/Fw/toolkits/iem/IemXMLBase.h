// The common base of the toolkit's XML dialect: counted objects that know
// their tag (or attribute name), write themselves to a text stream, read
// themselves back from one and clone themselves. The dialect is line
// oriented and reads only what its own writers produce.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "DroskMutex.h"
#include "DroskRefCount.h"

class IemXMLBase : public DroskRefCount<DroskMutex> {
 public:
  explicit IemXMLBase(const std::string &name_) : name(name_) {}
  IemXMLBase(const IemXMLBase &) = delete;
  IemXMLBase &operator=(const IemXMLBase &) = delete;
  virtual ~IemXMLBase();

  virtual std::ostream &write(std::ostream &stream) const = 0;
  // Failures throw "I/O error" with the line read.
  virtual void read(std::istream &stream) = 0;
  virtual IemXMLBase *clone() const = 0;

  const std::string &getName() const { return name; }

 protected:
  std::string name;
};
