#include "OrvMatrix.h"

// Every element type, compiled once for both builds.
#define ORV_MATRIX_INSTANCE(type) template class OrvMatrix<type>;
ORV_FOR_EACH_ELEMENT_TYPE(ORV_MATRIX_INSTANCE)
#undef ORV_MATRIX_INSTANCE
