// The roll's settings, read from the KORVEL_ environment each time a folder
// is opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace korvel {

enum class Tristate { unset, off, on };

struct RollSettings {
  std::optional<std::uint64_t> export_threads;
  std::filesystem::path resources_dir;
  std::filesystem::path work_dir;
  std::filesystem::path ombrel_dll;
  std::optional<std::filesystem::path> eeprom_archive;
  std::uint64_t line_width = 0;
  Tristate ir_lane = Tristate::unset;
  bool flat_off = false;
  bool sba = true;
  bool sba_dmin = true;
  bool scp = true;
  bool quorix3_ebp = false;
  bool ebp_noise = true;
  bool cna = false;
  bool citras = true;
  bool pfd = true;
  bool dra = true;
  bool contrast = true;
  bool falloff = true;
  bool flesh = true;
  bool nra = true;
  bool ombrel = true;
  bool raw_folder = false;
};

// Never fails: a variable that is missing, empty, not valid text or not a
// number takes its default. `match_serial` and `serial` steer only the choice
// of the EEPROM archive.
RollSettings settings_from_env(const std::filesystem::path &resources, bool match_serial,
                               std::uint64_t serial);

// The EEPROM archive to use, if any (KORVEL_EEPROM_DIR, else the sub-folders
// of <KORVEL_DATA>/eeprom or <resources>/backups/eeprom).
std::optional<std::filesystem::path> find_eeprom_archive(const std::filesystem::path &resources,
                                                         bool match_serial, std::uint64_t serial);

// True when infrared defect removal is on and its library file exists.
bool ombrel_available(const RollSettings &settings);

// An unsigned decimal: digits with at most one leading "+"; nothing else, and
// no value above 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

}  // namespace korvel
