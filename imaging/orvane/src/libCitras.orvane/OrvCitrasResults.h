// What a Citras analysis hands out: the tone table's length and the table,
// which stays the implementation's own (null when it holds none).
#pragma once

#include <cstdint>
#include <ostream>

struct OrvCitrasResults {
  std::int32_t lutSize = 0;
  const std::int16_t *ToneLut = nullptr;
};

// "OrvCitrasResults:", the length and the table.
std::ostream &operator<<(std::ostream &stream, const OrvCitrasResults &results);
