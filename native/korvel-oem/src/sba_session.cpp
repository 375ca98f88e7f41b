/*
 * Drives the imaging library's scene-balance routines: host values become little-endian bytes in
 * guest memory, a routine is called by its export name, and its results are read back as signed
 * words. oem_sba_run comes first, since the other calls pass on the guest addresses it stores in
 * the session. Each frame then gets one block of alg data, through which createAlgData, Sba and
 * Preference hand their results to one another. For a roll, oem_sba_fos_results combines the
 * frames' first-pass blocks into one record, which the second pass, the preference and the SCP
 * tables draw on.
 */
#include "sba_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "failure.h"
#include "ima_session.h"
#include "sba_files.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// Byte offsets in a frame's alg data (23,040 bytes).
constexpr std::uint32_t kAlgDataSize = 23040;
// This cell holds the address of kPlanes. createAlgData is given the cell, while Sba is given the
// address of kPlanes itself, so the two are not interchangeable.
constexpr std::uint32_t kPlaneBase = 16;
constexpr std::uint32_t kOffsets = 20;
constexpr std::uint32_t kPlanes = 26;
constexpr std::uint32_t kStats = 10396;
constexpr std::uint32_t kWork = 10508;
constexpr std::uint32_t kCommand = 14476;
constexpr std::uint32_t kExposure = 14498;
constexpr std::uint32_t kPreference = 14896;
// Lies 8 bytes inside the record at kPreference, so these three words are valid only after the
// Preference call has filled that record.
constexpr std::uint32_t kBalance = 14904;
// Sba reads the frame's three minima here. oem_sba_alg_data writes them before the first pass and
// oem_sba_pass2 may lower them before the second.
constexpr std::uint32_t kMinimum = 15304;
constexpr std::uint32_t kBlockCopy = 19696;
constexpr std::uint32_t kPcodeCopy = 22904;

constexpr std::uint32_t kSfsAreaSize = 32768;
constexpr std::uint32_t kSfsTableOffset = 44;
constexpr std::uint32_t kFosResultsSize = 64;
// The aim and order record that the FOS routine reads: fpo, then zeros.
constexpr std::uint32_t kFosAimSize = 38;

constexpr std::array<std::uint8_t, 20> kCommandRecord = {0xFE, 0xFE, 0xFE, 0xFF, 0xFF, 0xFE, 0x00, 0xFE, 0xFE, 0xFE,
                                                         0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x5F, 0x08, 0x1D, 0x0C, 0x1E};

using namespace sba_block;

// The destinations run without a gap up to byte 38; the record is 56 bytes long, so its last 18
// bytes stay zero.
constexpr SbaPackRow kOrderRows[] = {
    {0, kFpo, 3},       {6, kDmd, 3},       {12, kPcwf, 1},      {14, kIxPcwf, 1},    {16, kNonFlashAdj, 1},
    {18, kFog, 1},      {20, kFxr, 1},      {22, kBlk, 1},       {24, kBxr, 1},       {26, kMff, 1},
    {28, kLowSat, 1},   {30, kHighSat, 1},  {32, kMinWeight, 1}, {34, kMaxWeight, 1}, {36, kExpandedSat, 1},
};

// Bytes 40 to 47, 62 to 63 and 66 to 71 have no row here: oem_sba_prefs_record writes them after
// packing, and a new row must not land on them.
constexpr SbaPackRow kPrefsRows[] = {
    {0, kFpo, 3},   {6, kFpa, 3},   {12, kNeu, 3},  {18, kNeo, 3},  {24, kDmd, 3},  {30, kPcls, 1},
    {32, kPcwf, 1}, {34, kIxPcwf, 1}, {36, kNonFlashAdj, 1}, {38, kFmt, 1}, {48, kCmm, 1}, {50, kFog, 1},
    {52, kFxr, 1},  {54, kBlk, 1},  {56, kBxr, 1},  {58, kLl1, 1},  {60, kLl2, 1},  {64, kMff, 1},
};

// Keeps the low 16 bits, low byte first, so negative values come out in two's complement: -2 is
// stored as FE FF. The caller must leave two bytes of room at the offset.
void put16(std::vector<std::uint8_t> &bytes, std::size_t offset, std::int64_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<std::uint8_t>(bits & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void put32(std::vector<std::uint8_t> &bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t k = 0; k < 4; ++k) bytes[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// Copies the double's bit pattern rather than converting its value, then writes it low byte first
// whatever the host's byte order.
void put64(std::vector<std::uint8_t> &bytes, std::size_t offset, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (std::size_t k = 0; k < 8; ++k) bytes[offset + k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

std::vector<std::uint8_t> words32(std::span<const std::uint32_t> words) {
  std::vector<std::uint8_t> bytes(4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) put32(bytes, 4 * i, words[i]);
  return bytes;
}

std::vector<std::uint8_t> words16(std::span<const std::int64_t> words) {
  std::vector<std::uint8_t> bytes(2 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) put16(bytes, 2 * i, words[i]);
  return bytes;
}

// The guest's words arrive unsigned; the casts restore the sign, so 0xFFFF becomes -1 and the
// minima and balances compare correctly.
std::array<std::int16_t, 3> read_triple(EmuSession &process, std::uint32_t address) {
  const std::vector<std::uint16_t> words = emu_read_u16s(process, address, 3);
  return {static_cast<std::int16_t>(words[0]), static_cast<std::int16_t>(words[1]),
          static_cast<std::int16_t>(words[2])};
}

// Looks the routine up by export name on every call and returns its raw result; callers pass that
// to emu_check_status.
std::uint32_t call(SbaSession &session, const char *routine, std::initializer_list<std::uint32_t> words) {
  return emu_call(*session.process, emu_export_address(*session.process, routine), words);
}

std::uint32_t sfs_table(const SbaSession &session) { return session.sfs_area + kSfsTableOffset; }

// Both passes share this argument list and differ in the mode and the FOS results. The minima at
// kMinimum must be in place beforehand, and the session must already hold its pcode, SFS table and
// order parameters.
void run_sba(SbaSession &session, std::uint32_t planes, std::uint32_t alg_data, std::int32_t mode,
             std::uint32_t fos_results, const char *status_text) {
  emu_check_status(status_text, call(session, "Sba",
                                     {planes, alg_data + kMinimum, alg_data + kCommand, static_cast<std::uint32_t>(mode),
                                      0, session.order_params, session.pcode, sfs_table(session), 0, 0, fos_results,
                                      alg_data + kWork, alg_data + kExposure}));
}

}  // namespace

std::vector<std::uint8_t> oem_sba_pack(const SbaParamBlock &block, std::span<const SbaPackRow> rows, std::size_t size) {
  std::vector<std::uint8_t> record(size, 0);
  for (const SbaPackRow &row : rows) {
    // Counts are in 16-bit slots but offsets in bytes, hence the doubling: the last order row, one
    // slot at destination 36, ends at byte 38 of 56.
    if (row.source + 2 * row.count > SbaParamBlock::kSize || row.destination + 2 * row.count > size)
      throw std::logic_error("scene-balance pack row out of range");
    std::copy_n(block.bytes.begin() + static_cast<std::ptrdiff_t>(row.source), 2 * row.count,
                record.begin() + static_cast<std::ptrdiff_t>(row.destination));
  }
  return record;
}

std::vector<std::uint8_t> oem_sba_order_params(const SbaParamBlock &block) {
  return oem_sba_pack(block, kOrderRows, 56);
}

std::vector<std::uint8_t> oem_sba_prefs_record(const SbaParamBlock &block, std::uint32_t sfs_area) {
  std::vector<std::uint8_t> record = oem_sba_pack(block, kPrefsRows, 72);
  // From here on the bytes that the rows left at zero are filled; the address at 44 ties the
  // record to one session's SFS area.
  put16(record, 40, 50);
  put16(record, 42, 83);
  put32(record, 44, sfs_area + kSfsTableOffset);
  put16(record, 62, 140);
  const double button = block.slot(kNeutralButton);
  put16(record, 66, oem_sba_slot_value(block.real(kUnder) * button));
  put16(record, 68, oem_sba_slot_value(block.real(kOver) * button));
  const double point = block.slot(kBalancePoint);
  // Multiplies by 1.73205 and moves the result half a unit away from zero before the slot
  // conversion: a point of 10 gives 17.8205 and -10 gives -17.8205.
  put16(record, 70, oem_sba_slot_value((point * 173205 + (point >= 0 ? 50000 : -50000)) / 100000));
  return record;
}

// The values are read first because they select both the pcode and the SFS file. The session owns
// the process through a pointer, so returning the session moves ownership and leaves the process
// where it is.
SbaSession oem_sba_run(const fs::path &library, const fs::path &sba_dir, const std::string &dpi_name) {
  SbaSession session;
  session.process = ima_session_open(library, "OEM code");
  EmuSession &process = *session.process;
  session.values = oem_dpi_read(sba_dir / "SbaDPI" / dpi_name);

  const std::string pcode = oem_sba_pcode_read(sba_dir, session.values);
  const auto length = static_cast<std::uint32_t>(pcode.size());
  // SbaDecodePcode writes the address of its decoded record into this 4-byte cell; the session
  // keeps that address, not the cell's.
  const std::uint32_t cell = emu_heap_alloc(process, 4);
  // The block is two bytes longer than the pcode, while the length passed to the decoder counts
  // the pcode alone.
  const std::uint32_t block = emu_heap_alloc(
      process, length + 2, std::span(reinterpret_cast<const std::uint8_t *>(pcode.data()), pcode.size()));
  emu_check_status("SbaDecodePcode", call(session, "SbaDecodePcode", {block, length, cell}));
  session.pcode = emu_read_u32(process, cell);
  // A decoder that reports success must have handed over its record.
  if (session.pcode == 0) throw Failure("SbaDecodePcode gave no pcode");

  const std::vector<std::int16_t> sfs = oem_sba_sfs_read(sba_dir, session.values);
  session.sfs_area = emu_heap_alloc(process, kSfsAreaSize);
  // words16 takes 64-bit integers, so the table is widened here and cut back to 16 bits there with
  // its signs intact.
  std::vector<std::int64_t> wide(sfs.begin(), sfs.end());
  const std::vector<std::uint8_t> table_bytes = words16(wide);
  const std::uint32_t table =
      emu_heap_alloc(process, static_cast<std::uint32_t>(table_bytes.size() + 8), table_bytes);
  emu_check_status("Makesfs", call(session, "Makesfs", {table, sfs_table(session)}));

  session.block = oem_sba_param_block(session.values);
  session.order_params = emu_heap_alloc(process, oem_sba_order_params(session.block));
  return session;
}

// Lays out the block, samples the frame with createAlgData, settles the minima and runs the first
// Sba pass, in that order, as each step uses what the one before left in the block. Every call
// allocates afresh, so guest memory grows with each frame analysed.
std::uint32_t oem_sba_alg_data(SbaSession &session, const AnalysisImage &frame, std::int32_t mode,
                               const std::optional<std::array<std::int64_t, 3>> &dmin) {
  if (frame.channels != 3) throw Failure("scene balance: a frame needs three channels");
  EmuSession &process = *session.process;
  const std::uint32_t a = emu_heap_alloc(process, kAlgDataSize);
  emu_write_bytes(process, a + kPlaneBase, words32(std::array<std::uint32_t, 1>{a + kPlanes}));
  emu_write_bytes(process, a + kBlockCopy, session.block.bytes);
  emu_write_bytes(process, a + kPcodeCopy, words32(std::array<std::uint32_t, 1>{session.pcode}));
  emu_write_bytes(process, a + kCommand, kCommandRecord);

  const std::size_t n = frame.rows * frame.columns;
  // Interleaved samples become three planes of n words each. In a 2 × 3 frame n is 6, and green of
  // pixel 4, sample 13, goes to byte 2 · (6 + 4) = 20 of 36.
  std::vector<std::uint8_t> planes(6 * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < 3; ++k) put16(planes, 2 * (k * n + i), frame.samples[3 * i + k]);
  const std::uint32_t p = emu_heap_alloc(process, planes);
  const auto n32 = static_cast<std::uint32_t>(n);
  // The plane addresses sit in entries 1 to 3 behind a zero entry, each 2n bytes after the last.
  const std::uint32_t q = emu_heap_alloc(process, words32(std::array<std::uint32_t, 4>{0, p, p + 2 * n32, p + 4 * n32}));
  const std::uint32_t g = emu_heap_alloc(
      process, 64,
      words32(std::array<std::uint32_t, 11>{static_cast<std::uint32_t>(frame.rows),
                                            static_cast<std::uint32_t>(frame.columns), 99999, 99999, 99999, 99999, 24,
                                            36, 99999, 99999, 0}));
  const std::uint32_t x = emu_heap_alloc(process, 8);
  const std::uint32_t y = emu_heap_alloc(process, words32(std::array<std::uint32_t, 4>{0, x, 0, 0}));
  const std::array<std::int64_t, 3> mindmin = oem_sba_mindmin(session.values);
  const std::uint32_t m = emu_heap_alloc(process, 8, words16(mindmin));
  const std::uint32_t z = emu_heap_alloc(process, 64);
  emu_check_status("createAlgData", call(session, "createAlgData",
                                         {q, a + kPlaneBase, 0, 0, a + kStats, g, y, z, a + kOffsets, 0, 0, m}));

  std::array<std::int16_t, 3> minimum = read_triple(process, a + kStats);
  if (dmin) {
    for (std::size_t k = 0; k < 3; ++k) {
      // A supplied dmin caps a channel only when it lies above that channel's mindmin; otherwise
      // the limit is 4095. With a minimum of 300 and a mindmin of 100, a dmin of 250 gives 250,
      // but a dmin of 100 leaves 300.
      const std::int64_t limit = (*dmin)[k] > mindmin[k] ? (*dmin)[k] : 4095;
      minimum[k] = static_cast<std::int16_t>(std::min<std::int64_t>(minimum[k], limit));
    }
  }
  emu_write_bytes(process, a + kMinimum, words16(std::array<std::int64_t, 3>{minimum[0], minimum[1], minimum[2]}));
  // The first pass gets a results block of its own, because the roll's results are computed later
  // from first-pass blocks.
  const std::uint32_t empty_fos = emu_heap_alloc(process, kFosResultsSize);
  // The balance reads the sampled planes in every mode; the plane table
  // would hand it the frame's pointers as samples.
  run_sba(session, a + kPlanes, a, mode, empty_fos, "Sba() pass 1");
  return a;
}

// Expects a block that oem_sba_alg_data made with mode 1. Each channel's minimum becomes the lower
// of the frame's own and the roll's, which sits at words 6 to 8 of the FOS results: 300 against
// 280 gives 280. The block is changed in place.
SbaBalance oem_sba_pass2(SbaSession &session, std::uint32_t alg_data, std::uint32_t fos_results) {
  EmuSession &process = *session.process;
  const std::array<std::int16_t, 3> own = read_triple(process, alg_data + kMinimum);
  const std::array<std::int16_t, 3> roll = read_triple(process, fos_results + 12);
  emu_write_bytes(process, alg_data + kMinimum,
                  words16(std::array<std::int64_t, 3>{std::min(own[0], roll[0]), std::min(own[1], roll[1]),
                                                      std::min(own[2], roll[2])}));
  run_sba(session, alg_data + kPlanes, alg_data, 2, fos_results, "Sba() pass 2");
  return oem_sba_preference(session, alg_data, fos_results);
}

// Needs an exposure record that Sba has already left in the block. The cached record is built from
// the session's parameters at the first call, so later changes to session.block do not reach it.
SbaBalance oem_sba_preference(SbaSession &session, std::uint32_t alg_data, std::uint32_t fos_results) {
  EmuSession &process = *session.process;
  // The record depends on the session alone, and the guest heap never frees:
  // one copy serves every frame.
  if (session.prefs_record == 0)
    session.prefs_record = emu_heap_alloc(process, oem_sba_prefs_record(session.block, session.sfs_area));
  emu_check_status("Preference()", call(session, "Preference", {alg_data + kExposure, fos_results,
                                                                 alg_data + kPreference, session.prefs_record, 0}));
  return read_triple(process, alg_data + kBalance);
}

// Each block must have been through its first pass. The returned record lives in this session's
// guest memory and means nothing to another session.
std::uint32_t oem_sba_fos_results(SbaSession &session, std::span<const std::uint32_t> alg_data) {
  EmuSession &process = *session.process;
  std::vector<std::uint8_t> aim(kFosAimSize, 0);
  // Three 16-bit slots, 6 bytes, copied straight from the parameter block; the other 32 bytes stay
  // zero.
  std::copy_n(session.block.bytes.begin() + kFpo, 6, aim.begin());
  const std::uint32_t t = emu_heap_alloc(process, aim);
  const std::uint32_t o = emu_heap_alloc(process, kFosResultsSize);
  // Three parallel tables of guest addresses: entry i of each belongs to the same frame, so they
  // must be filled together and in one order.
  std::vector<std::uint32_t> planes, commands, works;
  for (const std::uint32_t a : alg_data) {
    planes.push_back(a + kPlanes);
    commands.push_back(a + kCommand);
    works.push_back(a + kWork);
  }
  // A block of at least one byte, so an empty roll still has tables.
  const auto table = [&](const std::vector<std::uint32_t> &words) {
    return emu_heap_alloc(process, static_cast<std::uint32_t>(std::max<std::size_t>(4 * words.size(), 1)),
                          words32(words));
  };
  const std::uint32_t first = table(planes), second = table(commands), third = table(works);
  emu_check_status("SbaCalcFosResults",
                   call(session, "SbaCalcFosResults",
                        {static_cast<std::uint32_t>(alg_data.size()), 0, t, session.pcode, 0, 0, first, second, third, o}));
  return o;
}

SbaFosWords oem_sba_fos_words(SbaSession &session, std::uint32_t fos_results) {
  const std::vector<std::uint16_t> words = emu_read_u16s(*session.process, fos_results, 13);
  SbaFosWords out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(words[i]);
  return out;
}

// Of the thirteen FOS words only 6 to 12 are used, and 9 to 12 are passed ahead of 6 to 8.
ScpTables oem_sba_build_scp_luts(SbaSession &session, const SbaFosWords &f, const SbaOptions &options) {
  EmuSession &process = *session.process;
  // Two words, four zero bytes, then two doubles at offsets 8 and 16.
  std::vector<std::uint8_t> settings(24, 0);
  put16(settings, 0, options.offset_option);
  put16(settings, 2, options.visual_weighting ? 1 : 0);
  put64(settings, 8, options.proportional_correction);
  put64(settings, 16, options.slope_delta_threshold);
  const std::uint32_t s = emu_heap_alloc(process, settings);
  const std::uint32_t w = emu_heap_alloc(process, 72);
  // Room for three tables of 4096 words, 8192 bytes each, laid end to end so that a single read
  // fetches red, green and blue in order.
  const std::uint32_t l = emu_heap_alloc(process, 24576);
  // Passing through the unsigned type keeps the upper half of the argument zero: -2 is passed as
  // 0x0000FFFE, not 0xFFFFFFFE.
  const auto word = [&](std::size_t i) { return std::uint32_t{static_cast<std::uint16_t>(f[i])}; };
  emu_check_status("SbaBuildSCPLuts", call(session, "SbaBuildSCPLuts",
                                           {4096, word(9), word(10), word(11), word(12), word(6), word(7), word(8), s,
                                            w, l, l + 8192, l + 16384}));
  return emu_read_u16s(process, l, 3 * kScpTableLength);
}

}  // namespace korvel
