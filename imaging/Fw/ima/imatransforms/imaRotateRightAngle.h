// The exported interface's turn by a right angle: planar unsigned 16-bit
// samples turned clockwise (90), half round (180) or anticlockwise (any
// other angle) in place; angle 0 leaves them alone. The caller's buffer
// then holds the turned image (height x width for a quarter turn).
#pragma once

#include <cstdint>

void imaRotateRightAngle(std::uint16_t *samples, std::int32_t width, std::int32_t height, std::int32_t bands,
                         std::int32_t angle);
