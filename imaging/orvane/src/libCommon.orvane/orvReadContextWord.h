// A 32-bit value of a scene context ("sourceType", "metric"): false when
// the name is absent, stored with another size, or the look-up fails.
#pragma once

#include <cstdint>
#include <string>

#include "OrvSceneContext.h"
#include "orvNoError.h"

inline bool orvReadContextWord(const OrvSceneContextPtr &context, const std::string &name, std::int32_t &value) {
  void *buffer = &value;
  return context && context->find(name, &buffer, 4, true) == orvNoError && buffer != nullptr;
}
