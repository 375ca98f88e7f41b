// A named piece of evidence about one skin region: a small vector of state
// values, state 0 being the one that favours skin. The accessors make the
// values current first.
#pragma once

#include <cstdint>

class sdEvidence {
 public:
  sdEvidence() = default;
  sdEvidence(const sdEvidence &) = delete;
  sdEvidence &operator=(const sdEvidence &) = delete;
  virtual ~sdEvidence();

  virtual void update() = 0;

  const char *getName();
  std::int32_t getType();
  std::int32_t getNumValues();
  // 0.0 for an index outside 0 .. count - 1.
  double getValue(std::int32_t index);

 protected:
  void refresh() {
    if (!ready) update();
  }

  // Not owned: the collectors name their evidence with literals.
  const char *name = "";
  std::int32_t type = 0;
  bool ready = false;
  std::int32_t numValues = 0;
  double *values = nullptr;
};
