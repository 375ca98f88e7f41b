// Linear arrays as persistence files: an "IemLinearArray" element (version,
// size, type, class name and the values as a double array named arrayData)
// under "IEM_PERSISTENCE".
#pragma once

#include <string>

#include "IemLinearArray.h"

void saveLinearArray(const std::string &fileName, const IemLinearArray &array);
