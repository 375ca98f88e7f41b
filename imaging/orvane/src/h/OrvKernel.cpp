#include "OrvKernel.h"

// Every element type, compiled once for both builds.
#define ORV_KERNEL_INSTANCE(type) template class OrvKernel<type>;
ORV_FOR_EACH_ELEMENT_TYPE(ORV_KERNEL_INSTANCE)
#undef ORV_KERNEL_INSTANCE
