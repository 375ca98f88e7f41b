// The base of the skin evidence collectors: one settable evidence per region
// number 1 .. n of a region plane (entry 0 is never filled). A collector does
// all its work when it is built and is read-only afterwards.
#pragma once

#include <cstdint>

#include "IemTPlane.h"
#include "sdSettableEvidence.h"

class sdEvCollector {
 public:
  // n is the largest sample of the plane (0 when none is above 0).
  explicit sdEvCollector(const IemTPlane<short> &regions);
  sdEvCollector(const sdEvCollector &) = delete;
  sdEvCollector &operator=(const sdEvCollector &) = delete;
  virtual ~sdEvCollector();

  virtual std::int32_t getNumRegions() const { return numRegions; }
  // Throws the plane toolkit's bounds error for a number outside 1 .. n.
  virtual sdEvidence &getEvidence(std::int32_t regionNum);

  // The largest region number of a plane, 0 for none above 0.
  static std::int32_t maxLabel(const IemTPlane<short> &regions);
  // Calls f(r, row, column) for every pixel of a region 1 .. n, in raster
  // order.
  template <class F>
  static void forEachRegionPixel(const IemTPlane<short> &regions, std::int32_t n, F f) {
    for (std::int32_t i = 0; i < regions.getRows(); ++i) {
      const short *row = regions.getRow(i);
      for (std::int32_t j = 0; j < regions.getCols(); ++j)
        if (row[j] >= 1 && row[j] <= n) f(static_cast<std::int32_t>(row[j]), i, j);
    }
  }

 protected:
  // Region r's evidence named `name` (type 0) with the two values.
  void setPair(std::int32_t r, const char *name, double first, double second);

  std::int32_t numRegions;
  sdSettableEvidence *evidence;
};
