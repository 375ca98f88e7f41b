/*
 * Compares LibRaw's reported loader name with the given one, case included.
 */
#include "raw_loader.h"

#include <cstring>

namespace korvel {

bool raw_loader_is(LibRaw &raw, const char *name) {
  libraw_decoder_info_t decoder{};
  // A failed query or null name gives false before strcmp runs.
  return raw.get_decoder_info(&decoder) == LIBRAW_SUCCESS && decoder.decoder_name != nullptr &&
         std::strcmp(decoder.decoder_name, name) == 0;
}

}  // namespace korvel
