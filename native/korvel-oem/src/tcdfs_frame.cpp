/*
 * Prepares one frame in guest memory and runs the library's first pass over it. The samples are
 * laid out as three planes, the frame's blocks are allocated on the guest heap, and the setup's
 * shared geometry and dmin cells are rewritten for this frame. Then createAlgData, _sbaCalcDens
 * and Sba run in that order on those blocks. The caller gets the blocks' guest addresses, not
 * their contents.
 */
#include "tcdfs_frame.h"

#include <algorithm>
#include <limits>

#include "failure.h"

namespace korvel {

namespace {

constexpr std::uint32_t kAlgDataSize = 10368;
constexpr std::uint32_t kDensitySize = 16;
constexpr std::uint32_t kFrameRecordSize = 24;
constexpr std::uint32_t kWorkSize = 3968;
constexpr std::uint32_t kResultSize = 400;
constexpr std::uint32_t kPlanesRecordSize = 16;
// A triple fills 6 of these 8 bytes, and the matrix 18 of the 20 below.
constexpr std::uint32_t kDminBlockSize = 8;
constexpr std::uint32_t kMatrixBlockSize = 20;
constexpr std::uint32_t kAlgOutputSize = 16;
// createAlgData's flags word 10 as the older callers pass it.
constexpr std::uint32_t kAlgDataReserved = 4;

// The frame record: first-pass switches and a date the balance checks; the
// second byte differs from the current library's record.
constexpr std::array<std::uint8_t, 20> kFrameRecord = {0xFE, 0x04, 0xFE, 0xFF, 0xFF, 0xFE, 0x00,
                                                       0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE,
                                                       0xFE, 0x5F, 0x08, 0x1D, 0x0C, 0x1E};
// The 3 × 3 identity in thousandths.
constexpr std::array<std::uint16_t, 9> kDensityMatrix = {1000, 0, 0, 0, 1000, 0, 0, 0, 1000};

}  // namespace

std::vector<std::uint8_t> oem_tcdfs_planes(ImageOf<const std::int16_t> frame) {
  if (frame.channels < 3) throw Failure("TCDFS: a frame needs three channels");
  const std::size_t h = frame.rows, w = frame.columns;
  // Dividing the limit instead of multiplying the sides keeps the test itself from overflowing,
  // and w != 0 guards the division. With 1000 columns, up to 715827 rows pass.
  if (w != 0 && h > std::numeric_limits<std::uint32_t>::max() / 6 / w)
    throw Failure("TCDFS: a frame of " + std::to_string(h) + " × " + std::to_string(w) +
                  " samples does not fit guest memory");
  const std::size_t n = h * w;
  std::vector<std::uint8_t> planes(6 * n);
  // A square frame is not turned.
  const bool turned = h < w;
  for (std::size_t k = 0; k < 3; ++k) {
    std::uint8_t *out = planes.data() + 2 * k * n;
    // Each call writes at the running pointer, so the loops below must visit samples in output
    // order. The low byte goes first, and a negative sample keeps its bit pattern: -2 becomes FE
    // FF.
    const auto put = [&](std::size_t y, std::size_t x) {
      const auto v = static_cast<std::uint16_t>(frame.at(y, x, k));
      *out++ = static_cast<std::uint8_t>(v);
      *out++ = static_cast<std::uint8_t>(v >> 8);
    };
    // Two rows "a b c" and "d e f" become the three lines "c f", "b e" and "a d".
    if (turned) {
      // Line j holds column w − 1 − j from top to bottom.
      for (std::size_t j = 0; j < w; ++j)
        for (std::size_t y = 0; y < h; ++y) put(y, w - 1 - j);
    } else {
      for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) put(y, x);
    }
  }
  return planes;
}

TcdfsFrameData oem_tcdfs_analyze_frame(TcdfsSetup &setup, ImageOf<const std::int16_t> frame, TcdfsDmin dmin) {
  // The planes are built first, so a frame that is refused throws before any guest memory is
  // taken.
  const std::vector<std::uint8_t> planes = oem_tcdfs_planes(frame);
  EmuSession &session = *setup.session;
  const TcdfsCells &cells = setup.cells;

  TcdfsFrameData data;
  data.alg_data = emu_heap_alloc(session, kAlgDataSize);
  data.density = emu_heap_alloc(session, kDensitySize);
  data.record = emu_heap_alloc(session, kFrameRecordSize, kFrameRecord);
  data.work = emu_heap_alloc(session, kWorkSize);
  data.result = emu_heap_alloc(session, kResultSize);

  const std::uint32_t p = emu_heap_alloc(session, planes);
  // This is the byte size of one plane: a 2 × 3 frame has 36 bytes in all, so its planes start at
  // p, p + 12 and p + 24.
  const auto plane = static_cast<std::uint32_t>(planes.size() / 3);
  const std::uint32_t planes_record =
      emu_heap_alloc(session, tcdfs_words32(std::array<std::uint32_t, 4>{0, p, p + plane, p + 2 * plane}));

  // These must agree with the turning in oem_tcdfs_planes, whose lines always run along the
  // shorter side.
  const auto samples_per_line = static_cast<std::uint32_t>(std::min(frame.rows, frame.columns));
  const auto lines = static_cast<std::uint32_t>(std::max(frame.rows, frame.columns));
  tcdfs_write_geometry(setup, samples_per_line, lines);
  emu_write_bytes(session, cells.adjust_tables, std::array<std::uint8_t, 4>{});

  const std::vector<std::uint8_t> triple = tcdfs_words16(tcdfs_unpack_dmin(dmin));
  // adjust_target is a guest cell that holds an address, so the triple is written to the place it
  // points to and not into the cell itself.
  emu_write_bytes(session, emu_read_u32(session, cells.adjust_target), triple);
  emu_write_bytes(session, cells.dmin, triple);

  const std::uint32_t dmin_a = emu_heap_alloc(session, kDminBlockSize, triple);
  const std::uint32_t dmin_b = emu_heap_alloc(session, kDminBlockSize, triple);
  const std::uint32_t zero_triple = emu_heap_alloc(session, kDminBlockSize);
  const std::uint32_t matrix = emu_heap_alloc(session, kMatrixBlockSize, tcdfs_words16(kDensityMatrix));
  // createAlgData is given the address of this cell, which in turn holds the address of the
  // alg_data block.
  const std::uint32_t alg_cell = emu_heap_alloc(session, tcdfs_words32(std::array<std::uint32_t, 1>{data.alg_data}));
  const std::uint32_t alg_output = emu_heap_alloc(session, kAlgOutputSize);

  tcdfs_call(setup, "createAlgData", "createAlgData",
             {planes_record, alg_cell, 0, 0, alg_output, cells.geometry, cells.adjust, dmin_b, zero_triple, 0,
              kAlgDataReserved, cells.floor});
  // The six 16-bit results lie side by side, at d to d + 10, and take 12 of the block's 16 bytes.
  const std::uint32_t d = data.density;
  tcdfs_call(setup, "_sbaCalcDens", "_sbaCalcDens",
             {dmin_a, dmin_a + 2, dmin_a + 4, 1, cells.density_first, cells.density_second, 1, matrix, matrix, 0, d,
              d + 2, d + 4, d + 6, d + 8, d + 10});
  // This call takes the alg_data and density blocks that were passed to the two calls before it,
  // so it has to come last. The roll cells belong to the setup and are the same for each frame
  // analysed with it.
  tcdfs_call(setup, "Sba", "Sba() pass 1",
             {data.alg_data, data.density, data.record, 1, 0, cells.order, setup.pcode, setup.setup_word,
              cells.roll_pass, cells.roll_order, cells.roll_results, data.work, data.result});
  return data;
}

}  // namespace korvel
