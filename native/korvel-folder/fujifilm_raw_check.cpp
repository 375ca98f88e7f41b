#include "fujifilm_raw_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "big_endian.h"
#include "failure.h"
#include "raw_cut_short.h"
#include "raw_damaged.h"
#include "raw_loader.h"

namespace korvel {
namespace {

constexpr std::uint32_t kCodingSignature = 0x4953;  // "IS"
constexpr std::size_t kCodingHeaderBytes = 16;

// What does not hold together in the coding's header `h`, as the decoder
// judges it before it takes the coding (its reading of the header, rule
// for rule, limits and all): nothing when it takes it. Byte 2
// tells the lossy coding (0) from the lossless (1). The width's own limit
// lies above what sixteen blocks make, so the blocks bound it first.
std::optional<std::string> coding_header_fault(const std::array<std::uint8_t, kCodingHeaderBytes> &h) {
  const unsigned lossless = h[2], raw_type = h[3], bits = h[4];
  const std::uint32_t height = big_endian(&h[5], 2), rounded_width = big_endian(&h[7], 2),
                      width = big_endian(&h[9], 2), block_width = big_endian(&h[11], 2), blocks = h[13],
                      lines = big_endian(&h[14], 2);
  if (lossless > 1)
    return "its coding " + std::to_string(lossless) + " is neither 0 (lossy) nor 1 (lossless)";
  if (raw_type != 0 && raw_type != 16) return "its raw type " + std::to_string(raw_type) + " is neither 0 nor 16";
  if (bits != 12 && bits != 14 && bits != 16) return "its samples of " + std::to_string(bits) + " bits";
  if (height < 6 || height > 0x4002 || height % 6 != 0)
    return "its height " + std::to_string(height) + " is no multiple of six up to 16,386";
  if (width < 0x300 || width > 0x4200 || width % 24 != 0)
    return "its width " + std::to_string(width) + " is no multiple of 24 from 768 to 16,896";
  if (block_width != 0x300) return "its blocks are " + std::to_string(block_width) + " wide, not 768";
  if (rounded_width > 0x4200 || rounded_width % block_width != 0 || rounded_width < width ||
      rounded_width - width >= block_width)
    return "its width rounded to blocks, " + std::to_string(rounded_width) + ", is not its width " +
           std::to_string(width) + " rounded to blocks of 768";
  if (blocks == 0 || blocks > 16 || blocks != rounded_width / block_width)
    return "its " + std::to_string(blocks) + " blocks in a row do not make its width rounded to blocks";
  if (lines == 0 || lines > 0xAAB || lines != height / 6)
    return "its " + std::to_string(lines) + " lines are not its height in lines of six rows";
  return std::nullopt;
}

// The decoder looks for a coding's header in a Fujifilm raw whose data
// are of no uncompressed size (16-bit or packed 14-bit samples), and in
// an X-H2S's whose data of the 16-bit size would end past the file (that
// camera records the uncompressed size over compressed data). It leaves
// its loader for uncompressed samples when it rejects the header.
bool decoder_looks_for_coding_header(LibRaw &raw, const RawFile &file) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto &sizes = raw.imgdata.sizes;
  if (std::uint64_t{sizes.raw_width} * sizes.raw_height * 2 != unpacker.data_size) return true;
  return std::string_view(raw.imgdata.idata.normalized_model) == "X-H2S" &&
         static_cast<INT64>(file.size()) < INT64{unpacker.data_size} + unpacker.data_offset;
}

void check_coding_header(LibRaw &raw, const RawFile &file, const std::string &where) {
  if (!raw_loader_is(raw, "unpacked_load_raw()") || !decoder_looks_for_coding_header(raw, file)) return;
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const auto start = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  if (start > file.size() || file.size() - start < kCodingHeaderBytes) return;
  std::array<std::uint8_t, kCodingHeaderBytes> header{};
  file.read(start, header);
  if (big_endian(header.data(), 2) != kCodingSignature) return;
  if (const std::optional<std::string> fault = coding_header_fault(header))
    throw Failure(
        raw_damaged_text(where, "the header of its compressed coding does not hold together (" + *fault + ")"));
}

// The blocks lie in the file, after the table of their sizes, padded as
// the loader pads it to 16 bytes, and, in the lossy coding, a table of
// each block's quantisation bases, one a line, its lines rounded up to
// 16. The loader reads that table without looking at what it got: one cut
// off by the file's end would leave its bases as the memory held them.
void check_blocks(LibRaw &raw, const RawFile &file, const std::string &where) {
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const std::uint64_t start = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::uint64_t blocks = static_cast<std::uint64_t>(std::max(unpacker.fuji_total_blocks, 0));
  const std::uint64_t table = 4 * blocks;
  const std::uint64_t lines = static_cast<std::uint64_t>(std::max(unpacker.fuji_total_lines, 0));
  const std::uint64_t bases = unpacker.fuji_lossless ? 0 : blocks * ((lines + 0xF) & ~std::uint64_t{0xF});
  std::uint64_t end = start + ((table + 0xF) & ~std::uint64_t{0xF}) + bases;
  if (start > file.size() || table > file.size() - start) throw Failure(raw_cut_short_text(where));
  const std::vector<std::uint8_t> sizes = file.bytes(start, table);
  for (std::uint64_t i = 0; i < table; i += 4) end += big_endian(&sizes[i], 4);
  if (end > file.size()) throw Failure(raw_cut_short_text(where));
}

// A block reader that has used up its block asks for the nothing that is
// left of it, goes on once with a zero byte of its own when that read
// finds nothing, and throws out of its loop when the next finds nothing
// again, at the same place. The second is answered with a byte of the
// stream's ones, so that the reader goes on over whatever follows (the
// file's next bytes, then the stream's ones past its end) and its loop
// ends with its block's lines; a whole block's picture never needs it.
RawStream::EmptyReadAnswer block_reader_answer() {
  return [empty_reads_at = std::vector<std::uint64_t>{}](std::uint64_t at, std::uint8_t *out) mutable -> std::size_t {
    if (std::find(empty_reads_at.begin(), empty_reads_at.end(), at) == empty_reads_at.end()) {
      // One a block: the loop's readers read the file in turn.
      empty_reads_at.push_back(at);
      return 0;
    }
    *out = RawStream::kPastEnd;
    return 1;
  };
}

}  // namespace

void check_fujifilm_raw(LibRaw &raw, const RawFile &file, RawStream &stream, const std::string &where) {
  if (raw.imgdata.idata.maker_index != LIBRAW_CAMERAMAKER_Fujifilm || raw.imgdata.idata.dng_version != 0) return;
  check_coding_header(raw, file, where);
  if (!raw_loader_is(raw, "fuji_compressed_load_raw()")) return;
  check_blocks(raw, file, where);
  stream.answer_empty_reads(block_reader_answer());
}

}  // namespace korvel
