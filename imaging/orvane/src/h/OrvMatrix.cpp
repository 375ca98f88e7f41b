#include "OrvMatrix.h"

// Every element type, compiled once for both builds.
template class OrvMatrix<std::uint8_t>;
template class OrvMatrix<std::int8_t>;
template class OrvMatrix<std::uint16_t>;
template class OrvMatrix<std::int16_t>;
template class OrvMatrix<std::uint32_t>;
template class OrvMatrix<std::int32_t>;
template class OrvMatrix<float>;
template class OrvMatrix<double>;
