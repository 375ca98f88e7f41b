#include "canon_raw_check.h"

#include <algorithm>
#include <vector>

#include "failure.h"
#include "raw_damaged.h"
#include "lossless_jpeg_frame.h"
#include "raw_loader.h"

namespace korvel {
namespace {

// A camera's slices, which the decoder reads into three numbers: a count of
// slices of one width, and the width of one slice after them.
constexpr int kSlicesTag = 50752;

std::string slices_text(const std::uint16_t *slices) {
  return "its slices (" + std::to_string(slices[0]) + " of " + std::to_string(slices[1]) +
         " photosites across and one of " + std::to_string(slices[2]) + ")";
}

[[noreturn]] void refuse_slices(const std::uint16_t *slices, unsigned picture_width, const std::string &where) {
  throw Failure(where + ": " + slices_text(slices) + " do not fit its picture, " + std::to_string(picture_width) +
                " photosites across");
}

// The decoder's lossless-JPEG loader pours the samples of its JPEG, in
// their order, into the slices from left to right, each slice as many rows
// as the mosaic and as many photosites wide as its width: it finds a
// sample's slice by dividing by the first width times the rows and its row
// by dividing by its slice's width (a width of 0 it refuses as damaged,
// the last one only once its samples reach it).
// Widths that add up to more or less than the mosaic's width lay the
// samples out at another pitch than the picture's: the picture is torn
// into sheared bands, or its last slice runs past the mosaic's rows. A
// count of 0 it takes as no slices at all, the samples laid out as rows of
// the mosaic, which is what a file that states no slices means; one that
// states a count of 0 (or widths of 0) states slices that cannot be its
// picture's. A camera codes its samples in groups (a sample of each of the
// frame's components, as many across as the first one's sampling) and
// cuts its slices between groups: a slice that ends inside one lays the
// rest of the group, predicted from its start, into the next slice, and
// the picture opens scrambled.
void check_mosaic_slices(const std::uint16_t *slices, unsigned mosaic_width, const std::optional<LosslessJpegFrame> &frame,
                         const std::string &where) {
  const std::uint64_t count = slices[0], width = slices[1], last = slices[2];
  if (count == 0 || width == 0 || last == 0 || count * width + last != mosaic_width)
    refuse_slices(slices, mosaic_width, where);
  if (!frame) return;  // the loader reads no frame of such a header, which the read of the picture finds
  const std::uint64_t group = std::uint64_t{frame->components} * std::max(frame->first_sampling >> 4, 1);
  if (width % group != 0 || last % group != 0)
    throw Failure(where + ": " + slices_text(slices) + " split the groups of " + std::to_string(group) +
                  " samples its data are coded in");
}

// What a subsampled raw's loader needs of its JPEG frame: three components
// (a luma and two chroma), and the samples the decoder reads for each pair
// of columns (the luma of a pair of pixels, or of a 2 x 2 square, and one
// sample of each chroma), as it counts them from the first component's
// sampling. Any other count it leaves the picture unwritten by (fewer than
// 4) or lays the picture out over itself by. None when the frame is not
// such, or its header is not one the road reads.
std::optional<unsigned> subsampled_unit(const std::optional<LosslessJpegFrame> &frame) {
  if (!frame || frame->components != 3) return std::nullopt;
  const unsigned lumas = (frame->first_sampling >> 4) * (frame->first_sampling & 15u);
  const unsigned unit = frame->components + ((lumas - 1) & 3u);
  if (unit != 4 && unit != 6) return std::nullopt;
  return unit;
}

// The decoder's loader of Canon's subsampled raws reads the slices its own
// way: each slice the first width's samples over `unit` (see above) pairs
// of columns wide, the last one up to the picture's edge, and each in
// steps of a pair, writing the pair's two columns (for a 2 x 2 luma, and
// the two below them). A width of 0 leaves the picture unwritten; one of
// no whole number of pairs cuts the slices at another pitch than the
// data's, and one of an odd number of columns starts the next slice's
// steps on an odd column, whose writes run a column into the following
// slice (at the edge, into the next row) and leave the even columns'
// chroma, which the loader spreads to the odd ones, unwritten. The last
// width it never reads: when it is wider than the others the last slice
// stops short of the edge and the columns after it stay unwritten. Slices
// lay out the picture when no width is 0, each is a whole number of pairs,
// the last is no wider than the others, and they add up to the picture's
// columns (their pairs' samples).
void check_subsampled_slices(const std::uint16_t *slices, unsigned unit, unsigned picture_width,
                             const std::string &where) {
  const std::uint64_t count = slices[0], width = slices[1], last = slices[2];
  if (count == 0 || width == 0 || last == 0 || width % unit != 0 || last % unit != 0 || last > width ||
      2 * (count * width + last) != std::uint64_t{picture_width} * unit)
    refuse_slices(slices, picture_width, where);
}

}  // namespace

std::optional<std::uint64_t> cr2_raw_directory(const RawFile &file, bool big_endian) {
  if (file.size() < 16) return std::nullopt;
  const std::vector<std::uint8_t> header = file.bytes(0, 16);
  if (header[8] != 'C' || header[9] != 'R') return std::nullopt;
  std::uint64_t at = 0;
  for (int i = 0; i < 4; ++i) at = at << 8 | header[12 + (big_endian ? i : 3 - i)];
  return at;
}

void CanonRawCheck::note(int tag) {
  if ((tag & 0xFFFF) == kSlicesTag) slices_stated_ = true;
}

void CanonRawCheck::check(LibRaw &raw, const RawFile &file, const std::string &where) const {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const std::uint16_t *slices = unpacker.cr2_slice;
  const bool sliced = slices_stated_ || slices[0] != 0;
  const unsigned raw_width = raw.imgdata.sizes.raw_width;
  const auto data_offset = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  if (raw_loader_is(raw, "lossless_jpeg_load_raw()")) {
    if (sliced) check_mosaic_slices(slices, raw_width, lossless_jpeg_frame_header_at(file, data_offset), where);
  } else if (raw_loader_is(raw, "canon_sraw_load_raw()")) {
    const std::optional<unsigned> unit = subsampled_unit(lossless_jpeg_frame_header_at(file, data_offset));
    if (!unit) throw Failure(raw_damaged_text(where));
    if (sliced) check_subsampled_slices(slices, *unit, raw_width, where);
    // Its steps of a pair stop at the last whole pair of the raw's width,
    // the picture's columns past them left unwritten; during the loader
    // the picture is as wide as the raw when the open gave the sensor's
    // sizes for it.
    const unsigned columns = (unpacker.load_flags & 256) != 0 ? raw_width : raw.imgdata.sizes.width;
    if (columns > (raw_width & ~1u))
      throw Failure(where + ": its picture, " + std::to_string(columns) +
                    " photosites across, is no whole number of the pairs of columns its data are read in");
  }
}

}  // namespace korvel
