/*
 * Judges by what the stream noted while the loader read, so it tells something only after the
 * unpack.
 */
#include "hasselblad_raw_check.h"

#include "failure.h"
#include "raw_cut_short.h"
#include "raw_loader.h"

namespace korvel {

void check_hasselblad_data_read(LibRaw &raw, const RawStream &stream, const std::string &where) {
  if (stream.found_end() && raw_loader_is(raw, "hasselblad_load_raw()")) throw Failure(raw_cut_short_text(where));
}

}  // namespace korvel
