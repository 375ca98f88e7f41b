// What the Pfd capability hands out after an analysis: the size of the
// tone table it holds and the table itself (the implementation's own, valid
// until its next analysis or its end).
#pragma once

#include <cstdint>
#include <ostream>

struct OrvPfdResults {
  std::int32_t lutSize = 0;
  const std::int16_t *paToneLut = nullptr;
};

// "OrvPfdResults:", the size, and the table eight entries to a line.
std::ostream &operator<<(std::ostream &stream, const OrvPfdResults &results);
