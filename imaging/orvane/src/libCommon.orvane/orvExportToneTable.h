// How the tone-table capabilities export: a new parameter pack holding the
// forward colour matrix (mean and two colour differences of red, green and
// blue), the 4096-entry table that acts on the mean, and the inverse
// matrix, so that the table changes tone and leaves colour alone.
#pragma once

#include <string>

#include "OrvCapabilityParameterPack.h"

// Code 202 "Failed in 'new OrvCapabilityParameterPack'.", "Failed in 'new
// OrvMatrix<double>'." or "Failed in 'new OrvLut<orvPixel_t>'." when memory
// runs out, a pack's or operand's status error or a failed addOperand,
// and for any exception code 1 "Exception occurred!"; the pack is handed
// out only on success.
OrvErrorPtr orvExportToneTable(const std::string &packName, const std::string &forwardName,
                               const std::string &tableName, const std::string &inverseName,
                               const std::int16_t (&table)[4096], const char *function, const char *file,
                               OrvCapabilityParameterPackPtr &pack) noexcept;
