// What an image file's header may claim. A header is outside input: before
// anything is built or allocated for the size it declares (and before that
// size is handed to a caller that allocates planes for it), the size must be
// one that the file's own data can hold, and not above a fixed cap.
#pragma once

#include <cstdint>
#include <string>

// The most pixels an image file may declare: 2^30, about 1.07 gigapixels,
// well above any scan of a frame of film (a 4x5 inch sheet at 4000 dpi is a
// third of it), yet small enough that the planes of the file exports (three
// 16-bit samples a pixel) stay within a machine's memory.
constexpr std::int64_t kImaMostFilePixels = std::int64_t{1} << 30;

// Empty when a width x height image of `bitsPerPixel` bits a pixel, stored
// with a coding that unpacks one byte of data into at most `expansion`
// bytes, fits the cap and can be held by the `dataBytes` bytes of the file;
// otherwise the reason, as a sentence.
inline std::string imaDeclaredImageSizeProblem(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel,
                                               std::int64_t dataBytes, std::int64_t expansion) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width <= 0 || height <= 0) return "The file declares " + size + ".";
  if (width > kImaMostFilePixels / height)
    return "The file declares " + size + ", more than the " + std::to_string(kImaMostFilePixels) +
           " pixels an image file may have.";
  // At most 2^30 pixels of at most 2^22 bits: no overflow.
  const std::int64_t rowBytes = (width * bitsPerPixel + 7) / 8;
  if (rowBytes * height > dataBytes * expansion)
    return "The file declares " + size + " of " + std::to_string(bitsPerPixel) + " bits, more than its " +
           std::to_string(dataBytes) + " bytes can hold.";
  return std::string();
}
