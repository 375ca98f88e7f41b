// What Asea's analysis hands out: the shared table length and the five
// tables (red, green, blue, flare, contrast), which stay the analysis's
// own; an absent table is null.
#pragma once

#include <cstdint>
#include <ostream>

struct OrvAseaResults {
  std::int32_t lutSize = 0;
  const std::int16_t *RedAseaLut = nullptr;
  const std::int16_t *GreenAseaLut = nullptr;
  const std::int16_t *BlueAseaLut = nullptr;
  const std::int16_t *FlareAseaLut = nullptr;
  const std::int16_t *ContrastAseaLut = nullptr;
};

// "# OrvAseaResults:", the length and the five tables in the order red,
// green, blue, flare, contrast.
std::ostream &operator<<(std::ostream &stream, const OrvAseaResults &results);
