// What the road knows of Sony's raws beyond what the decoder checks.
//
// The decoder reads a Sony TIFF raw of compression 6 (the lossless
// compressed ARWs of the ILCE-1, the ILCE-7 IV and later bodies) with a
// loader of its own: it reads the tiles' offsets from where the raw's
// directory keeps them (a single piece from where its one offset points),
// and decodes the lossless-JPEG frame each starts with, of four components
// a unit of 2 x 2 photosites, over its tile, row after row as the frame
// gives them. It takes each frame as it is and counts no error: a frame
// smaller than its tile, or of other than four components, leaves photosites
// of the raw unwritten (as the heap held them) or reads past the frame's
// row, one larger writes over its neighbours, one whose data end early or
// are damaged reads on into the next tile's bytes; and it never writes a
// raw's last row or column of an odd count. Each tile is judged before the
// loader runs.
//
// Its loader of the older compressed coding (most Sony bodies', 32767 in
// the raw's directory, one byte a photosite) decodes each row in blocks of
// 32 photosites and only whole ones: the columns after the last whole
// block stay as the heap held them. It decodes as many rows as the
// picture has, from the raw's first. A picture that reads photosites it
// leaves so is refused before it runs.
//
// The decoder also takes any raw directory of exactly four tile offsets for
// a Sinar back's four shots, whatever its maker, and reads such a Sony raw
// as four uncompressed pictures that the file does not hold: told of every
// entry its open reads, this room undoes that choice for a lossless Sony raw
// as soon as the entry is read, so that the decoder goes on to choose, and
// to set up, its Sony loader as for any other count of tiles.
#pragma once

#include <libraw/libraw.h>

#include <optional>
#include <string>

#include "raw_file.h"
#include "raw_layout.h"

namespace korvel {

class SonyRawCheck {
 public:
  // Before the decoder's open of `raw`, which must tell `note` of every
  // entry it reads; the check stays put and outlives the open.
  void watch(LibRaw &raw);
  // An entry of `tag` (the decoder's directory index plus one in the bits
  // above 20, as its handler of entries is told) of `count` values, about
  // to be read.
  void note(int tag, int count);

  // Checks the Sony raw the decoder opened from `file`, whose TIFF raw
  // image is `layout`, before its loader runs; throws `Failure` with a
  // text naming `where`:
  // - "...: the file is cut short: ..." when the tiles' offsets, or a
  //   tile's data that do not decode whole, run past the end of the file;
  // - "...: the raw's header does not hold together: ..." when the decoder
  //   reads the tiles from other places than the raw's directory gives;
  // - "...: the raw data is damaged: ..." when the tiles are not of whole
  //   units of 2 x 2 photosites, the picture reads an odd last row or
  //   column of the raw, a tile's frame is not of its tile's size, of four
  //   components and of the raw's bits, or its data do not decode whole
  //   and end, at an end of image, inside the tile's bytes, or the
  //   picture of its older compressed coding would lose more than a
  //   quarter of its width to the columns after the last whole block of
  //   32 photosites of the raw (less is cut away: the picture ends with
  //   the last whole block), or starts below its first row;
  // - "...: a lossless compressed Sony ARW of four tiles ..." when the
  //   decoder still takes it for four shots (its directory's entries read
  //   so that the choice was never undone).
  // Raws of other loaders pass untouched.
  void check(LibRaw &raw, const RawFile &file, const std::optional<RawLayout> &layout,
             const std::string &where) const;

 private:
  struct FourShotsUndo {
    void (LibRaw::*loader)();  // as the decoder had chosen before the entry
    unsigned raw_count;
  };

  LibRaw *raw_ = nullptr;
  std::optional<FourShotsUndo> undo_;
};

}  // namespace korvel
