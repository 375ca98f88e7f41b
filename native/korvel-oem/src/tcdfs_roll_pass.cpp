/*
 * Runs the stage that looks at all analysed frames of a roll together, by calling the library's
 * exported routines in the emulated session. SbaCalcFosResults comes first and is given the cell
 * for the roll's results; each frame's second Sba call is then passed the same cell. Balance mode
 * follows each of those calls with Preference and reads three shifts from a shared block, while
 * LUT mode finishes them all, reads the roll's words and has SbaBuildSCPLuts fill three tables.
 * The steps hand data on through fixed guest cells, so their order matters.
 */
#include "tcdfs_roll_pass.h"

#include <algorithm>

namespace korvel {

namespace {

constexpr std::uint32_t kPreferenceBlockSize = 416;
// What Preference writes, cleared before each call; the triple at +8.
constexpr std::uint32_t kPreferenceSize = 408;
constexpr std::uint32_t kPreferenceShifts = 8;
constexpr std::uint32_t kTableBytes = 2 * kScpTableLength;
// The order statistics words SbaBuildSCPLuts takes: film minimum 6 … 8,
// GM slope and offset, ILL slope and offset 9 … 12.
constexpr std::size_t kResultWords = 14;

// Builds a guest array of one 32-bit address per frame, taken from the field `member` points to.
// Called with the same `frames`, it gives arrays that share an index: entry i of each belongs to
// frame i.
std::uint32_t address_table(EmuSession &session, std::span<const TcdfsFrameData> frames,
                            std::uint32_t TcdfsFrameData::*member) {
  std::vector<std::uint32_t> words;
  for (const TcdfsFrameData &frame : frames) words.push_back(frame.*member);
  // The heap gives every request at least one byte.
  return emu_heap_alloc(session, static_cast<std::uint32_t>(4 * words.size()), tcdfs_words32(words));
}

void second_pass(TcdfsSetup &setup, const TcdfsFrameData &frame) {
  const TcdfsCells &cells = setup.cells;
  tcdfs_call(setup, "Sba", "Sba() pass 2",
             {frame.alg_data, frame.density, frame.record, 2, 0, cells.order, setup.pcode, setup.setup_word,
              cells.roll_pass, cells.roll_order, cells.roll_results, frame.work, frame.result});
}

}  // namespace

void oem_tcdfs_roll_statistics(TcdfsSetup &setup, std::span<const TcdfsFrameData> frames) {
  EmuSession &session = *setup.session;
  const TcdfsCells &cells = setup.cells;
  const std::uint32_t alg = address_table(session, frames, &TcdfsFrameData::alg_data);
  const std::uint32_t records = address_table(session, frames, &TcdfsFrameData::record);
  const std::uint32_t works = address_table(session, frames, &TcdfsFrameData::work);
  tcdfs_call(setup, "SbaCalcFosResults", "SbaCalcFosResults",
             {static_cast<std::uint32_t>(frames.size()), 0, cells.order, setup.pcode, cells.roll_pass,
              cells.roll_order, alg, records, works, cells.roll_results});
}

std::uint32_t tcdfs_preference_block(TcdfsSetup &setup) {
  return emu_heap_alloc(*setup.session, kPreferenceBlockSize);
}

std::array<std::int16_t, 3> oem_tcdfs_frame_balance(TcdfsSetup &setup, const TcdfsFrameData &frame,
                                                    std::uint32_t preference) {
  EmuSession &session = *setup.session;
  second_pass(setup, frame);
  // The block is shared by the roll's frames, so clearing it keeps one frame's values from showing
  // up in the next frame's triple.
  emu_write_bytes(session, preference, std::vector<std::uint8_t>(kPreferenceSize, 0));
  tcdfs_call(setup, "Preference", "Preference()",
             {frame.result, setup.cells.roll_results, preference, setup.cells.prefs, 0});
  const std::vector<std::uint16_t> triple = emu_read_u16s(session, preference + kPreferenceShifts, 3);
  // The shifts are signed but are read as unsigned words: 65535 becomes -1.
  return {static_cast<std::int16_t>(triple[0]), static_cast<std::int16_t>(triple[1]),
          static_cast<std::int16_t>(triple[2])};
}

TcdfsRollPass oem_tcdfs_roll_pass(TcdfsSetup &setup, std::span<const TcdfsFrameData> frames, bool lut_mode) {
  EmuSession &session = *setup.session;
  const TcdfsCells &cells = setup.cells;
  oem_tcdfs_roll_statistics(setup, frames);
  const std::uint32_t preference = tcdfs_preference_block(setup);

  TcdfsRollPass pass;
  if (!lut_mode) {
    for (const TcdfsFrameData &frame : frames) pass.triples.push_back(oem_tcdfs_frame_balance(setup, frame, preference));
    return pass;
  }
  // All second passes run before the roll's words are read, so the words reflect whatever those
  // calls left in the cell.
  for (const TcdfsFrameData &frame : frames) second_pass(setup, frame);
  const std::vector<std::uint16_t> f = emu_read_u16s(session, cells.roll_results, kResultWords);
  const std::uint32_t t0 = emu_heap_alloc(session, kTableBytes);
  const std::uint32_t t1 = emu_heap_alloc(session, kTableBytes);
  const std::uint32_t t2 = emu_heap_alloc(session, kTableBytes);
  // The slope and offset words go in ahead of the film minimum, so the indexes run 9 to 12 and
  // then 6 to 8.
  tcdfs_call(setup, "SbaBuildSCPLuts", "SbaBuildSCPLuts",
             {static_cast<std::uint32_t>(kScpTableLength), f[9], f[10], f[11], f[12], f[6], f[7], f[8],
              cells.scp_settings, cells.scp_result, t0, t1, t2});
  TcdfsLuts luts;
  luts.reserve(3 * kScpTableLength);
  for (const std::uint32_t table : {t0, t1, t2}) {
    const std::vector<std::uint16_t> values = emu_read_u16s(session, table, kScpTableLength);
    luts.insert(luts.end(), values.begin(), values.end());
  }
  pass.luts = std::move(luts);
  return pass;
}

}  // namespace korvel
