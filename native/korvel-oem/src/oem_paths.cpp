/*
 * Builds the paths of the emulated libraries and their data by joining fixed names to a given
 * folder; nothing here checks that a file exists. Two functions choose between places: one by the
 * requested file name, the other by an environment variable.
 */
#include "oem_paths.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace korvel {
namespace fs = std::filesystem;

fs::path oem_dll_path(const fs::path &resources) { return resources / "oem" / "KorvelIMAu.dll"; }

fs::path oem_sba_dir(const fs::path &resources) { return resources / "oem" / "orvane" / "sba"; }

fs::path oem_scplut_dpi_path(const fs::path &sba_dir) {
  return sba_dir / "SCPLut" / "SCPLut-scanner-prod-gen-default-default-default.dpi";
}

fs::path oem_flesh_dir(const fs::path &resources) { return resources / "oem" / "orvane" / "flesh"; }
fs::path oem_flesh_dpi_path(const fs::path &resources) { return oem_flesh_dir(resources); }

fs::path oem_cna_dpi_path(const fs::path &resources) {
  return resources / "oem" / "orvane" / "cna" / "orvane-cna-default-default.dpi";
}

fs::path oem_dra_dpi_path(const fs::path &resources) {
  return resources / "oem" / "orvane" / "dra" / "orvane-dra-default-default.dpi";
}

fs::path oem_contrast_dpi_path(const fs::path &resources) {
  return resources / "oem" / "orvane" / "contrast" / "contrast-CNEnhanced.dpi";
}

fs::path oem_tcdfs_dll_path(const fs::path &resources) {
  return resources / "oem" / "quorix24" / "KorvelIMAu.dll";
}

fs::path oem_tcdfs_data_dir(const fs::path &resources) { return resources / "oem" / "quorix24" / "TCDFS"; }

fs::path oem_tcdfs_data_path(const fs::path &data_dir, const std::string &name) {
  static constexpr std::string_view kPcodeName = "dls_1.7.pcode";
  // This form of equal compares the lengths too, so a name that merely starts alike is no match.
  // Only the caller's letter is folded, since the constant is lower case already.
  const bool pcode = std::equal(name.begin(), name.end(), kPcodeName.begin(), kPcodeName.end(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    return lower(a) == b;
  });
  // From resources/oem/quorix24/TCDFS, two levels up is resources/oem, where the orvane tree
  // begins.
  if (pcode) return data_dir / ".." / ".." / "orvane" / "sba" / "Pcode" / "pcode-dls_1.7";
  return data_dir / name;
}

fs::path oem_ombrel_open(const fs::path &resources) {
  // The variable wins as soon as it exists, even with an empty value.
  if (const char *dll = std::getenv("KORVEL_OMBREL_DLL"); dll != nullptr) return dll;
  return resources / "oem" / "PelluxOmbrelLib.dll";
}

}  // namespace korvel
