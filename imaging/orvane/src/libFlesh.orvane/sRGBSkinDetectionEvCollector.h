// "skin": each region's mean skin likelihood, cut at a fifth of the largest
// mean of the frame and shaped by a logistic step.
#pragma once

#include <cstdint>

#include "IemPlane.h"
#include "IemTPlane.h"
#include "sdEvCollector.h"

class sRGBSkinDetectionEvCollector : public sdEvCollector {
 public:
  // `likelihood` is a plane of the region plane's size holding 0 .. 255, of
  // any element type; the mode word is kept and not used.
  sRGBSkinDetectionEvCollector(const IemTPlane<short> &regions, const IemPlane &likelihood, std::int32_t mode);
  ~sRGBSkinDetectionEvCollector() override = default;

  std::int32_t getMode() const { return mode; }

 private:
  std::int32_t mode;
};
