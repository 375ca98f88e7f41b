// Whether the decoder knows a file for a camera's raw by its header: the
// test a file of the name "RAW" is held to before the roll takes it. The
// name is the older raws of Panasonic's and Leica's bodies and of the
// Contax N Digital, whose headers the decoder reads; but it is also any
// file so named (a text, an image, a disk image), and the decoder takes a
// file of no header it knows, but of exactly the size of one of the raws
// of its table of headerless sensor dumps, for that raw, whatever bytes
// the file holds.
#pragma once

#include <filesystem>

namespace korvel {

// True when the decoder's open of the file at `path` finds a camera, and
// finds the same camera in the same bytes one byte longer: no two sizes of
// the decoder's table of headerless raws are one byte apart, so that a
// camera found at both sizes was found by the file's header. False for a
// file that cannot be read. Never throws.
bool camera_by_header(const std::filesystem::path &path);

}  // namespace korvel
