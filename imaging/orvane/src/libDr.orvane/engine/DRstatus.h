#ifndef KORVEL_DR_STATUS_H
#define KORVEL_DR_STATUS_H

#include <cstdint>

// Status codes of the defect engine: 0 success, negative failures.
constexpr int32_t kDRok = 0;
constexpr int32_t kDRbadArgument = -1;   // null pointer, value out of range, no memory (plane create)
constexpr int32_t kDRoutside = -2;       // outside a plane; buffers missing, too few or too small
constexpr int32_t kDRsizeMismatch = -3;  // planes of different size; nothing to release
constexpr int32_t kDRwrongState = -4;    // wrong state, settings that fail validation
constexpr int32_t kDRlineRegion = -5;    // a red-eye region that is a line; histogram too small
constexpr int32_t kDRunknownCode = -6;   // combination code outside 0..15
constexpr int32_t kDRfilterFailed = -99; // a median line could not be filtered
constexpr int32_t kDRnoPlane = -100;     // a plane missing, or aliased where it must not be

#endif
