#include "settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "c_strings.h"
#include "json_reader.h"
#include "oem_paths.h"
#include "regular_file.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

// The variable's value when it is set and valid text.
std::optional<std::string> env_text(const char *name) {
  const char *value = std::getenv(name);
  if (value == nullptr || utf8_error(value)) return std::nullopt;
  return std::string(value);
}

// On unless the value is exactly "0".
bool on_unless_zero(const char *name) { return env_text(name) != "0"; }

// Off unless the value is exactly "1".
bool off_unless_one(const char *name) { return env_text(name) == "1"; }

// A unit's report is a few hundred bytes; a longer one is not read whole
// at every open, and counts as unparsable.
constexpr std::size_t kReportLimit = 1 << 20;

// A report that is missing, cannot be read or is not a regular file (a FIFO
// would hold every open) counts as none.
std::optional<Json> read_report(const fs::path &archive) {
  try {
    const std::vector<std::uint8_t> bytes = read_regular_file(archive / "report.json", kReportLimit + 1);
    if (bytes.size() > kReportLimit) return std::nullopt;
    const std::string text(bytes.begin(), bytes.end());
    if (utf8_error(text)) return std::nullopt;
    return parse_json(text);
  } catch (const std::exception &) {
    return std::nullopt;
  }
}

bool is_archive_candidate(const fs::path &dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  if (utf8_lossy(dir.filename().native()).starts_with(".")) return false;
  if (!fs::exists(fs::symlink_status(dir / "eeprom_0x52_sectionA_primary.bin", ec))) return false;
  auto report = read_report(dir);
  if (report && report->is_object() && report->contains("decodable")) {
    const Json &decodable = (*report)["decodable"];
    if (decodable.is_boolean() && !decodable.get<bool>()) return false;
  }
  return true;
}

bool archive_has_serial(const fs::path &dir, std::uint64_t serial) {
  auto report = read_report(dir);
  if (!report || !report->is_object()) return false;
  auto decoded = report->find("decoded");
  if (decoded == report->end() || !decoded->is_object()) return false;
  auto value = decoded->find("serial");
  return value != decoded->end() && value->is_number_unsigned() && value->get<std::uint64_t>() == serial;
}

}  // namespace

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  if (text.starts_with("+")) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<fs::path> find_eeprom_archive(const fs::path &resources, bool match_serial,
                                            std::uint64_t serial) {
  std::error_code ec;
  if (auto dir = env_text("KORVEL_EEPROM_DIR"); dir && !dir->empty()) {
    if (fs::is_directory(*dir, ec)) return fs::path(*dir);
    return std::nullopt;
  }
  fs::path root;
  if (auto data = env_text("KORVEL_DATA"); data && !data->empty()) {
    root = fs::path(*data) / "eeprom";
  } else {
    root = resources / "backups" / "eeprom";
  }
  std::vector<fs::path> candidates;
  fs::directory_iterator it(root, ec);
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (is_archive_candidate(it->path())) candidates.push_back(it->path());
    }
  }
  if (candidates.empty()) return std::nullopt;
  std::sort(candidates.begin(), candidates.end(),
            [](const fs::path &a, const fs::path &b) { return a.native() < b.native(); });
  if (match_serial) {
    for (const auto &dir : candidates) {
      if (archive_has_serial(dir, serial)) return dir;
    }
  }
  return candidates.front();
}

RollSettings settings_from_env(const fs::path &resources, bool match_serial, std::uint64_t serial) {
  RollSettings s;
  if (auto width_text = env_text("KORVEL_LINEWIDTH")) {
    if (auto width = parse_unsigned(*width_text)) {
      s.line_width = *width;
      if (auto lane = env_text("KORVEL_IR_LANE")) {
        s.ir_lane = *lane == "0" ? Tristate::off : Tristate::on;
      } else {
        s.ir_lane = *width == 8000 ? Tristate::on : Tristate::off;
      }
    }
  }
  s.resources_dir = resources;
  s.work_dir = fs::path("/tmp") / "korvel_web";
  s.eeprom_archive = find_eeprom_archive(resources, match_serial, serial);
  s.flat_off = env_text("KORVEL_FLAT") == "0";
  s.sba = on_unless_zero("KORVEL_OEM_SBA");
  s.sba_dmin = on_unless_zero("KORVEL_SBA_DMIN");
  s.scp = on_unless_zero("KORVEL_OEM_SCP");
  s.quorix3_ebp = off_unless_one("KORVEL_QUORIX3_EBP");
  s.ebp_noise = on_unless_zero("KORVEL_EBP_NOISE");
  s.cna = off_unless_one("KORVEL_OEM_CNA");
  s.citras = on_unless_zero("KORVEL_OEM_CITRAS");
  s.pfd = on_unless_zero("KORVEL_OEM_PFD");
  s.dra = on_unless_zero("KORVEL_OEM_DRA");
  s.contrast = on_unless_zero("KORVEL_OEM_CONTRAST");
  s.falloff = on_unless_zero("KORVEL_OEM_FALLOFF");
  s.flesh = on_unless_zero("KORVEL_OEM_FLESH");
  s.nra = on_unless_zero("KORVEL_OEM_NRA");
  s.ombrel = on_unless_zero("KORVEL_OEM_OMBREL");
  s.ombrel_dll = oem_ombrel_open(resources);
  if (auto threads = env_text("KORVEL_EXPORT_THREADS")) {
    if (auto n = parse_unsigned(*threads); n && *n > 0) s.export_threads = *n;
  }
  s.raw_folder = false;
  return s;
}

bool ombrel_available(const RollSettings &settings) {
  std::error_code ec;
  return settings.ombrel && fs::is_regular_file(settings.ombrel_dll, ec);
}

}  // namespace korvel
