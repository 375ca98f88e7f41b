#include "OrvLut.h"

// Every element type, compiled once for both builds.
#define ORV_LUT_INSTANCE(type) template class OrvLut<type>;
ORV_FOR_EACH_ELEMENT_TYPE(ORV_LUT_INSTANCE)
#undef ORV_LUT_INSTANCE
