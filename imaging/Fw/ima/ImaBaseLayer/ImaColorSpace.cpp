/*
 * Compares colour spaces and converts them to and from text. Reading a shared pointer takes the
 * class name up to the bracket, has the registry make an object of that class, and lets the
 * object's own read fill in bands and range. The flag is neither written nor read.
 */
#include "ImaColorSpace.h"

#include <istream>
#include <ostream>
#include <typeinfo>

#include "ImaColorSpaceRegistry.h"
#include "ImaCoreMisc.h"

namespace ima_color_space {

constexpr int kMostSkipped = 255;

// Takes characters up to and including `last`, at most 255 of them.
void skipThrough(std::istream &stream, char last) { stream.ignore(kMostSkipped, last); }

template <class T>
void readInto(std::istream &stream, T &field) {
  // Since C++11 a failed number read stores 0 in its target, so a local takes it and the field
  // keeps its value.
  T value{};
  if (stream >> value) field = value;
}

}  // namespace ima_color_space

ImaColorSpace::~ImaColorSpace() = default;

bool ImaColorSpace::equals(const ImaColorSpace &other) const {
  return isSameClass(other) && minValue == other.minValue && maxValue == other.maxValue &&
         getNumBands() == other.getNumBands();
}

bool ImaColorSpace::isSameClass(const ImaColorSpace &other) const { return typeid(*this) == typeid(other); }

std::string ImaColorSpace::getClassName() const { return ImaCoreMisc::className(typeid(*this)); }

void ImaColorSpace::print(std::ostream &stream) const {
  stream << getClassName() << "[b=" << getNumBands() << ", min=" << minValue << ", max=" << maxValue << ']';
}

// Depends on the exact layout of print. In "[b=3, min=0, max=255]" the two gets take "b=", each
// later skip runs through the next '=', and the last get takes ']'.
void ImaColorSpace::read(std::istream &stream) {
  using namespace ima_color_space;
  skipThrough(stream, '[');
  stream.get();
  stream.get();
  readInto(stream, numBands);
  skipThrough(stream, '=');
  readInto(stream, minValue);
  skipThrough(stream, '=');
  readInto(stream, maxValue);
  stream.get();
}

std::istream &operator>>(std::istream &stream, ConstDroskSmartPtr<ImaColorSpace> &space) {
  if (stream.peek() == 'N') {
    stream.get();
    if (stream.peek() == 'U') {
      for (int i = 0; i < 3; ++i) stream.get();
      space.release();
      return stream;
    }
    // Returns the N so that a class name starting with it is read whole.
    stream.putback('N');
  }
  stream >> std::ws;
  std::string className;
  // The '[' stays in the stream because read skips up to it itself.
  while (className.size() < 255 && stream.peek() != '[' && stream.peek() != std::char_traits<char>::eof())
    className += static_cast<char>(stream.get());
  const ConstDroskSmartPtr<ImaColorSpace> made = ImaColorSpaceRegistry::create(className);
  // The cast writes only to the fresh clone from create, not to the registered prototype.
  const_cast<ImaColorSpace &>(*made).read(stream);
  space = made;
  return stream;
}

void writeColorSpace(std::ostream &stream, const ConstDroskSmartPtr<ImaColorSpace> &space) {
  if (space.isNull())
    stream << "NULL";
  else
    space->print(stream);
}
