// The exported interface's scale and turn: planar unsigned 16-bit samples
// resampled (type 1 bilinear, 2 bicubic, else nearest) and then turned
// (90 clockwise, 180, 270 anticlockwise, else not at all), so that the
// result is newWidth x newHeight; a quarter turn resamples to newHeight x
// newWidth first. Two or four bands are taken as their first one or three.
// The colour space selector 0 or 4 names ROMM samples, any other RPD.
// `destination` takes newWidth x newHeight x the bands used.
#pragma once

#include <cstdint>

void imaScaleAndRotate(std::uint16_t *samples, std::int32_t width, std::int32_t height, std::int32_t bands,
                       std::uint16_t *destination, std::int32_t newWidth, std::int32_t newHeight, std::int32_t angle,
                       std::int32_t resamplingType, std::int32_t colorSpace);
