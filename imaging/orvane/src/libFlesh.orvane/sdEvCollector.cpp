/*
 * Sizes one evidence slot per region number from the largest label, and gives derived collectors
 * the means to fill the slots.
 */
#include "sdEvCollector.h"

#include "IemError.h"

// `numRegions` is declared before `evidence`, so it is already set when the array is sized; the
// extra entry lets region numbers serve as indices.
sdEvCollector::sdEvCollector(const IemTPlane<short> &regions)
    : numRegions(maxLabel(regions)), evidence(new sdSettableEvidence[static_cast<std::size_t>(numRegions) + 1]) {}

sdEvCollector::~sdEvCollector() { delete[] evidence; }

sdEvidence &sdEvCollector::getEvidence(std::int32_t regionNum) {
  if (regionNum < 1 || regionNum > numRegions)
    throw IemError(IemErrBounds, "getEvidence() : regionNum out of bounds", "sdEvCollector", __LINE__);
  return evidence[regionNum];
}

std::int32_t sdEvCollector::maxLabel(const IemTPlane<short> &regions) {
  regions.checkValid("sdEvCollector");
  // Starting from 0 makes negative samples count as no region.
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < regions.getRows(); ++i) {
    const short *row = regions.getRow(i);
    for (std::int32_t j = 0; j < regions.getCols(); ++j)
      if (row[j] > n) n = row[j];
  }
  return n;
}

void sdEvCollector::setPair(std::int32_t r, const char *name, double first, double second) {
  sdSettableEvidence &e = evidence[r];
  e.setName(name);
  e.setType(0);
  e.setNumValues(2);
  e.setValue(0, first);
  e.setValue(1, second);
}
