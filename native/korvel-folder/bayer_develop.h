// The decoder's develop of a plain Bayer mosaic (its black taken off, each
// colour scaled to full range, PPG demosaicing), worked in rows on the
// pool. The decoder does the same steps on a thread of its own for the
// scaling and a pass over the whole image it does not need here (a
// histogram), so on a 24-megapixel raw it is the open's slowest step; these
// are its steps as it does them, sample for sample, so that what the road
// makes of a raw does not depend on which of the two developed it.
#pragma once

#include <libraw/libraw.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvel {

// A developed mosaic: rows × columns pixels of four 16-bit samples (red,
// green, blue, and one the demosaic leaves as it was), row-major, as the
// decoder lays out its own processed image.
struct BayerImage {
  std::unique_ptr<std::uint16_t[][4]> pixels;
  std::size_t rows = 0;
  std::size_t columns = 0;
};

// The image the decoder's `dcraw_process` would make of the unpacked raw,
// with the decoder's settings as they stand in `raw.imgdata.params`. Empty
// where the raw or the settings are not those of a plain three-colour
// Bayer mosaic demosaiced by PPG with no other step (other mosaics, a
// camera's own black or scaling quirks, other settings): the caller then
// has the decoder develop it. Leaves `raw` as it was either way.
std::optional<BayerImage> bayer_develop(LibRaw &raw);

}  // namespace korvel
