/*
 * Picks a track's coding header out of the box walk by full path and track number, each match
 * overwriting the last; the walk's returned fault is ignored.
 */
#include "cr3_coding_box.h"

#include "cr3_boxes.h"

namespace korvel {

std::optional<Cr3CodingBox> cr3_coding_box(const RawFile &file, int track) {
  std::optional<Cr3CodingBox> found;
  walk_cr3_boxes(file, [&](const Cr3Box &box) {
    if (box.path == "moovtrakmdiaminfstblstsdCRAWCMP1" && box.track == track)
      found = Cr3CodingBox{box.content_at, static_cast<std::int64_t>(box.content_bytes)};
  });
  return found;
}

}  // namespace korvel
