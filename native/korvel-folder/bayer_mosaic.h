// The decoder's develop of a plain Bayer mosaic (its black taken off, each
// colour scaled to full range, PPG demosaicing), a band of rows at a time.
// The decoder does these steps over the whole image, the scaling on one
// thread and with a pass it does not need here (a histogram), in a
// full-size image of four samples a pixel made only to be copied out: on a
// 24-megapixel raw its develop was the open's slowest step and its largest
// buffer. Here each band is developed where it is used, in a few megabytes,
// by the decoder's own steps, sample for sample, so that what the road
// makes of a raw does not depend on which of the two developed it.
#pragma once

#include <libraw/libraw.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class BayerMosaic {
 public:
  // A pixel as the decoder lays out its processed image: red, green, blue,
  // and a fourth sample the demosaic leaves as it was.
  using Pixel = std::uint16_t[4];

  // The unpacked raw's mosaic, to be developed as the decoder's
  // `dcraw_process` would with the settings in `raw.imgdata.params`. Empty
  // where the raw or the settings are not those of a plain three-colour
  // Bayer mosaic demosaiced by PPG with no other step (other mosaics, a
  // camera's own black or scaling quirks, other settings, a mosaic with
  // nothing above black): the decoder then develops it. Reads `raw`, which
  // must outlive the mosaic, and changes nothing in it.
  static std::optional<BayerMosaic> of(LibRaw &raw);

  std::size_t rows() const { return static_cast<std::size_t>(height_); }
  std::size_t columns() const { return static_cast<std::size_t>(width_); }

  // Room for a band and the rows around it that its demosaic reads, kept
  // from one band to the next: the mosaic and its greens as planes, a row's
  // red and blue as the demosaic works them out, and the band's pixels.
  struct Band {
    std::vector<std::uint16_t> mosaic, green;
    std::vector<std::uint16_t> across, down, diagonal;
    std::vector<std::uint64_t> words;
    std::unique_ptr<Pixel[]> pixels;
    std::size_t size = 0;
  };

  // Rows [first, last) of the developed image, row-major, in `band` (grown
  // to fit); returns the first row's first pixel. Bands may be developed in
  // parallel, each into a `Band` of its own.
  const Pixel *develop(std::size_t first, std::size_t last, Band &band) const;

 private:
  BayerMosaic() = default;

  const std::uint16_t *mosaic_ = nullptr;  // the active area's first photosite
  std::size_t pitch_ = 0;                  // photosites from one sensor row to the next
  int width_ = 0, height_ = 0;
  int rows_read_ = 0, columns_read_ = 0;   // of the active area that the sensor holds
  unsigned filters_ = 0;                   // the mosaic's colours, the second green its own
  unsigned demosaic_filters_ = 0;          // and with the second green as green
  int second_green_row_ = 0;
  std::uint16_t blacks_[4] = {};
  float scale_[4] = {};
};

}  // namespace korvel
