// The layout of a camera's own raw as the decoder's open found it, checked
// before its loader runs: the loaders walk their mosaic by these fields as
// they are, and one that does not fit the picture ends the program (a
// division by zero, a read past the mosaic's buffer) or opens as a picture
// torn into sheared bands.
#pragma once

#include <libraw/libraw.h>

#include <string>

#include "raw_file.h"

namespace korvel {

class CameraLayoutCheck {
 public:
  // Before the decoder's open of `raw`: the open tells this check which of
  // the tags it is checked by the file states. The check stays put and
  // outlives the open.
  void watch(LibRaw &raw);

  // Throws `Failure` with "<where>: <text>" when, after the decoder's open
  // (watched as above) of `file`, the raw's mosaic is staggered (a layout
  // the decoder turns by 45 degrees into a diamond on black, whose picture
  // sizes are not the mosaic's), or when the slices its lossless-JPEG data
  // are cut into (a stated count of slices of one width and a last slice
  // of another) name a count or a width of 0 or do not add up to the
  // mosaic's width. For a subsampled raw (luma and chroma, which one
  // maker's cameras make besides their mosaics) the decoder reads the
  // slices otherwise, in pairs of columns: its slices must also be whole
  // pairs, and the last no wider than the others; its picture must be
  // whole pairs; its JPEG's frame, read from `file`, must be one of a
  // subsampled raw ("<where>: the raw data is damaged").
  void check(LibRaw &raw, const RawFile &file, const std::string &where) const;

 private:
  static void note(void *self, int tag, int type, int count, unsigned order, void *stream, INT64 base);

  bool slices_stated_ = false;
};

}  // namespace korvel
