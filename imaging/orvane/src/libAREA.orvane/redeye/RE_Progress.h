// What a caller of the red-eye detector offers to follow and stop it: the
// detector asks before each stage whether to stop and reports each region
// it starts.
#pragma once

#include <cstdint>

class RE_Progress {
 public:
  virtual ~RE_Progress() = default;
  // True to stop.
  virtual bool Cancelled() = 0;
  // "Detecting eyes", the region being started (from 1) and how many there
  // are; true to stop.
  virtual bool Report(const char *text, std::int32_t current, std::int32_t total) = 0;
};
