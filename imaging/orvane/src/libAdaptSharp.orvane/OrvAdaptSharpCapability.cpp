// The facade over the library's own implementation, made once here.
#include "OrvAdaptSharpCapability.h"

template class OrvAdaptSharpCapabilityT<OrvAdaptSharpCapabilityImpl, OrvAdaptSharpParams, OrvAdaptSharpResults>;
