/*
 * Corrects a frame's visible samples with its infrared channel by running the emulated library on
 * them. Samples are scaled to the library's range, packed as planes into one guest heap block,
 * processed in place there, read back and compared with what was sent in. Changed pixels are
 * scaled back and all others keep their input. The emulator session is created on a thread's first
 * frame and kept for its later ones. Row loops may run in parallel, while guest calls and guest
 * heap work stay on the calling thread.
 */
#include "ombrel_stage.h"

#include <string>

#include "failure.h"

namespace korvel {
namespace {

constexpr std::uint32_t kPlanesWord = 300;  // record word 4, stored by the library and not read
constexpr std::uint32_t kOmbrelRecordSize = 48;
// The highest multiple of 16 that fits in 32 bits, so rounding an accepted size up to a 16-byte
// class cannot wrap.
constexpr std::uint64_t kLargestBlock = 0xFFFFFFF0;

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void put_le16(std::uint8_t *bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t get_le16(const std::uint8_t *bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Both limits apply before the cast, because converting a float outside the 16-bit range is
// undefined. The cast drops the fraction, so a caller that wants rounding adds 0.5 itself.
std::uint16_t truncate_limited(float v, float top) {
  if (v < 0.0f) v = 0.0f;
  if (v > top) v = top;
  return static_cast<std::uint16_t>(v);
}

// Frees a heap block of the session when the frame's work leaves, whether it
// succeeded or not, so a failed frame leaves no guest memory behind either.
class BlockGuard {
 public:
  BlockGuard(EmuSession &session, std::uint32_t address) : session_(session), address_(address) {}
  // A copy would free the same address twice, and the second free could hit a block handed out
  // again in between.
  BlockGuard(const BlockGuard &) = delete;
  BlockGuard &operator=(const BlockGuard &) = delete;
  ~BlockGuard() { ombrel_heap_free(session_, address_); }

 private:
  EmuSession &session_;
  std::uint32_t address_;
};

// Four planes of width × height little-endian samples, one after the other:
// the three visible channels, then the infrared.
Buffer<std::uint8_t> pack_planes(ImageOf<const std::uint16_t> visible, ArrayView2<const std::uint16_t> infrared) {
  const std::size_t rows = infrared.rows, columns = infrared.columns, plane = rows * columns;
  Buffer<std::uint8_t> bytes(8 * plane);
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t c = 0; c < 4; ++c) {
      // Byte offset of row y in plane c. With 2 rows of 4 columns a plane has 8 samples, so the
      // last infrared row starts at 2 * (3 * 8 + 4) = 56 of 64 bytes.
      std::uint8_t *row = bytes.data() + 2 * (c * plane + y * columns);
      for (std::size_t x = 0; x < columns; ++x)
        put_le16(row + 2 * x, c < 3 ? visible.at(y, x, c) : infrared.at(y, x));
    }
  });
  return bytes;
}

// Expects the three visible planes only, 6 bytes per pixel, and interleaves them by pixel.
Array3<std::uint16_t> unpack_visible(const Buffer<std::uint8_t> &bytes, std::size_t rows, std::size_t columns) {
  const std::size_t plane = rows * columns;
  Array3<std::uint16_t> planes(rows, columns, 3);
  ImageOf<std::uint16_t> out = planes.view();
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) out.at(y, x, c) = get_le16(bytes.data() + 2 * (c * plane + y * columns + x));
  });
  return planes;
}

}  // namespace

// ---- conversions ----

std::uint16_t ombrel_visible_in(std::uint16_t sample) {
  // 1000 becomes 175, and so does 1003. Samples of 300 or less become 0.
  return truncate_limited((static_cast<float>(sample) - 300.0f) * 0.25f, 16383.0f);
}

std::uint16_t ombrel_infrared_in(std::uint16_t sample) {
  // Adding and subtracting 300 is exact in float here, so the result is a quarter of the sample:
  // 1000 gives 250. The limit matters at the top, where 65535 would give 16383.75.
  return truncate_limited(((static_cast<float>(sample) + 300.0f) - 300.0f) * 0.25f, 16383.0f);
}

std::uint16_t ombrel_visible_out(std::uint16_t corrected) {
  // 175 gives 1000.5 and so 1000. Inputs above 16308 exceed 16 bits and are held at 65535.
  return truncate_limited(static_cast<float>(corrected) * 4.0f + 300.0f + 0.5f, 65535.0f);
}

// ---- the guest work ----

OmbrelProcessed oem_ombrel_process(EmuSession &session, std::uint32_t engine,
                                   ImageOf<const std::uint16_t> visible, ArrayView2<const std::uint16_t> infrared,
                                   std::int32_t mode) {
  KORVEL_CHECK(visible.channels == 3 && visible.rows == infrared.rows && visible.columns == infrared.columns);
  const std::size_t rows = infrared.rows, columns = infrared.columns;
  const std::uint64_t block_size = 8 * std::uint64_t{rows} * columns;
  // Tested in 64 bits, before the size is narrowed for the allocator.
  if (block_size > kLargestBlock) throw Failure("emulated heap exhausted");

  const OmbrelSession &data = ombrel_data(session);
  const std::uint32_t planes =
      ombrel_heap_alloc(session, static_cast<std::uint32_t>(block_size), pack_planes(visible, infrared));
  // Must live until the corrected planes are read, since the library's result is taken from this
  // same block.
  const BlockGuard planes_guard(session, planes);

  const auto width = static_cast<std::uint32_t>(columns), height = static_cast<std::uint32_t>(rows);
  // The dynamic record by value: size, planes, frame, the library's word 4,
  // mode, no region of interest (its bounds still name the whole frame).
  const std::uint32_t record[12] = {kOmbrelRecordSize, planes, width, height, kPlanesWord, static_cast<std::uint32_t>(mode),
                                    0, 0, 0, width - 1, height - 1, 0};
  std::vector<std::uint32_t> words = {engine};
  words.insert(words.end(), std::begin(record), std::end(record));
  const std::uint32_t status = ombrel_call(session, data.entries.process, words);
  if (status != 0)
    throw Failure("PelluxOmbrelProcess returned " + std::to_string(static_cast<std::int32_t>(status)));

  OmbrelProcessed result;
  {
    // This overload zero-fills, so a counter the library leaves unwritten reads as 0 and not as a
    // reused block's old contents.
    const std::uint32_t counters = ombrel_heap_alloc(session, 8);
    const BlockGuard counters_guard(session, counters);
    // The second call takes the same engine and record words, followed by the two counter
    // addresses.
    words.push_back(counters);
    words.push_back(counters + 4);
    ombrel_call(session, data.entries.defect_count, words);  // its status is not needed
    result.examined = emu_read_u32(session, counters);
    result.defective = emu_read_u32(session, counters + 4);
  }

  Buffer<std::uint8_t> corrected(6 * rows * columns);
  // The infrared plane lies last in the block and is not read back. An empty frame skips the read.
  if (!corrected.empty()) unicorn_check(uc_mem_read(session.engine(), planes, corrected.data(), corrected.size()));
  result.planes = unpack_visible(corrected, rows, columns);
  return result;
}

OmbrelFrame oem_ombrel_correct(EmuSession &session, std::uint32_t engine, ImageOf<const std::uint16_t> visible,
                               ArrayView2<const std::uint16_t> infrared, std::int32_t mode) {
  KORVEL_CHECK(visible.channels == 3 && visible.rows == infrared.rows && visible.columns == infrared.columns);
  const std::size_t rows = visible.rows, columns = visible.columns;

  Array3<std::uint16_t> converted(rows, columns, 3);
  Array2<std::uint16_t> converted_infrared(rows, columns);
  {
    const ImageOf<std::uint16_t> out = converted.view();
    const ArrayView2<std::uint16_t> out_infrared = converted_infrared.view();
    parallel_rows(rows, [&](std::size_t y) {
      for (std::size_t x = 0; x < columns; ++x) {
        for (std::size_t c = 0; c < 3; ++c) out.at(y, x, c) = ombrel_visible_in(visible.at(y, x, c));
        out_infrared.at(y, x) = ombrel_infrared_in(infrared.at(y, x));
      }
    });
  }

  const OmbrelProcessed processed = oem_ombrel_process(session, engine, converted.view(), converted_infrared.view(), mode);

  // Only the pixels the library changed are converted back; every other
  // pixel keeps its input samples exactly.
  OmbrelFrame frame;
  frame.image = Array3<std::uint16_t>(rows, columns, 3);
  frame.changed = Array2<std::uint8_t>(rows, columns);
  const ImageOf<const std::uint16_t> before = converted.view(), after = processed.planes.view();
  const ImageOf<std::uint16_t> image = frame.image.view();
  const ArrayView2<std::uint8_t> changed = frame.changed.view();
  parallel_rows(rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < columns; ++x) {
      // Compared in the library's range: against the original samples, the scaling loss alone
      // (1003 comes back as 1000) would mark untouched pixels as changed.
      const bool differs = after.at(y, x, 0) != before.at(y, x, 0) || after.at(y, x, 1) != before.at(y, x, 1) ||
                           after.at(y, x, 2) != before.at(y, x, 2);
      changed.at(y, x) = differs ? 1 : 0;
      // One differing channel converts all three, so an unchanged channel of such a pixel can
      // still shift by the scaling loss.
      for (std::size_t c = 0; c < 3; ++c)
        image.at(y, x, c) = differs ? ombrel_visible_out(after.at(y, x, c)) : visible.at(y, x, c);
    }
  });
  // Flags are 0 or 1, so their sum is the pixel count; adding up after the parallel loop avoids a
  // shared counter.
  for (const std::uint8_t flag : frame.changed.samples) frame.changed_pixels += flag;
  return frame;
}

// ---- the thread's session ----

OmbrelSlot &oem_ombrel_session(const std::filesystem::path &library) {
  // Dropped, with its emulator and all guest memory, when the thread ends.
  thread_local OmbrelSlot slot;
  // The path matters only while the slot is empty. If opening throws, the slot stays empty and the
  // next call tries again.
  if (!slot.session) {
    OmbrelBegun begun = oem_ombrel_begin(library);
    slot.session = std::move(begun.session);
    slot.engine = begun.engine;
  }
  return slot;
}

OmbrelFrame oem_ombrel_frame(const std::filesystem::path &library, ImageOf<const std::uint16_t> visible,
                             ArrayView2<const std::uint16_t> infrared, std::int32_t mode) {
  OmbrelSlot &slot = oem_ombrel_session(library);
  return oem_ombrel_correct(*slot.session, slot.engine, visible, infrared, mode);
}

}  // namespace korvel
