#include "camera_layout_check.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "failure.h"

namespace korvel {
namespace {

// A camera's slices, which the decoder reads into three numbers: a count of
// slices of one width, and the width of one slice after them.
constexpr int kSlicesTag = 50752;

// The decoder's lossless-JPEG loader pours the samples of its JPEG, in
// their order, into the slices from left to right, each slice as many rows
// as the mosaic and as many photosites wide as its width: it finds a
// sample's slice by dividing by the first width times the rows and its row
// by dividing by its slice's width, so that a width of 0 divides by zero.
// Widths that add up to more or less than the mosaic's width lay the
// samples out at another pitch than the picture's: the picture is torn
// into sheared bands, or its last slice runs past the mosaic's rows. A
// count of 0 it takes as no slices at all, the samples laid out as rows of
// the mosaic, which is what a file that states no slices means; one that
// states a count of 0 (or widths of 0) states slices that cannot be its
// picture's.
void check_slices(LibRaw &raw, const std::string &where) {
  libraw_decoder_info_t decoder{};
  if (raw.get_decoder_info(&decoder) != LIBRAW_SUCCESS || !decoder.decoder_name ||
      std::strcmp(decoder.decoder_name, "lossless_jpeg_load_raw()") != 0)
    return;
  const std::uint16_t *slices = raw.get_internal_data_pointer()->unpacker_data.cr2_slice;
  const std::uint64_t count = slices[0], width = slices[1], last = slices[2];
  const unsigned mosaic_width = raw.imgdata.sizes.raw_width;
  if (count == 0 || width == 0 || last == 0 || count * width + last != mosaic_width)
    throw Failure(where + ": its slices (" + std::to_string(count) + " of " + std::to_string(width) +
                  " photosites across and one of " + std::to_string(last) + ") do not fit its picture, " +
                  std::to_string(mosaic_width) + " photosites across");
}

}  // namespace

// The decoder tells its handler of every entry of every directory it reads,
// the entry's tag in the low 16 bits of `tag`.
void CameraLayoutCheck::note(void *self, int tag, int, int, unsigned, void *, INT64) {
  if ((tag & 0xFFFF) == kSlicesTag) static_cast<CameraLayoutCheck *>(self)->slices_stated_ = true;
}

void CameraLayoutCheck::watch(LibRaw &raw) { raw.set_exifparser_handler(&CameraLayoutCheck::note, this); }

void CameraLayoutCheck::check(LibRaw &raw, const std::string &where) const {
  // The decoder's sizes of a staggered mosaic are those of the diamond it
  // makes of it later, larger than the mosaic it unpacks; on it no frame or
  // film base of the road could be found either.
  if (raw.is_fuji_rotated())
    throw Failure(where + ": the colour filter array is not a rectangular mosaic (a staggered one, which the decoder "
                          "turns by 45 degrees)");
  const bool sliced = raw.get_internal_data_pointer()->unpacker_data.cr2_slice[0] != 0;
  if (slices_stated_ || sliced) check_slices(raw, where);
}

}  // namespace korvel
