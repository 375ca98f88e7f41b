// Histograms as persistence files: an "IemHistogram" element (version,
// bins, range, flags, class name and the counts as an int array named
// histoDataArray<index>) under "IEM_PERSISTENCE".
#pragma once

#include <cstdint>
#include <string>

#include "IemHistogram.h"
#include "IemPersistenceFile.h"

void persistHistogram(IemPersistenceFile &file, const IemHistogram &histogram, std::int32_t index);
// Into a new file of that name (index 0), closed on return.
void saveHistogram(const IemHistogram &histogram, const std::string &fileName);
