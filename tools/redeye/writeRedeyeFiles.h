// Writes the authored red-eye data into an AREA folder: the parameter file,
// both colour tables, the eye template image and its template bins.
#pragma once

#include <string>

// Error text, or empty on success. The folder is the AREA folder
// (".../area"); everything goes into its "redeye" subfolder.
std::string writeRedeyeFiles(const std::string &areaFolder);

// Names under the AREA folder.
inline constexpr const char *kRedeyeParameterFile = "redeye/redeyeParameters.txt";
