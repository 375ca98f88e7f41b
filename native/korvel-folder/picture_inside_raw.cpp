#include "picture_inside_raw.h"

#include <cstdint>

#include "failure.h"

namespace korvel {

void check_picture_inside_raw(const LibRaw &raw, const std::string &decoded, const std::string &where) {
  const auto &s = raw.imgdata.sizes;
  if (std::uint32_t{s.left_margin} + s.width <= s.raw_width && std::uint32_t{s.top_margin} + s.height <= s.raw_height)
    return;
  const auto text = [](unsigned v) { return std::to_string(v); };
  throw Failure(where + ": the raw data is damaged: its picture, " + text(s.width) + " x " + text(s.height) +
                " photosites from row " + text(s.top_margin) + " and column " + text(s.left_margin) +
                ", lies outside the " + text(s.raw_width) + " x " + text(s.raw_height) + " " + decoded);
}

}  // namespace korvel
