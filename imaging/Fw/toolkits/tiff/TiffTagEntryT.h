// A directory entry with its value: one number, a string or a vector.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TiffTagEntry.h"

namespace tiff_tag_entry_t {

template <class T>
void printValue(std::ostream &out, const T &value) {
  out << value;
}

// 8-bit values print as numbers, never as characters.
inline void printValue(std::ostream &out, char value) { out << static_cast<int>(value); }
inline void printValue(std::ostream &out, signed char value) { out << static_cast<int>(value); }
inline void printValue(std::ostream &out, unsigned char value) { out << static_cast<int>(value); }

// Elements go back through the overloads, so a vector of bytes prints as numbers too. The byte
// overloads must stay above this template, since lookup on a built-in element type finds nothing
// declared later.
template <class T>
void printValue(std::ostream &out, const std::vector<T> &values) {
  out << "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out << ",";
    printValue(out, values[i]);
  }
  out << "]";
}

}  // namespace tiff_tag_entry_t

template <class T>
class TiffTagEntryT : public TiffTagEntry {
 public:
  TiffTagEntryT(std::uint32_t tag, std::uint16_t type, std::uint32_t count, T value)
      : TiffTagEntry(tag, type, count), value_(std::move(value)) {}

  // The caller owns the copy. The copy constructor is private, so outside code duplicates an entry
  // through here, with its full type and value.
  TiffTagEntry *clone() const override { return new TiffTagEntryT(*this); }

  void print(std::ostream &out) const override {
    // An entry for tag 258 with three shorts of 8 prints as {258,3,3,([8,8,8])}.
    out << "{" << tag() << "," << type() << "," << count() << ",(";
    tiff_tag_entry_t::printValue(out, value_);
    out << ")}";
  }

  T &value() { return value_; }
  const T &value() const { return value_; }

 private:
  TiffTagEntryT(const TiffTagEntryT &) = default;

  T value_;
};
