// The process-wide tables of the toolkit: the tags that point to
// sub-directories and the default entries of tags a directory may omit.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "TiffTagEntry.h"

struct TiffTagTables {
  TiffTagTables();
  std::set<std::uint32_t> subDirectoryTags;
  std::map<std::uint32_t, std::unique_ptr<TiffTagEntry>> defaults;
};

// Made on first use, once for the process.
const TiffTagTables &tiffTagTables();
