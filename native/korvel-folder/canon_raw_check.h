// What the road knows of Canon's raws, in one place: where a CR2's header
// puts its raw image's directory, and the layout of its lossless-JPEG data
// as the decoder's open found it, checked before its loader runs. The
// loaders walk the slices the data are cut into, and a subsampled raw's
// frame, as they are: one that does not fit the picture ends the program
// (a division by zero, a write past the mosaic's buffer) or opens as a
// picture torn into sheared bands or scrambled.
#pragma once

#include <libraw/libraw.h>

#include <cstdint>
#include <optional>
#include <string>

#include "raw_file.h"

namespace korvel {

// Where a CR2's header (its TIFF header, then "CR", the format's version
// and the offset of its raw image's directory) puts its raw image's
// directory, whose tags name neither a raw image nor a mosaic; none for
// other files.
std::optional<std::uint64_t> cr2_raw_directory(const RawFile &file, bool big_endian);

class CanonRawCheck {
 public:
  // Told of every tag of every directory the decoder's open reads (the
  // tag's number in its low 16 bits): whether the file states its slices
  // is known only so.
  void note(int tag);

  // Throws `Failure` with "<where>: <text>" when, after the decoder's open
  // of `file` (each of whose tags was noted as above), the slices its
  // lossless-JPEG data are cut into (a stated count of slices of one width
  // and a last slice of another) name a count or a width of 0, do not add
  // up to the mosaic's width, or split the groups of samples the JPEG's
  // frame codes together. For a subsampled raw (luma and chroma, which
  // Canon's cameras make besides their mosaics) the decoder reads the
  // slices otherwise, in pairs of columns: its slices must also be whole
  // pairs, and the last no wider than the others; its picture must be
  // whole pairs; its JPEG's frame, read from `file`, must be one of a
  // subsampled raw ("<where>: the raw data is damaged"). Does nothing for
  // raws read by other loaders.
  void check(LibRaw &raw, const RawFile &file, const std::string &where) const;

 private:
  bool slices_stated_ = false;
};

}  // namespace korvel
