// Camera raws and DNG files turned into the roll's working form: a 16-bit
// RGB image of linear sensor values, scaled between the file's black and
// white levels, restricted to the active sensor area and demosaiced, with no
// white balance, colour matrix, crop or tone curve.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "image.h"

namespace korvel {

class DevelopRoom;

struct DecodedRaw {
  Image16 image;  // rows × columns × 3, compact, in the decoder's RGB order
  bool camera = false;  // one colour sample per photosite (a mosaic), not three per pixel
};

// The image a raw is developed into, made for the size the decoder gives:
// compact, rows × columns × 3. The open makes it where the image is kept,
// so that the samples go there without a copy of the whole image between.
using DevelopedImageMaker = std::function<Image16(std::size_t rows, std::size_t columns)>;

// A raw file read and unpacked but not yet developed. Developing (scaling
// and demosaicing) is the step that builds the full-size image, so reading
// the next files ahead needs only their raw samples in hand.
class UnpackedRaw {
 public:
  UnpackedRaw(UnpackedRaw &&) noexcept;
  UnpackedRaw &operator=(UnpackedRaw &&) noexcept;
  ~UnpackedRaw();

  struct State;

 private:
  explicit UnpackedRaw(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;

  friend UnpackedRaw raw_folder_unpack_raw(const std::filesystem::path &path);
  friend DecodedRaw raw_folder_develop_raw(UnpackedRaw raw, DevelopRoom &room, const DevelopedImageMaker &make_image);
};

// The two halves of `raw_folder_decode_raw`, with its failures: reading and
// unpacking the file, then developing what was unpacked (into a fresh image
// unless `make_image` is given). Raws developed one after another, or at
// once, share a room (develop_room.h); without one the develop has its own.
UnpackedRaw raw_folder_unpack_raw(const std::filesystem::path &path);
DecodedRaw raw_folder_develop_raw(UnpackedRaw raw, DevelopRoom &room, const DevelopedImageMaker &make_image = {});
DecodedRaw raw_folder_develop_raw(UnpackedRaw raw, const DevelopedImageMaker &make_image = {});

// Decodes one raw file. Throws `Failure` with "<path>: <decoder text>", or
// "<path>: not an RGB raw" for a monochrome or four-colour raw. Safe to call
// from several threads at once for different files.
DecodedRaw raw_folder_decode_raw(const std::filesystem::path &path);

// A developed value (0 to 1 of full scale) as a 16-bit sample:
// trunc(min(max(v × 65535, 0), 65535)) in single precision; NaN gives 0.
std::uint16_t developed_sample(float v);

}  // namespace korvel
