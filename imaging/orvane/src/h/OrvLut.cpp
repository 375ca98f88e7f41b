#include "OrvLut.h"

// Every element type, compiled once for both builds.
template class OrvLut<std::uint8_t>;
template class OrvLut<std::int8_t>;
template class OrvLut<std::uint16_t>;
template class OrvLut<std::int16_t>;
template class OrvLut<std::uint32_t>;
template class OrvLut<std::int32_t>;
template class OrvLut<float>;
template class OrvLut<double>;
