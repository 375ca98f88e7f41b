#include "panasonic_raw_check.h"

#include "failure.h"
#include "raw_loader.h"

namespace korvel {

// The rows the loader of the sixth coding decodes at a time.
constexpr unsigned kRowsAGroup = 16;

void check_panasonic_raw(LibRaw &raw, const std::string &where) {
  if (!raw_loader_is(raw, "panasonicC6_load_raw()")) return;
  const unsigned rows = raw.imgdata.sizes.raw_height;
  if (rows % kRowsAGroup == 0) return;
  throw Failure(where + ": the raw data is damaged: its raw of " + std::to_string(rows) + " rows ends in " +
                std::to_string(rows % kRowsAGroup) +
                " rows short of a group of sixteen, which the loader of its coding leaves undecoded");
}

}  // namespace korvel
