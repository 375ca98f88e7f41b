// The settings check of the pyramid noise reduction, shared by its graph
// operation and its kernel: the text of the first rule broken, or an empty
// text. After the twelve rules of the settings' own ranges come three that
// refuse what the filter cannot serve: windows above 17, modes above 2 and
// 3-D tables of fewer than two nodes per axis.
#pragma once

#include <cstdint>
#include <string>

std::string checkPnrParameters(float scaleFactor, std::int32_t windowSize, std::int32_t pyrLevels, float NFactor,
                               std::int32_t skipLevels, std::int32_t mode, float LumFac, float ChrFac,
                               std::int32_t nodes3D, float scrubbingScaleFactor);
