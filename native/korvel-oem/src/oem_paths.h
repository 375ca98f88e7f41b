// Where the emulated libraries and their parameter files live in the
// resource folder.
#pragma once

#include <filesystem>
#include <string>

namespace korvel {

std::filesystem::path oem_dll_path(const std::filesystem::path &resources);
std::filesystem::path oem_sba_dir(const std::filesystem::path &resources);
std::filesystem::path oem_scplut_dpi_path(const std::filesystem::path &sba_dir);
// The flesh folder: its parameter file under FleshDPI, its tables under
// CondProbTables.
std::filesystem::path oem_flesh_dir(const std::filesystem::path &resources);
std::filesystem::path oem_flesh_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_cna_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_dra_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_contrast_dpi_path(const std::filesystem::path &resources);
std::filesystem::path oem_tcdfs_dll_path(const std::filesystem::path &resources);
std::filesystem::path oem_tcdfs_data_dir(const std::filesystem::path &resources);
// A file the older library opens, by base name, in its data folder; its
// pcode file (named "dls_1.7.pcode" in any letter case) lives with the
// scene-balance tree instead.
std::filesystem::path oem_tcdfs_data_path(const std::filesystem::path &data_dir, const std::string &name);
// The infrared defect-correction library: KORVEL_OMBREL_DLL when set, else
// the one in the resource folder.
std::filesystem::path oem_ombrel_open(const std::filesystem::path &resources);

}  // namespace korvel
