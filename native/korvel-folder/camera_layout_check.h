// The layout of a camera's own raw as the decoder's open found it, checked
// before its loader runs, each part by the loader that reads it, and what
// the loader decoded, checked after it ran: the loaders walk their mosaic
// by these fields as they are, and one that does not fit the picture ends
// the program (a division by zero, a read past the mosaic's buffer) or
// opens as a picture torn into sheared bands. Each maker's own checks live
// in a room named after it; this check only hands the raw to them, and is
// the only one that does.
#pragma once

#include <libraw/libraw.h>

#include <cstdint>
#include <optional>
#include <string>

#include "canon_raw_check.h"
#include "raw_file.h"
#include "raw_layout.h"
#include "raw_stream.h"
#include "sony_raw_check.h"

namespace korvel {

class CameraLayoutCheck {
 public:
  // Before the decoder's open of `raw`: the open tells this check which of
  // the tags it is checked by the file states, and the Sony room undoes a
  // choice of loader the decoder makes by another maker's rule (see
  // sony_raw_check.h). The check stays put and outlives the open.
  void watch(LibRaw &raw);

  // Throws `Failure` with "<where>: <text>" when, after the decoder's open
  // (watched as above) of `file`, whose TIFF raw image is `layout` (none
  // for a camera's own container), the raw's mosaic is staggered (see
  // staggered_mosaic.h), its lossless-JPEG pieces, read by the decoder's
  // lossless-JPEG loader, do not decode whole or its frame does not cover
  // the raw (see lossless_jpeg_raw_check.h), or its maker's layout does not
  // fit its picture or is one the decoder does not decode (see
  // cr3_raw_check.h, canon_raw_check.h, fujifilm_raw_check.h,
  // sony_raw_check.h, panasonic_raw_check.h, kodak_raw_check.h and
  // phase_one_raw_check.h; the CR3 and Fujifilm rooms also set how `stream`
  // answers their loaders' reads). A piece another
  // loader reads (Hasselblad's coding, say, which is framed as lossless
  // JPEG but not coded as it) is that loader's to read.
  void check(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout, RawStream &stream,
             const std::string &where) const;

  // Whether the check above walks every coded byte of the loader's data of
  // `raw` before the loader runs (see cr3_bands_walked): the picture is then
  // judged by that walk, not by the bytes its data take.
  static bool walks_loader_data(LibRaw &raw);

  // Throws `Failure` with "<where>: <text>" when the loader of `raw`, run
  // after the checks above and read through `stream`, left part of the
  // picture unwritten: a picture larger than the raw the loader decoded
  // (see picture_inside_raw.h), whatever its maker, or one its maker's room
  // knows to be so (see hasselblad_raw_check.h). A picture its margins
  // alone push past the raw is cut to it, when the raw holds most of it.
  void check_unpacked(LibRaw &raw, const RawStream &stream, const std::string &where) const;

 private:
  static void note(void *self, int tag, int type, int count, unsigned order, void *stream, INT64 base);

  CanonRawCheck canon_;
  SonyRawCheck sony_;
};

}  // namespace korvel
