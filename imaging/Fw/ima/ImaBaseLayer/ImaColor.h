// A colour as a list of channel values, optionally tied to a colour space
// that says how many channels it has and which code values are legal.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"

class ImaColor {
 public:
  // n channels of 0, no colour space.
  explicit ImaColor(std::int32_t n = 0);
  // Shares the other's colour space, copies its channels.
  ImaColor(const ImaColor &other) = default;
  ImaColor &operator=(const ImaColor &other) = default;
  ~ImaColor();

  std::int32_t numChannels() const { return static_cast<std::int32_t>(channels.size()); }
  // ImaError 7 for an index outside the channels. Values changed through
  // it are not checked against the colour space again.
  double &operator[](std::int32_t i);
  double operator[](std::int32_t i) const;
  // ImaError 400 when the band counts differ, 13 when a channel lies outside
  // the space's range; nothing changes then. Null drops the space.
  void setColorSpace(const ConstDroskSmartPtr<ImaColorSpace> &space);
  const ConstDroskSmartPtr<ImaColorSpace> &getColorSpace() const { return colorSpace; }

  ConstDroskSmartPtr<ImaColorSpace> colorSpace;
  std::vector<double> channels;

 private:
  void checkIndex(std::int32_t i) const;
};

// "ImaColor[<space>:<c0,c1,...>]", the space part only with a space.
std::ostream &operator<<(std::ostream &stream, const ImaColor &color);
std::istream &operator>>(std::istream &stream, ImaColor &color);
