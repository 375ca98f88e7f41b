// Where the emulated libraries and their parameter files live in the
// resource folder.
#pragma once

#include <filesystem>

namespace korvel {

std::filesystem::path oem_dll_path(const std::filesystem::path &resources);
std::filesystem::path oem_sba_dir(const std::filesystem::path &resources);
std::filesystem::path oem_scplut_dpi_path(const std::filesystem::path &sba_dir);
std::filesystem::path oem_flesh_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_cna_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_dra_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_contrast_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_tcdfs_dll_path(const std::filesystem::path &resources);
std::filesystem::path oem_tcdfs_data_dir(const std::filesystem::path &resources);
// The infrared defect-correction library: KORVEL_OMBREL_DLL when set, else
// the one in the resource folder.
std::filesystem::path oem_ombrel_open(const std::filesystem::path &resources);

}  // namespace korvel
