/*
 * Brings up a session of the library that is ready for the balance calls. oem_tcdfs_read_setup
 * opens the session, looks up the guest cells, writes the fixed options, then has the library
 * decode the pcode and read its setup file, and keeps the two words these calls leave behind in
 * the returned setup. The other functions turn host values into little-endian guest bytes, or wrap
 * a guest call so that a bad status stops the stage. The cells must be known first, as the later
 * writes and calls take their addresses from them.
 */
#include "tcdfs_setup.h"

#include <array>
#include <bit>
#include <cstring>

#include "dpi_file.h"
#include "failure.h"
#include "ima_layout.h"
#include "oem_paths.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// The SCP options the stage fixes: offset option 2, visual weighting on,
// proportional correction 1.0, slope delta threshold 0.199.
constexpr std::uint16_t kScpOffsetOption = 2;
constexpr std::uint16_t kScpVisualWeighting = 1;
constexpr double kScpProportionalCorrection = 1.0;
constexpr double kScpSlopeDeltaThreshold = 0.199;
constexpr std::uint32_t kSetupNameBlock = 32;

// Looks up the cells by name in the layout read from the session: "cell.floor" gives an address,
// "cell.rollResults.size" a size.
TcdfsCells cells_of(EmuSession &session) {
  const ImaLayout layout = ImaLayout::read(session);
  const auto cell = [&](const char *name) { return layout.at(std::string("cell.") + name); };
  const auto size = [&](const char *name) { return layout.at(std::string("cell.") + name + ".size"); };
  TcdfsCells cells;
  cells.scp_result = cell("scpResult");
  cells.scp_settings = cell("scpSettings");
  cells.floor = cell("floor");
  cells.roll_results = cell("rollResults");
  cells.roll_results_size = size("rollResults");
  cells.roll_order = cell("rollOrderState");
  cells.roll_order_size = size("rollOrderState");
  cells.roll_pass = cell("rollPassState");
  cells.roll_pass_size = size("rollPassState");
  cells.geometry = cell("geometry");
  cells.setup_table = cell("setupTable");
  cells.dmin = cell("dmin");
  cells.adjust = cell("adjust");
  // These two are fields inside the adjust record: the layout gives their offsets, and the
  // record's address is added.
  cells.adjust_target = cells.adjust + layout.at("SbaAdjust.target");
  cells.adjust_tables = cells.adjust + layout.at("SbaAdjust.tables");
  cells.prefs = cell("prefs");
  cells.order = cell("order");
  cells.pcode = cell("pcode");
  cells.density_first = cell("densityFirst");
  cells.density_second = cell("densitySecond");
  return cells;
}

std::array<std::uint8_t, 8> double_bytes(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::array<std::uint8_t, 8> bytes{};
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(bits >> (8 * k));
  return bytes;
}

}  // namespace

// Each word gives four bytes, lowest first: 99999, or 0x1869F, becomes 9F 86 01 00.
std::vector<std::uint8_t> tcdfs_words32(std::span<const std::uint32_t> words) {
  std::vector<std::uint8_t> bytes(4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<std::uint8_t>(words[i] >> (8 * k));
  return bytes;
}

std::vector<std::uint8_t> tcdfs_words16(std::span<const std::uint16_t> words) {
  std::vector<std::uint8_t> bytes(2 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(words[i]);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
  return bytes;
}

void tcdfs_call(TcdfsSetup &setup, const char *routine, const std::string &check,
                std::initializer_list<std::uint32_t> words) {
  EmuSession &session = *setup.session;
  // The export is looked up by name on each call. `check` is only the text for the failure, so it
  // can tell two calls of one routine apart, as "Sba() pass 2" does.
  emu_check_status(check, emu_call(session, emu_export_address(session, routine), words));
}

void tcdfs_write_geometry(TcdfsSetup &setup, std::uint32_t samples_per_line, std::uint32_t lines) {
  // The sample count is rows times columns, 24 × 36 = 864, so those three constants change
  // together.
  const std::array<std::uint32_t, 11> words = {samples_per_line, lines,         kTcdfsCentred,
                                               kTcdfsCentred,    kTcdfsCentred, kTcdfsCentred,
                                               kTcdfsGridRows,   kTcdfsGridColumns, kTcdfsCentred,
                                               kTcdfsGridSamples, 0};
  emu_write_bytes(*setup.session, setup.cells.geometry, tcdfs_words32(words));
}

TcdfsSetup oem_tcdfs_read_setup(const fs::path &library, const fs::path &data_dir) {
  TcdfsSetup setup;
  setup.session = oem_tcdfs_session_open(library, data_dir);
  EmuSession &session = *setup.session;
  setup.cells = cells_of(session);
  const TcdfsCells &cells = setup.cells;

  // The target word holds a guest pointer, the address of the dmin cell, not the triple itself.
  emu_write_bytes(session, cells.adjust_target, tcdfs_words32(std::array<std::uint32_t, 1>{cells.dmin}));
  emu_write_bytes(session, cells.scp_settings, tcdfs_words16(std::array<std::uint16_t, 1>{kScpOffsetOption}));
  emu_write_bytes(session, cells.scp_settings + 2, tcdfs_words16(std::array<std::uint16_t, 1>{kScpVisualWeighting}));
  // The two 16-bit options fill bytes 0 to 3 and the doubles start at 8 and 16; bytes 4 to 7 are
  // not written here.
  emu_write_bytes(session, cells.scp_settings + 8, double_bytes(kScpProportionalCorrection));
  emu_write_bytes(session, cells.scp_settings + 16, double_bytes(kScpSlopeDeltaThreshold));

  const std::string pcode = oem_read_bytes(oem_tcdfs_data_path(data_dir, kTcdfsPcodeName));
  const auto length = static_cast<std::uint32_t>(pcode.size());
  // The block is two bytes longer than the file, while the decoder is told the file's own length.
  const std::uint32_t block = emu_heap_alloc(
      session, length + 2, std::span(reinterpret_cast<const std::uint8_t *>(pcode.data()), pcode.size()));
  tcdfs_call(setup, "SbaDecodePcode", "SbaDecodePcode", {block, length, cells.pcode});
  setup.pcode = emu_read_u32(session, cells.pcode);
  // A decoder that reports success must have handed over its record.
  if (setup.pcode == 0) throw Failure("SbaDecodePcode gave no pcode");

  const std::string_view name = kTcdfsSetupName;
  const std::uint32_t name_block = emu_heap_alloc(
      session, kSetupNameBlock, std::span(reinterpret_cast<const std::uint8_t *>(name.data()), name.size()));
  tcdfs_call(setup, "SbuReadSetupFile", "SbuReadSetupFile",
             {name_block, cells.order, cells.prefs, cells.adjust, cells.setup_table});
  setup.setup_word = emu_read_u32(session, cells.setup_table);
  // Likewise the setup reader must have left its sector table.
  if (setup.setup_word == 0) throw Failure("SbuReadSetupFile gave no setup");

  // Puts the fixed words in place with both sizes zero; a later call with real sizes rewrites all
  // eleven words.
  tcdfs_write_geometry(setup, 0, 0);
  // Six zero bytes clear the three 16-bit floors.
  emu_write_bytes(session, cells.floor, std::array<std::uint8_t, 6>{});
  return setup;
}

}  // namespace korvel
