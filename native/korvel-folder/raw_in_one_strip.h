// A tiled DNG rewritten with its raw image in one strip, for the raw
// decoder. The decoder reads uncompressed samples as one run of rows from
// the first piece on, whatever the directory says of tiles, so a tiled file
// opens as stripes of tile rows; the same samples in one strip it reads
// right, with every level, pattern and area of the file's own directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "raw_layout.h"

namespace korvel {

// The file at `path`, whose raw image `layout` describes as uncompressed
// tiles (and which `layout.check` has passed), with those samples
// gathered into one strip after the file's own bytes and the raw image's
// directory rewritten to name that strip in place of its tiles. Throws
// `Failure` with "<where>: <text>" when the file cannot be read or its
// tiles cannot be gathered.
std::vector<std::uint8_t> raw_in_one_strip(const std::filesystem::path &path, const std::string &where,
                                           const RawLayout &layout);

}  // namespace korvel
