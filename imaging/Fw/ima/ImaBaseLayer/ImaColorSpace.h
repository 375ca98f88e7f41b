// What the bands of an image mean: how many there are, what each is
// called and which range their values span. Colour spaces are shared
// through counted references; the family of named classes is made from one
// table (ImaColorSpaceFamily.h) and found by class name in the registry.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class ImaColorSpace : public DroskRefCount<DroskMutex> {
 public:
  ImaColorSpace(std::int32_t numBands, double minValue, double maxValue)
      : numBands(numBands), minValue(minValue), maxValue(maxValue) {}
  ImaColorSpace(const ImaColorSpace &other)
      : DroskRefCount<DroskMutex>(), numBands(other.getNumBands()), minValue(other.minValue),
        maxValue(other.maxValue), flag(other.getFlag()) {}
  ImaColorSpace &operator=(const ImaColorSpace &) = delete;
  virtual ~ImaColorSpace();

  // A new colour space of the same class, equal to this one, unreferenced.
  virtual ImaColorSpace *clone() const = 0;
  // Same class, range and band count; the flag is not compared.
  virtual bool equals(const ImaColorSpace &other) const;
  virtual bool isSameClass(const ImaColorSpace &other) const;
  bool isSameType(const ImaColorSpace &other) const { return isSameClass(other); }
  virtual std::int32_t getNumBands() const { return numBands; }
  virtual std::string getChannelName(std::int32_t band) const = 0;
  // The short name ("RGB"), which several classes may share.
  virtual std::string getName() const = 0;
  // The readable class name ("ImaRGBColorSpace"), unique in the family.
  virtual std::string getClassName() const;
  // "<class name>[b=<bands>, min=<min>, max=<max>]"
  virtual void print(std::ostream &stream) const;
  // The bracket part of the text form into this object; a number that does
  // not read leaves its field and the stream failed.
  virtual void read(std::istream &stream);
  virtual bool isRGBLike() const { return false; }
  virtual bool isYCCLike() const { return false; }
  virtual bool hasAlpha() const { return false; }
  // The short name of the class with the alpha band added or removed.
  virtual const char *getAlphaTwinName() const { return nullptr; }
  virtual bool getFlag() const { return flag; }
  virtual void setFlag(bool value) { flag = value; }
  virtual ConstDroskSmartPtr<ImaColorSpace> withBands(std::int32_t n) const = 0;
  virtual ConstDroskSmartPtr<ImaColorSpace> withRange(double min, double max) const = 0;

  // The same operations under the names the colour engine's callers use.
  bool isEqual(const ImaColorSpace &other) const { return equals(other); }
  std::string bandName(std::int32_t band) const { return getChannelName(band); }
  const char *alphaCounterpartName() const { return getAlphaTwinName(); }
  ConstDroskSmartPtr<ImaColorSpace> withNumBands(std::int32_t n) const { return withBands(n); }
  // The same copies handed out through a smart pointer that then holds
  // the one reference.
  void cloneWithBands(std::int32_t n, ConstDroskSmartPtr<ImaColorSpace> &copy) const { copy = withBands(n); }
  void cloneWithRange(double min, double max, ConstDroskSmartPtr<ImaColorSpace> &copy) const {
    copy = withRange(min, max);
  }

  std::int32_t numBands;
  double minValue;
  double maxValue;
  bool flag = false;
};

// "NULL", or a class name and its bracket part: a new colour space of that
// class from the registry (ImaError 13 for an unregistered class).
std::istream &operator>>(std::istream &stream, ConstDroskSmartPtr<ImaColorSpace> &space);
inline void readColorSpace(std::istream &stream, ConstDroskSmartPtr<ImaColorSpace> &space) { stream >> space; }
// "NULL" for none, else the colour space's print.
void writeColorSpace(std::ostream &stream, const ConstDroskSmartPtr<ImaColorSpace> &space);
