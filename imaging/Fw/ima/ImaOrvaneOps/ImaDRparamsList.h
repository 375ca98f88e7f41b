// The results of one defect detection: one engine context per region (null
// where the region took no part), the size of the image detected on and
// the defect type. Copies share the contexts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaDRContext.h"

class ImaDRparamsList {
 public:
  // ImaError 3 "Size of DR detection and correction images must be related
  // by an integer factor" unless w x h is the detection size scaled by one
  // whole factor, up or down.
  void checkCorrectionSize(std::int32_t w, std::int32_t h) const;

  std::vector<DroskSmartPtr<ImaDRContext>> contexts;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t functionType = 0;
};

// The list travels on value points, whose text form needs these: written
// as its size and type; it cannot be read back (the contexts are the
// engine's memory).
std::ostream &operator<<(std::ostream &stream, const ImaDRparamsList &list);
std::istream &operator>>(std::istream &stream, ImaDRparamsList &list);
