/*
 * Adds up the sizes in the table at the data's start and compares the end of the padded table and
 * blocks with the file's length, decoding nothing.
 */
#include "fuji_compressed_blocks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "failure.h"
#include "raw_cut_short.h"
#include "raw_loader.h"

namespace korvel {

void check_fuji_compressed_blocks(LibRaw &raw, const RawFile &file, const std::string &where) {
  if (!raw_loader_is(raw, "fuji_compressed_load_raw()")) return;
  const auto &unpacker = raw.get_internal_data_pointer()->unpacker_data;
  const std::uint64_t start = static_cast<std::uint64_t>(std::max<INT64>(unpacker.data_offset, 0));
  const std::uint64_t blocks = static_cast<std::uint64_t>(std::max(unpacker.fuji_total_blocks, 0));
  // The table of big-endian sizes, padded as the loader pads it to where
  // the first block starts.
  const std::uint64_t table = 4 * blocks;
  // The table's length is a multiple of 4, so its bits under 0xC are its remainder by 16: 5 blocks
  // give 20 bytes, padded to 32.
  std::uint64_t end = start + (table & 0xC ? table + 0x10 - (table & 0xC) : table);
  // Testing the start first keeps the unsigned subtraction from wrapping.
  if (start > file.size() || table > file.size() - start) throw Failure(raw_cut_short_text(where));
  const std::vector<std::uint8_t> sizes = file.bytes(start, table);
  for (std::uint64_t i = 0; i < table; i += 4)
    end += std::uint64_t{sizes[i]} << 24 | std::uint64_t{sizes[i + 1]} << 16 | std::uint64_t{sizes[i + 2]} << 8 | sizes[i + 3];
  if (end > file.size()) throw Failure(raw_cut_short_text(where));
}

}  // namespace korvel
