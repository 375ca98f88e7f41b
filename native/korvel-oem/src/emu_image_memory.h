// A library's image as the guest sees it, in host memory of its own that
// the engine maps: zeros, then the header bytes, then each section's raw
// data at its RVA, a later section over an earlier one.
//
// A section whose raw data starts on a page of the file and at a page of
// the image, and whose whole pages hold nothing of the headers or of any
// other section, is mapped from the file copy-on-write instead of copied
// (its last, partial page copied). A session reads a few megabytes of a
// library of fifteen and writes to fewer, and here fresh pages cost more
// than copying into them: a copy touches every page, a mapping only those
// the guest uses. Stores to a mapped page reach neither the file nor any
// other session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pe.h"

namespace korvel {

// One run of the image's bytes: the headers or a section's raw data, at
// `offset` from the image base, read from `file_offset` of the file.
struct EmuImagePiece {
  std::uint64_t offset = 0;
  std::span<const std::uint8_t> bytes;
  std::uint64_t file_offset = 0;
};

// The headers (when there are any) and then every section with raw data, in
// the order they are laid.
std::vector<EmuImagePiece> emu_image_pieces(const PeImage &image);

class EmuImageMemory {
 public:
  // `length` bytes (a multiple of the page size, not 0) holding every piece
  // that lies wholly inside them; "unicorn: NOMEM" when the system has no
  // memory to give.
  EmuImageMemory(const PeImage &image, std::size_t length);
  ~EmuImageMemory();
  EmuImageMemory(const EmuImageMemory &) = delete;
  EmuImageMemory &operator=(const EmuImageMemory &) = delete;

  std::uint8_t *data() const { return data_; }
  std::size_t length() const { return length_; }
  // Whether the piece lies wholly inside, and so was laid here.
  bool holds(const EmuImagePiece &piece) const;
  // How many of the pieces were mapped from the file.
  std::size_t mapped_pieces() const { return mapped_pieces_; }

 private:
  std::uint8_t *data_ = nullptr;
  std::size_t length_ = 0;
  std::size_t mapped_pieces_ = 0;
};

}  // namespace korvel
