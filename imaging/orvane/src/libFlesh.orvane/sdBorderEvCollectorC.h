// "BorderC": the share of each region's outline that lies in the frame's
// border strips of width w.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdBorderEvCollectorC : public sdEvCollector {
 public:
  sdBorderEvCollectorC(const IemTPlane<short> &regions, std::int32_t w);
  ~sdBorderEvCollectorC() override = default;
};
