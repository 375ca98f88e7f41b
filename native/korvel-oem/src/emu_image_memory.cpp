#include "emu_image_memory.h"

#include <cstring>

#include <sys/mman.h>

#include "failure.h"

namespace korvel {
namespace {

constexpr std::uint64_t kImagePage = 4096;
// Beyond this many pieces every one is copied: the test for shared pages
// compares each piece with every other, and real libraries have a dozen.
constexpr std::size_t kMostPiecesMapped = 256;

bool touches(const EmuImagePiece &piece, std::uint64_t begin, std::uint64_t end) {
  return !piece.bytes.empty() && piece.offset < end && begin < piece.offset + piece.bytes.size();
}

// The whole pages of `pieces[k]` when they can be mapped from the file; 0
// when the piece must be copied.
std::uint64_t mappable_bytes(const std::vector<EmuImagePiece> &pieces, std::size_t k) {
  const EmuImagePiece &piece = pieces[k];
  const std::uint64_t whole = piece.bytes.size() / kImagePage * kImagePage;
  if (whole == 0 || piece.offset % kImagePage != 0 || piece.file_offset % kImagePage != 0) return 0;
  for (std::size_t other = 0; other < pieces.size(); ++other)
    if (other != k && touches(pieces[other], piece.offset, piece.offset + whole)) return 0;
  return whole;
}

}  // namespace

std::vector<EmuImagePiece> emu_image_pieces(const PeImage &image) {
  std::vector<EmuImagePiece> pieces;
  if (const auto headers = image.headers(); !headers.empty()) pieces.push_back({0, headers, 0});
  for (const PeSection &section : image.sections) {
    const auto data = section.data();
    if (!data.empty()) pieces.push_back({section.virtual_address, data, section.file_offset});
  }
  return pieces;
}

EmuImageMemory::EmuImageMemory(const PeImage &image, std::size_t length) : length_(length) {
  KORVEL_CHECK(length > 0 && length % kImagePage == 0);
  void *memory = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw Failure("unicorn: NOMEM");
  data_ = static_cast<std::uint8_t *>(memory);

  std::vector<EmuImagePiece> pieces = emu_image_pieces(image);
  std::erase_if(pieces, [this](const EmuImagePiece &piece) { return !holds(piece); });
  const bool may_map = image.file && pieces.size() <= kMostPiecesMapped;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const EmuImagePiece &piece = pieces[k];
    std::uint64_t mapped = may_map ? mappable_bytes(pieces, k) : 0;
    if (mapped != 0 && !image.file->map_pages_at(data_ + piece.offset, piece.file_offset, mapped)) mapped = 0;
    if (mapped != 0) ++mapped_pieces_;
    std::memcpy(data_ + piece.offset + mapped, piece.bytes.data() + mapped, piece.bytes.size() - mapped);
  }
}

EmuImageMemory::~EmuImageMemory() { ::munmap(data_, length_); }

bool EmuImageMemory::holds(const EmuImagePiece &piece) const {
  return piece.offset <= length_ && piece.bytes.size() <= length_ - piece.offset;
}

}  // namespace korvel
