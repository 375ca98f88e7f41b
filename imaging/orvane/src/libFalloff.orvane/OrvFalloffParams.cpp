#include "OrvFalloffParams.h"

bool orvRunFalloff(const OrvFalloffParams &params) {
  return params.scale > 0 && params.stops > std::numeric_limits<float>::epsilon() &&
         params.exposure_min <= params.exposure_level && params.exposure_level <= params.exposure_max;
}

std::ostream &operator<<(std::ostream &stream, const OrvFalloffParams &params) {
  return stream << "OrvFalloffParams:\n  scale = " << params.scale << "\n  max   = " << params.max
                << "\n  stops = " << params.stops << "\n  exposure range = " << params.exposure_min << " to "
                << params.exposure_max << "\n  exposure level = " << params.exposure_level << "\n";
}
