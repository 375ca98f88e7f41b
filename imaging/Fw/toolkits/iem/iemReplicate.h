// Enlargement by whole factors: every element becomes an rx x cx block.
#pragma once

#include <cstdint>

#include "IemImage.h"
#include "IemPlane.h"

// A new plane of rx * rows by cx * cols of the input's type; float
// elements are copied bit for bit. Factors below 1 (or a result too large
// to address) are a "Bad argument passed to function".
IemPlane iemReplicate(const IemPlane &inT, std::int32_t rx, std::int32_t cx);
// Every plane of the image, into a new image of the same type and depth.
IemImage iemReplicate(const IemImage &in, std::int32_t rx, std::int32_t cx);
