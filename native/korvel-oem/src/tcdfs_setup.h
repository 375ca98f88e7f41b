// The Quorix 2.4 scene balance's session on the older library build: the
// library loaded, its fixed cells found, its pcode decoded and its setup
// file read. Every guest call of the stage goes through the routines found
// here by export name; every block comes from the session's bump heap and
// stays until the setup (and with it the session) is dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "emu.h"
#include "tcdfs_session.h"

namespace korvel {

// Guest addresses (and the sizes the stage writes) of the older build's
// fixed cells, as its layout table publishes them.
struct TcdfsCells {
  std::uint32_t scp_result = 0;    // SCP results, passed beside the options
  std::uint32_t scp_settings = 0;  // SCP options record
  std::uint32_t floor = 0;         // three 16-bit floors of the sampling
  std::uint32_t roll_results = 0, roll_results_size = 0;        // the roll's order statistics
  std::uint32_t roll_order = 0, roll_order_size = 0;            // roll cell beside them
  std::uint32_t roll_pass = 0, roll_pass_size = 0;              // and the last roll cell
  std::uint32_t geometry = 0;     // sampling geometry, eleven 32-bit words
  std::uint32_t setup_table = 0;  // receives the setup word
  std::uint32_t dmin = 0;         // the dmin triple
  std::uint32_t adjust = 0;       // adjust record
  std::uint32_t adjust_target = 0, adjust_tables = 0;  // its target and tables words
  std::uint32_t prefs = 0;        // preference record the setup file fills
  std::uint32_t order = 0;        // order parameters the setup file fills
  std::uint32_t pcode = 0;        // receives the pcode handle
  std::uint32_t density_first = 0, density_second = 0;
};

// The geometry record's fixed words: 99999 (centred) margins and steps,
// a 24 × 36 grid of 864 samples.
inline constexpr std::uint32_t kTcdfsCentred = 99999;
inline constexpr std::uint32_t kTcdfsGridRows = 24;
inline constexpr std::uint32_t kTcdfsGridColumns = 36;
inline constexpr std::uint32_t kTcdfsGridSamples = 864;

// The name under which the older library opens its setup file.
inline constexpr const char *kTcdfsSetupName = "C:/TCDFS/tcdfs.su";
inline constexpr const char *kTcdfsPcodeName = "dls_1.7.pcode";

struct TcdfsSetup {
  std::unique_ptr<EmuSession> session;
  TcdfsCells cells;
  std::uint32_t pcode = 0;       // the decoded pcode's guest address
  std::uint32_t setup_word = 0;  // what the setup file left in its cell
};

// Opens the older library with its guest files served from `data_dir`,
// decodes the pcode file and lets the library read its setup file. Throws a
// Failure with the step's text.
TcdfsSetup oem_tcdfs_read_setup(const std::filesystem::path &library, const std::filesystem::path &data_dir);

// Calls the routine exported as `routine` with `words`; a non-zero result
// fails with "<check> failed, return code 0x...".
void tcdfs_call(TcdfsSetup &setup, const char *routine, const std::string &check,
                std::initializer_list<std::uint32_t> words);

// Writes the geometry record with `samples_per_line` and `lines` as its
// first two words.
void tcdfs_write_geometry(TcdfsSetup &setup, std::uint32_t samples_per_line, std::uint32_t lines);

// Little-endian guest words.
std::vector<std::uint8_t> tcdfs_words32(std::span<const std::uint32_t> words);
std::vector<std::uint8_t> tcdfs_words16(std::span<const std::uint16_t> words);

}  // namespace korvel
