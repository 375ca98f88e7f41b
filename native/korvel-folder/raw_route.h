// How the road reads a raw, chosen in one place: which decoder reads its
// samples, and what of the file is checked before it does. A TIFF raw is
// read as a DNG when it names a DNG version, or when it names none but
// carries no camera's maker note, names no maker whose raws are such TIFFs
// (Hasselblad, Imacon, Leaf, Phase One, Sinar: see raw_route.cpp) and
// holds a mosaic or linear samples of a DNG's compression (nothing else
// tells it from a DNG whose version tag was dropped); any other TIFF raw,
// and every raw of a camera's own container, is read by the decoder's
// loader of its camera's format. The data of every TIFF raw are checked
// whoever reads them (see RawLayout::check): what routes a raw can never
// take it around the checks.
#pragma once

#include <optional>
#include <string>

#include "raw_file.h"
#include "raw_layout.h"

namespace korvel {

struct RawRoute {
  RawReader reader = RawReader::camera;
  std::optional<RawLayout> layout;  // of a TIFF raw; none for a camera's own container

  // The route of `file`, with the failures of `RawLayout::read`.
  static RawRoute of(const RawFile &file, const std::string &where);

  // The checks every road shares, for a TIFF raw: its layout read by the
  // route's reader (see RawLayout::check) and, read as a DNG, JPEG pieces
  // that decode (see raw_jpeg_check.h). A camera's pieces are judged after
  // the decoder's open, by the loader it chose for them (see
  // camera_layout_check.h). Throws `Failure` with "<where>: <text>".
  void check(const RawFile &file, const std::string &where) const;
};

}  // namespace korvel
