#include "sony_raw_check.h"

#include "failure.h"
#include "raw_loader.h"

namespace korvel {

void check_sony_raw(LibRaw &raw, const std::string &where) {
  if (raw_loader_is(raw, "sony_ljpeg_load_raw()"))
    throw Failure(where + ": a lossless compressed Sony ARW, which the road does not read yet");
}

}  // namespace korvel
