// A 16-bit clip table: every signed 16-bit value indexes it directly and
// finds low up to 0, itself from 1 to high, high above. The engine keeps one
// for 12-bit samples (bits 12, low 0, high 4095).
#pragma once

#include <cstdint>
#include <memory>

template <class T>
class OrvClipLut;

template <>
class OrvClipLut<short> {
 public:
  // No table for a negative low or more than 16 bits, or when no memory.
  OrvClipLut(std::uint16_t bits, short low, short high);
  virtual ~OrvClipLut();
  OrvClipLut(const OrvClipLut &) = delete;
  OrvClipLut &operator=(const OrvClipLut &) = delete;

  bool isValid() const { return center != nullptr; }
  // The entry of `value`; only on a valid table.
  short operator[](short value) const { return center[value]; }
  // Entry 0 of the table: entries -32768 to 32767 around it.
  const short *getCenter() const { return center; }

 private:
  std::unique_ptr<short[]> table;
  short *center = nullptr;
};

// The process's clip table of 12-bit samples (12, 0, 4095), made on first
// use and only read afterwards.
const OrvClipLut<short> &orvClipLut12();
