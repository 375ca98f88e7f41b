#include "OrvKernel.h"

// Every element type, compiled once for both builds.
template class OrvKernel<std::uint8_t>;
template class OrvKernel<std::int8_t>;
template class OrvKernel<std::uint16_t>;
template class OrvKernel<std::int16_t>;
template class OrvKernel<std::uint32_t>;
template class OrvKernel<std::int32_t>;
template class OrvKernel<float>;
template class OrvKernel<double>;
