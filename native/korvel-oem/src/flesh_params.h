// The flesh analysis's parameters read on the host: the 24 keys of the
// flesh parameter file converted into the guest's FleshParams record (a
// zero-filled block at the library's byte layout), and the three
// conditional-probability tables placed in guest memory with their
// addresses written into the record.
//
// Only the simple form of the detection runs in the emulated library (one-
// dimensional tables, no advanced mode); a file that asks for more is
// refused before any emulated process exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dpi_file.h"
#include "emu.h"

namespace korvel {

// The guest record's size and the offsets the stage writes besides the
// keys' fields.
inline constexpr std::size_t kFleshParamsSize = 24752;
inline constexpr std::uint32_t kFleshTableSlots[3] = {56, 60, 64};  // l, s and t tables
inline constexpr std::size_t kFleshWriteIntermediateImages = 24744;

// The parameter file's path under the flesh folder.
std::filesystem::path oem_flesh_dpi_file(const std::filesystem::path &flesh_dir);

// The first word of `key` (looked up lower-cased) as a number: trailing
// dots are dropped first ("12." reads 12). Throws "<key> missing from the
// flesh .dpi", "<key> = <word>: cannot parse float from empty string" or
// "<key> = <word>: invalid float literal", the key as the caller spells it.
double oem_flesh_number(const DpiValues &values, const std::string &key);

struct FleshParamsFile {
  std::vector<std::uint8_t> block;  // kFleshParamsSize bytes
  DpiValues values;                 // kept for the tables
};

// Reads and converts the parameter file and checks that it asks for the
// simple form ("only V1 flesh detection (oneDTable = 1, useAdvanced = 0) is
// supported" otherwise).
FleshParamsFile oem_flesh_params(const std::filesystem::path &flesh_dir);

// The values of a table file ("size = n", then "vals = ..." and further
// lines of numbers); throws "<path>: size <Some(n) | None> but <count>
// values" when the size is missing or disagrees.
std::vector<double> oem_flesh_table_parse(std::string_view bytes, const std::filesystem::path &path);

// Places the l, s and t tables named by "lcondprobkey", "scondprobkey" and
// "tcondprobkey" in the guest heap and writes their addresses into the
// record at `record`.
void oem_flesh_tables(EmuSession &session, const DpiValues &values, const std::filesystem::path &flesh_dir,
                      std::uint32_t record);

}  // namespace korvel
