// The Dei value of a scene as the path stored it: the value, its named
// contributions, the metrics the tree was walked over and the TERMINAL
// node it ended in.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "OrvDeiMetricData.h"

struct OrvDeiValue {
  std::string name;
  float value = 0.0f;
};

struct OrvDeiResults {
  std::int16_t DeiResult = 0;
  std::vector<OrvDeiValue> values;
  OrvDeiMetricData MetricData;
  std::int32_t terminalNode = -1;
};

// "OrvDeiResults:", the value, one line per contribution, the node and the
// metrics.
std::ostream &operator<<(std::ostream &stream, const OrvDeiResults &results);
