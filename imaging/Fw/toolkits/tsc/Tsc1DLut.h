// One-dimensional look-up tables: one table of entries per channel, entry
// k answering the input value firstIndex + k. Tables are shared as counted
// constants through the image graph; `current` is the one mutable part, a
// cursor for a single owner.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "DroskSmartPtr.h"

class Tsc1DLut : public DroskRefCount<DroskMutex> {
 public:
  // The element types, as their precision codes.
  enum Precision : std::int32_t {
    unsignedChar = 0,
    signedShort = 1,
    signedLong = 2,
    singleFloat = 3,
    doubleFloat = 4,
    signedChar = 5,
    unsignedShort = 6,
    unsignedLong = 7,
  };

  Tsc1DLut(const Tsc1DLut &) = delete;
  Tsc1DLut &operator=(const Tsc1DLut &) = delete;
  virtual ~Tsc1DLut();

  // Points `current` at the channel's table moved back by firstIndex.
  virtual void *selectChannel(std::int32_t channel) = 0;
  // Replaces the table by the bracketed part of its text form; a malformed
  // text shows only in the stream's state.
  virtual void read(std::istream &stream) = 0;
  // "Tsc1DLut<type>[entries,channels(,first):e,e,...]".
  virtual void print(std::ostream &stream) const = 0;
  virtual std::int32_t getPrecision() const = 0;

  // A table of the precision the type name gives (either name), one
  // channel of one entry; TscError for a name of no table type.
  static DroskSmartPtr<Tsc1DLut> makeLut(const std::string &typeName);
  // A converted copy of the source of the given precision (see the
  // converting constructor of Tsc1DLutT); empty for a code outside 0..7.
  static DroskSmartPtr<Tsc1DLut> makeConverted(const Tsc1DLut &source, std::int32_t precision);

  std::int32_t numChannels;
  std::int32_t numEntries;
  std::int32_t firstIndex;
  // 0 borrowed; 1 the pointer array freed; 2 also each channel; 3 also
  // the one block at channel 0.
  std::int32_t ownership = 0;
  void **tables = nullptr;
  void *current = nullptr;

 protected:
  Tsc1DLut(std::int32_t channels, std::int32_t entries, std::int32_t first)
      : numChannels(channels), numEntries(entries), firstIndex(first) {}
};

// Reads a table's text form, or "NULL" for none, into the pointer.
void readTsc1DLut(std::istream &stream, DroskSmartPtr<Tsc1DLut> &pointer);
void readTsc1DLut(std::istream &stream, ConstDroskSmartPtr<Tsc1DLut> &pointer);
// The text form of a table attribute.
void readAttributeValue(std::istream &stream, ConstDroskSmartPtr<Tsc1DLut> &value);
