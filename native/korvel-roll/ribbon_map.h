// The ribbon in the work folder, read through a read-only memory map.
//
// Each reader maps the file itself and keeps the mapping only as long as it
// needs the samples; a new cut renames a fresh file into place, so a mapping
// of the earlier ribbon stays valid until its reader lets it go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "mapped_file.h"
#include "pixel_maps.h"

namespace korvel {

// The ribbon's samples: along the strip × across × channels (at least 3).
using RibbonView = ImageOf<const std::uint16_t>;

// The mapped bytes as a .npy array of unsigned 16-bit samples with three axes.
// Throws the .npy reader's message for anything else. The view borrows the
// bytes.
RibbonView read_ribbon(std::span<const std::uint8_t> bytes);

// The infrared ribbon: two axes, along × across.
ArrayView2<const std::uint16_t> read_ir_ribbon(std::span<const std::uint8_t> bytes);

// A mapped ribbon together with its view, which stays valid while `owner`
// (the mapping, or whatever holds it) lives.
struct MappedRibbon {
  std::shared_ptr<const void> owner;
  RibbonView view;
};

// `map_file` then `read_ribbon`; a malformed file fails with "<path>: <reader message>".
MappedRibbon map_ribbon(const std::filesystem::path &path);

// Gives the memory of a mapped ribbon's rows back to the system once a reader
// is done with them (whole pages inside the rows only). They stay readable:
// touched again, they are read again from the file. Without this a reader
// going through the whole ribbon would hold all of it. Rows of anything but
// a mapped file are left as they are.
void release_ribbon_rows(const RibbonView &rows);

// Reads the pages of a mapped ribbon's rows in at once, ahead of a reader
// that goes through all of them: one call instead of a fault per page. Where
// the system cannot, the reader's faults read them as before.
void populate_ribbon_rows(const RibbonView &rows);

}  // namespace korvel
