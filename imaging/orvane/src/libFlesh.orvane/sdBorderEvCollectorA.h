// "BorderA": which frame sides (strips of width w) each region touches, as
// one of six states from none to all four.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdEvCollector.h"

class sdBorderEvCollectorA : public sdEvCollector {
 public:
  sdBorderEvCollectorA(const IemTPlane<short> &regions, std::int32_t w);
  ~sdBorderEvCollectorA() override = default;
};
