// Whole-image operations that the frame renderers apply between developing a
// frame and writing or showing it: 16 to 8 bits, an automatic black point, a 16-bit look-up table, a quarter turn, and the clamp of
// 12-bit sample buffers. Each works on the image it is given and allocates
// only its result.
#pragma once

#include <cstdint>
#include <span>

#include "image.h"
#include "pixel_maps.h"

namespace korvel {

inline constexpr std::size_t kLut16Length = 65536;

// Every sample becomes its high byte (truncated). The result has the same kind
// and size; when the input is contiguous in any axis order it keeps that order.
Image8 to_8bit(const Image16 &image);

// Lifts the plane's black level (the first value above the darkest 0.1 % of
// its samples, decoded from sRGB and at most 0.12 in linear light) to 0, in
// place. A plane whose black level decodes to 0 is left alone.
void auto_black_point(ArrayView2<std::uint16_t> plane);

// One black point for all channels of a colour picture, in place: the lowest
// of the channels' black levels (as above) is lifted to 0 in every channel
// with the same table. Lifting each channel to its own black point would
// colour the shadows by whatever the frame holds (a frame with a little film
// base in a corner keeps its shadows, the same scene without it turns them
// teal or blue), so frames of one scene would differ.
void shared_black_point(ImageOf<std::uint16_t> image);
// Its two halves: the picture's black level, the lowest of its channels',
std::uint16_t picture_black_level(ImageOf<const std::uint16_t> image);
// and `level` lifted to 0 in every channel alike (nothing when it decodes
// to 0).
void lift_black_level(ImageOf<std::uint16_t> image, std::uint16_t level);

// Every sample s becomes table[s]; the table has 65536 entries.
void apply_lut16(ArrayView2<std::uint16_t> plane, std::span<const std::uint16_t> table);

// A quarter turn counter-clockwise of an RGB image: the right edge becomes the
// top. The result is a new compact image of columns × rows.
Image8 rotate_quarter_ccw(const Image8 &image);

// Every sample limited to 0..4095, in place.
void clamp_12bit(std::span<std::int16_t> buffer);

}  // namespace korvel
