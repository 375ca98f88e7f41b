// Where a CR3's track keeps the header of its coding (its "CMP1" box),
// found as the decoder's parser finds it. The parser reads at most 85
// bytes of the box into a buffer of its own and the coding's header from
// it, a field just past the box's end included: a box shorter than the
// fields its flags promise leaves them unread or as the buffer held them
// (what another track's box left there, or nothing the file gave), so the
// box is judged by its size in the file itself, which the decoder does not
// keep.
#pragma once

#include <cstdint>
#include <optional>

#include "raw_file.h"

namespace korvel {

// A coding's header box: where its contents start in the file and how
// many bytes its box gives them (which may run past the file's end).
struct Cr3CodingBox {
  std::uint64_t at = 0;
  std::int64_t bytes = 0;
};

// The box of the coding of the track numbered `track` (from 0) of the CR3
// `file`, walked as the decoder's parser walks its boxes (see cr3_boxes.h):
// the last such box of the track, as the last is the one it keeps; none
// when the walk meets none.
std::optional<Cr3CodingBox> cr3_coding_box(const RawFile &file, int track);

}  // namespace korvel
