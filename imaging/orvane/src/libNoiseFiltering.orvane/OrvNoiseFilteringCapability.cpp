// The facade over the library's own implementation, made once here.
#include "OrvNoiseFilteringCapability.h"

template class OrvNoiseFilteringCapabilityT<OrvNoiseFilteringCapabilityImpl, OrvNoiseFilteringParams>;
