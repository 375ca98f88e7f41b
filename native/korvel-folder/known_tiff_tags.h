// The tags of a TIFF raw without a DNG version that the decoder is given
// when it decodes the file as the DNG the road judged. A camera's own
// format keeps tags of its own in its raw's directory (where its slices
// lie, its own levels or pattern), which the decoder would read the
// picture by and the road's strict reading does not; any other tag is
// left out, so that what is decoded is what was judged. (A tag the road
// does not know is no sign of a camera's format by itself: a DNG whose
// version tag was renamed holds one.)
#pragma once

#include <cstdint>

namespace korvel {

// Whether `tag` is one of: a tag of the strict reading's rules (see
// tiff_directory.h); a baseline TIFF tag that describes rather than lays
// out the image (document name, description, resolution, software, date,
// artist, host, copyright, XMP, IPTC, ICC profile, the EXIF and GPS links);
// a TIFF/EP tag a camera or converter writes into the raw's directory
// (exposure, f-number, ISO, dates, focal length, standard ID, sensing
// method); or a DNG tag (the DNG blocks 50706-50781, 50827-50833, 50879,
// 50931-50942, 50964-50975, 50981-50982, 51008-51009, 51022, 51041,
// 51089-51091, 51107-51112, 51125), which the decoder reads as a DNG's
// once the directory is given to it as one.
bool is_known_tiff_tag(std::uint16_t tag);

}  // namespace korvel
