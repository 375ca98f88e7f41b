// The JPEG strips or tiles of a raw image, decoded before the raw decoder
// takes them: a DNG's, and those of a camera's TIFF raw that the decoder's
// lossless-JPEG loader reads. The decoder starts each one on trust and leaves what
// it cannot decode as zeros (or, for lossy JPEG, as what the JPEG library
// made of data cut short) without counting an error, so damaged data opens
// as a blank or smeared scan; only strips and tiles that decode whole, into
// the frame their place in the image needs, are left to it.
#pragma once

#include <cstdint>
#include <string>

#include "raw_layout.h"

namespace korvel {

// Throws `Failure` with "<where>: the raw data is damaged" when a strip or
// tile of the lossless- or lossy-JPEG raw image `layout` of the DNG `file`
// (which `layout.check` has passed) does not decode whole from its own
// bytes, or decodes into a frame of other columns or samples than its strip
// or tile holds, or of fewer rows. A frame is compared with its piece
// before anything is decoded or made for it, and each piece is read alone.
// Does nothing for other compressions.
void check_raw_jpeg_data(const RawFile &file, const RawLayout &layout, const std::string &where);

// The same for a camera's TIFF raw read by the decoder's lossless-JPEG
// loader, whose frames each camera lays out its own way over its pieces: a
// lossless JPEG piece (compression 6, 7 or 99) is checked for a frame that
// decodes whole, of whatever size. A piece whose count runs past the end of
// the file (a count its maker may have written wrong, see RawLayout::check)
// is judged as far as the file goes: one that does not decode from there
// is cut short (see raw_cut_short.h). Does nothing for other compressions.
void check_camera_jpeg_data(const RawFile &file, const RawLayout &layout, const std::string &where);

}  // namespace korvel
