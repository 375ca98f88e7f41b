// Colour samples (8-bit red, green, blue) of rendered synthetic faces and
// red pupils, from which the colour tables are estimated.
#pragma once

#include <cstdint>
#include <vector>

struct RedeyeRgb {
  double r, g, b;
};

// Skin pixels of faces drawn over a range of skin tones, each lit by a
// gradient with shading towards the face's rim and sensor noise.
std::vector<RedeyeRgb> faceSkinSamples(std::uint32_t seed, int faces);
// Pixels of red pupils (flash reflected by the retina): saturated reds and
// red-oranges from dark to bright, the glint left out.
std::vector<RedeyeRgb> redPupilSamples(std::uint32_t seed, int pupils);
