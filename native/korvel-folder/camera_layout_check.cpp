#include "camera_layout_check.h"

#include "cr3_raw_check.h"
#include "fujifilm_raw_check.h"
#include "hasselblad_raw_check.h"
#include "kodak_raw_check.h"
#include "lossless_jpeg_raw_check.h"
#include "panasonic_raw_check.h"
#include "phase_one_raw_check.h"
#include "picture_inside_raw.h"
#include "raw_loader.h"
#include "sony_raw_check.h"
#include "staggered_mosaic.h"

namespace korvel {

// The decoder tells its handler of every entry of every directory it reads,
// the entry's tag in the low 16 bits of `tag`.
void CameraLayoutCheck::note(void *self, int tag, int, int count, unsigned, void *, INT64) {
  auto *check = static_cast<CameraLayoutCheck *>(self);
  check->canon_.note(tag);
  check->sony_.note(tag, count);
}

void CameraLayoutCheck::watch(LibRaw &raw) {
  sony_.watch(raw);
  raw.set_exifparser_handler(&CameraLayoutCheck::note, this);
}

void CameraLayoutCheck::check(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
                              RawStream &stream, const std::string &where) const {
  refuse_staggered_mosaic(raw, where);
  // Kodak's byte-swapped JPEG is no JPEG to the lossless-JPEG loader.
  check_kodak_raw(raw, file, layout, where);
  check_lossless_jpeg_raw(raw, file, layout, where);
  // A CR3 the decoder takes for one of Canon's older small raws is the CR3
  // room's to name.
  check_cr3_raw(raw, file, stream, where);
  canon_.check(raw, file, where);
  check_fujifilm_raw(raw, file, stream, where);
  sony_.check(raw, file, layout, where);
  check_panasonic_raw(raw, where);
  check_phase_one_raw(raw, file, where);
}

bool CameraLayoutCheck::walks_loader_data(LibRaw &raw) { return cr3_bands_walked(raw); }

void CameraLayoutCheck::check_unpacked(LibRaw &raw, const RawStream &stream, const std::string &where) const {
  // Judged on the sizes as the loader leaves them: for a loader of whole
  // pixels, which decodes the picture itself, the decoder makes the raw's
  // size the picture's then. The compressed Fujifilm loader decodes the
  // raw its coding's header gives, whatever the maker's directory says.
  const bool fujifilm_coding = raw_loader_is(raw, "fuji_compressed_load_raw()");
  fit_picture_inside_raw(raw, fujifilm_coding ? "the header of its compressed coding gives" : "its loader decoded",
                         where);
  check_hasselblad_data_read(raw, stream, where);
}

}  // namespace korvel
