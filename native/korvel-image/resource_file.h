// Reading the colour engine's resource files (noise tables, ICC profiles)
// whole, with the failure text the pipeline reports for them.
#pragma once

#include <string>

namespace korvel {

// The file's bytes. A failure throws korvel::Failure with
// "<path>: <system error text>" (a folder reads as "Is a directory", a FIFO
// or a device as "not a regular file").
std::string read_resource_file(const std::string &path);

}  // namespace korvel
